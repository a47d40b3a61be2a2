#!/usr/bin/env python3
"""Writes the seed corpus of the BMP decoder fuzz target: a few tiny bitmaps of each header
kind, depth and compression, and a few broken ones. Run from anywhere; files land in
fuzz/corpus/bmp_decoder/ beside this script. Files the fuzzer found are kept alongside."""

import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bmp_decoder")


def rows_padded(rows):
    out = b""
    for row in rows:
        row = bytes(row)
        out += row + b"\0" * ((4 - len(row) % 4) % 4)
    return out


def bmp(width, height, bits, pixels, header=40, compression=0, palette=(), masks=None,
        clr_used=None, offset=None):
    if header == 12:
        dib = struct.pack("<IHHHH", 12, width, height, 1, bits)
        table = b"".join(bytes(p) for p in palette)
    else:
        used = len(palette) if clr_used is None else clr_used
        dib = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression,
                          len(pixels), 2835, 2835, used, 0)
        if header >= 52:
            dib += struct.pack("<III", *(masks or (0, 0, 0)))
        dib = dib.ljust(header, b"\0")
        if header == 40 and compression == 3:
            dib += struct.pack("<III", *masks)
        table = b"".join(bytes(p) + b"\0" for p in palette)
    start = 14 + len(dib) + len(table)
    head = b"BM" + struct.pack("<IHHI", start + len(pixels), 0, 0,
                               start if offset is None else offset)
    return head + dib + table + pixels


GREYS = [(i * 17, i * 17, i * 17) for i in range(16)]

FILES = {
    "core_1bit.bmp": bmp(9, 2, 1, rows_padded([[0xFF, 0x80], [0x55, 0x00]]), header=12,
                         palette=[(0, 0, 0), (255, 255, 255)]),
    "info_4bit.bmp": bmp(5, 2, 4, rows_padded([[0x01, 0x23, 0x40], [0xFE, 0xDC, 0xB0]]),
                         palette=GREYS),
    "info_8bit_top_down.bmp": bmp(3, -2, 8, rows_padded([[0, 1, 2], [2, 1, 0]]),
                                  palette=[(0, 0, 0), (128, 128, 128), (255, 255, 255)]),
    "info_24bit.bmp": bmp(3, 2, 24, rows_padded([[0, 0, 0, 128, 128, 128, 129, 129, 129],
                                                 [200, 100, 85, 255, 255, 255, 1, 2, 3]])),
    "info_32bit.bmp": bmp(2, 1, 32, bytes([0, 0, 0, 0, 255, 255, 255, 0])),
    "info_16bit_555.bmp": bmp(2, 1, 16, struct.pack("<HH", 0x7FFF, 0x0421)),
    "v5_16bit_565.bmp": bmp(2, 1, 16, struct.pack("<HH", 0xFFFF, 0x07E0), header=124,
                            compression=3, masks=(0xF800, 0x07E0, 0x001F)),
    "v4_32bit_bitfields.bmp": bmp(1, 1, 32, struct.pack("<I", 0x11223344), header=108,
                                  compression=3, masks=(0xFF000000, 0xFF0000, 0xFF00)),
    "info_bitfields_32bit.bmp": bmp(1, 1, 32, struct.pack("<I", 0x3FF00001), compression=3,
                                    masks=(0x3FF00000, 0x000FFC00, 0x000003FF)),
    "rle8.bmp": bmp(6, 3, 8, bytes([3, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 1, 2, 3, 0, 1]),
                    compression=1, palette=GREYS[:4]),
    "rle4.bmp": bmp(7, 2, 4, bytes([2, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0,
                                    0, 3, 0x56, 0x70, 4, 0x81, 0, 1]),
                    compression=2, palette=GREYS[:9]),
    "broken_truncated_header.bmp": bmp(3, 2, 24, rows_padded([[1] * 9, [2] * 9]))[:30],
    "broken_palette_past_end.bmp": bmp(2, 1, 8, rows_padded([[0, 1]]), palette=GREYS[:2],
                                       clr_used=256),
    "broken_pixels_past_end.bmp": bmp(8, 1, 24, rows_padded([[0] * 24]), offset=4096),
    "broken_rle8_run_past_row.bmp": bmp(4, 2, 8, bytes([5, 1, 0, 1]), compression=1,
                                        palette=GREYS[:2]),
    "broken_rle8_no_end.bmp": bmp(4, 2, 8, bytes([4, 1, 0, 0, 4, 0, 0, 0]), compression=1,
                                  palette=GREYS[:2]),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in FILES.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
