#!/usr/bin/env python3
"""Writes cp1252_expected.bin: for every UTF-16 code unit 0..0xFFFF, the Windows-1252 byte
the library must produce for that character alone.

Built independently of the library: the code page itself comes from Python's cp1252 codec,
the best fits from Unicode's decomposition data plus a short list of letters whose stroke or
form has no decomposition."""
import os
import unicodedata

NO_DECOMPOSITION = {
    0x0110: 'D', 0x0111: 'd', 0x0126: 'H', 0x0127: 'h', 0x0131: 'i', 0x0138: 'k',
    0x0141: 'L', 0x0142: 'l', 0x014A: 'N', 0x014B: 'n', 0x0166: 'T', 0x0167: 't',
    0x017F: 's', 0x0149: 'n',  # n preceded by an apostrophe
}
SPACES = [0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000] + list(range(0x2000, 0x200B))
HYPHENS = [0x2010, 0x2011, 0x2012, 0x2212, 0x2043, 0xFE63, 0xFF0D]


def expected(u):
    if 0xD800 <= u <= 0xDFFF:
        return ord('?')  # a lone surrogate
    ch = chr(u)
    if 0x80 <= u <= 0x9F:
        return ord('?')  # C1 controls are not characters of the code page
    try:
        return ch.encode('cp1252')[0]
    except UnicodeEncodeError:
        pass
    if u in NO_DECOMPOSITION:
        return ord(NO_DECOMPOSITION[u])
    if u in SPACES:
        return ord(' ')
    if u in HYPHENS:
        return ord('-')
    if 0x100 <= u <= 0x17F or u in (0x218, 0x219, 0x21A, 0x21B):
        d = [chr(int(x, 16)) for x in unicodedata.decomposition(ch).replace('<compat>', '').split()]
        # A base letter with marks fits; a ligature of two letters (IJ) does not.
        if d and d[0].isascii() and d[0].isalpha() and not any(c.isalpha() for c in d[1:]):
            return ord(d[0])
    return ord('?')


table = bytes(expected(u) for u in range(0x10000))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'cp1252_expected.bin'), 'wb') as f:
    f.write(table)
