#!/usr/bin/python3
"""Reads the pages of a PDF with a classic cross-reference table (libHaru's and reportlab's
output) for the benchmark.

    pdf_pages.py contents IN.pdf           pages, content bytes stored and decoded (each stream
                                           once, however many pages show it)
    pdf_pages.py drawlist IN.pdf OUT.draw  the draw list that floor_pdf_haru replays
    pdf_pages.py marks IN.pdf OUT.txt      every mark a renderer draws, in page order

The marks are what two PDFs must share to look the same whatever their operators: each
text's bytes, font, size, fill colour and position (in exact decimals, the sum of the Td
operands libHaru wrote since the text object began), each image's placement and each rule's
ends, width and colour. Two PDFs of the same marks give the same file of marks.

The draw list holds every image, text, colour, rule and mark of every page with its final
position, as floor_pdf_haru.c describes. Only the operators that w2forms writes are
understood (q cm Do Q, BT Td Tj ET, Tf, rg RG w m l S); any other one is an error, so a change
in what the library draws cannot silently leave the floor drawing less.
"""
import re
import sys
import zlib

WHITESPACE = b" \t\r\n\f\0"
DELIMITERS = b"()<>[]{}/%"


class Ref:
    def __init__(self, num):
        self.num = num


class Name(str):
    pass


class Op(str):
    pass


def tokens(data, pos=0):
    """PDF tokens from data: numbers, Name, bytes (strings), Ref-less markers and Op."""
    n = len(data)
    while pos < n:
        c = data[pos]
        if c in WHITESPACE:
            pos += 1
        elif c == 0x25:  # % comment
            while pos < n and data[pos] not in b"\r\n":
                pos += 1
        elif c == 0x2F:  # /Name
            end = pos + 1
            while end < n and data[end] not in WHITESPACE and data[end] not in DELIMITERS:
                end += 1
            yield pos, Name(data[pos + 1:end].decode("latin-1"))
            pos = end
        elif c == 0x28:  # (literal string)
            out, depth, pos = bytearray(), 1, pos + 1
            while True:
                ch = data[pos]
                if ch == 0x5C:
                    nxt = data[pos + 1]
                    if nxt in b"01234567":
                        m = re.match(rb"[0-7]{1,3}", data[pos + 1:pos + 4])
                        out.append(int(m.group(), 8) & 0xFF)
                        pos += 1 + len(m.group())
                        continue
                    if nxt in b"\r\n":
                        pos += 2 + (nxt == 0x0D and data[pos + 2] == 0x0A)
                        continue
                    out.append({0x6E: 10, 0x72: 13, 0x74: 9, 0x62: 8, 0x66: 12}.get(nxt, nxt))
                    pos += 2
                    continue
                if ch == 0x28:
                    depth += 1
                elif ch == 0x29:
                    depth -= 1
                    if depth == 0:
                        break
                out.append(ch)
                pos += 1
            yield pos, bytes(out)
            pos += 1
        elif c == 0x3C and data[pos + 1:pos + 2] == b"<":
            yield pos, "<<"
            pos += 2
        elif c == 0x3E and data[pos + 1:pos + 2] == b">":
            yield pos, ">>"
            pos += 2
        elif c == 0x3C:  # <hex string>
            end = data.index(b">", pos)
            hexdigits = re.sub(rb"\s", b"", data[pos + 1:end])
            if len(hexdigits) % 2:
                hexdigits += b"0"
            yield pos, bytes.fromhex(hexdigits.decode())
            pos = end + 1
        elif c in b"[]":
            yield pos, chr(c)
            pos += 1
        else:
            end = pos
            while end < n and data[end] not in WHITESPACE and data[end] not in DELIMITERS:
                end += 1
            word = data[pos:end].decode("latin-1")
            try:
                value = float(word) if any(ch in word for ch in ".eE") else int(word)
            except ValueError:
                value = Op(word)
            yield pos, value
            pos = end


class TokenStream:
    """Tokens with one step of push-back, for the object parser."""

    def __init__(self, data, pos):
        self.it = tokens(data, pos)
        self.back = []

    def next(self):
        return self.back.pop() if self.back else next(self.it)

    def push(self, item):
        self.back.append(item)


def parse_object(ts):
    """One object from a TokenStream; returns (value, position of its last token)."""
    pos, tok = ts.next()
    if tok == "<<":
        d = {}
        while True:
            pos, key = ts.next()
            if key == ">>":
                return d, pos
            d[key], pos = parse_object(ts)
    if tok == "[":
        arr = []
        while True:
            pos, tok = ts.next()
            if tok == "]":
                return arr, pos
            ts.push((pos, tok))
            value, pos = parse_object(ts)
            arr.append(value)
    if type(tok) is int:  # "N G R" is a reference
        second = ts.next()
        if type(second[1]) is int:
            third = ts.next()
            if third[1] == "R":
                return Ref(tok), third[0]
            ts.push(third)
        ts.push(second)
    return tok, pos


class Pdf:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        start = int(re.findall(rb"startxref\s+(\d+)", self.data)[-1])
        self.offsets = {}
        lines = iter(self.data[start:].split(b"\n"))
        assert next(lines).strip() == b"xref", "a cross-reference stream is not supported"
        for header in lines:
            header = header.strip()
            if not header or header.startswith(b"trailer"):
                break
            first, count = map(int, header.split())
            for k in range(count):
                entry = next(lines).split()
                if entry[2] == b"n":
                    self.offsets[first + k] = int(entry[0])
        trailer = self.data.index(b"trailer", start)
        self.trailer = self.dictionary_at(trailer + len(b"trailer"))
        self.cache = {}

    def dictionary_at(self, pos):
        value, _ = self.parse_at(pos)
        return value

    def parse_at(self, pos):
        return parse_object(TokenStream(self.data, pos))

    def get(self, ref):
        if not isinstance(ref, Ref):
            return ref
        if ref.num not in self.cache:
            pos = self.offsets[ref.num]
            m = re.match(rb"\s*\d+\s+\d+\s+obj", self.data[pos:pos + 40])
            value, end = self.parse_at(pos + m.end())
            stream = None
            rest = self.data[end + 1:end + 20]
            k = rest.find(b"stream")
            if isinstance(value, dict) and k >= 0 and rest[:k].strip() in (b"", b">"):
                s = end + 1 + k + len(b"stream")
                s += 2 if self.data[s:s + 2] == b"\r\n" else 1
                length = self.value(value["Length"])
                stream = self.data[s:s + length]
            self.cache[ref.num] = (value, stream)
        return self.cache[ref.num]

    def value(self, ref):
        v = self.get(ref)
        return v[0] if isinstance(ref, Ref) else v

    def pages(self):
        """[(page dictionary, [(stored bytes, decoded bytes) of each content stream])]; the
        object numbers of each page's streams go to self.content_objects."""
        root = self.value(self.trailer["Root"])
        out = []
        self.content_objects = []

        def walk(node_ref):
            node = self.value(node_ref)
            if node.get("Type") == "Pages":
                for kid in self.value(node["Kids"]):
                    walk(kid)
                return
            contents = node.get("Contents", [])
            contents = self.value(contents)
            if not isinstance(contents, list):
                contents = [node["Contents"]]
            streams = []
            self.content_objects.append([c.num for c in contents if isinstance(c, Ref)])
            for c in contents:
                d, raw = self.get(c)
                filters = d.get("Filter", [])
                filters = filters if isinstance(filters, list) else [filters]
                decoded = zlib.decompress(raw) if "FlateDecode" in filters else raw
                streams.append((raw, decoded))
            out.append((node, streams))

        walk(root["Pages"])
        return out


def contents(path):
    pdf = Pdf(path)
    pages = pdf.pages()
    stored = decoded = 0
    seen = set()
    for (_, streams), objects in zip(pages, pdf.content_objects):
        for (raw, dec), number in zip(streams, objects):
            if number in seen:
                continue
            seen.add(number)
            stored += len(raw)
            decoded += len(dec)
    return len(pages), stored, decoded


# Content stream tokens: literal strings (libHaru escapes their parentheses), hex strings,
# names, numbers, arrays' brackets and operators. Much faster than tokens() on big files.
CONTENT_TOKEN = re.compile(
    rb"\((?:\\.|[^\\)])*\)|<[0-9A-Fa-f\s]*>|/[^\s/\[\]()<>]+|[-+]?[.\d]+|[A-Za-z*'\"]+|\[|\]",
    re.S)
ESCAPES = {b"n": b"\n", b"r": b"\r", b"t": b"\t", b"b": b"\b", b"f": b"\f"}


def literal(token):
    body = token[1:-1]
    if b"\\" not in body:
        return body
    return re.sub(rb"\\([0-7]{1,3}|.)",
                  lambda m: bytes([int(m.group(1), 8) & 0xFF]) if m.group(1)[:1].isdigit()
                  else ESCAPES.get(m.group(1), m.group(1)), body, flags=re.S)


def content_tokens(data, number=float):
    for m in CONTENT_TOKEN.finditer(data):
        t = m.group()
        c = t[:1]
        if c == b"(":
            yield literal(t)
        elif c == b"<":
            yield bytes.fromhex(re.sub(rb"\s", b"", t[1:-1]).decode())
        elif c == b"/":
            yield Name(t[1:].decode("latin-1"))
        elif c in b"+-.0123456789":
            yield number(t.decode())
        elif c in b"[]":
            yield c.decode()
        else:
            yield Op(t.decode())


def draw_list(path, out):
    pdf = Pdf(path)
    images = {}
    written = 0
    for page, streams in pdf.pages():
        resources = pdf.value(page.get("Resources", {}))
        fonts = {k: pdf.value(pdf.value(v)["BaseFont"])
                 for k, v in pdf.value(resources.get("Font", {})).items()}
        xobjects = {k: v.num for k, v in pdf.value(resources.get("XObject", {})).items()}
        out.write("N\n")
        operands = []
        matrix = None
        x = y = 0.0
        for raw, data in streams:
            for tok in content_tokens(data):
                if not isinstance(tok, Op):
                    operands.append(tok)
                    continue
                o = operands
                if tok in ("q", "Q"):
                    matrix = None
                elif tok == "cm":
                    matrix = o
                elif tok == "Do":
                    obj = xobjects[o[0]]
                    k = images.setdefault(obj, len(images))
                    a, _, _, d, e, f = matrix
                    out.write("I %d %.5f %.5f %.5f %.5f\n" % (k, e, f, a, d))
                elif tok == "BT":
                    x = y = 0.0
                elif tok == "Td":
                    x += o[0]
                    y += o[1]
                elif tok == "Tj":
                    out.write("T %.5f %.5f %s\n" % (x, y, o[0].hex()))
                    written += 1
                elif tok == "ET":
                    pass
                elif tok == "Tf":
                    out.write("F %s %s\n" % (fonts[o[0]], o[1]))
                elif tok == "rg":
                    out.write("f %s %s %s\n" % tuple(o))
                elif tok == "RG":
                    out.write("s %s %s %s\n" % tuple(o))
                elif tok == "w":
                    out.write("w %s\n" % o[0])
                elif tok == "m":
                    out.write("M %s %s\n" % tuple(o))
                elif tok == "l":
                    out.write("L %s %s\n" % tuple(o))
                elif tok == "S":
                    out.write("S\n")
                else:
                    raise SystemExit("pdf_pages: operator %s is not understood" % tok)
                operands = []
    return written


def marks(path, out):
    from decimal import Decimal
    pdf = Pdf(path)
    count = 0

    def fmt(v):
        return format(v.normalize(), "f")

    for number, (page, streams) in enumerate(pdf.pages()):
        resources = pdf.value(page.get("Resources", {}))
        fonts = {k: pdf.value(pdf.value(v)["BaseFont"])
                 for k, v in pdf.value(resources.get("Font", {})).items()}
        xobjects = {k: v.num for k, v in pdf.value(resources.get("XObject", {})).items()}
        operands, matrix, path_points = [], None, []
        font = size = None
        fill, stroke, width = ("0", "0", "0"), ("0", "0", "0"), "1"
        x = y = Decimal(0)
        for _, data in streams:
            for tok in content_tokens(data, Decimal):
                if not isinstance(tok, Op):
                    operands.append(tok)
                    continue
                o = operands
                if tok in ("q", "Q"):
                    matrix = None
                elif tok == "cm":
                    matrix = o
                elif tok == "Do":
                    out.write("%d image %s at %s\n" % (number, xobjects[o[0]],
                                                        " ".join(str(v) for v in matrix)))
                elif tok == "BT":
                    x = y = Decimal(0)
                elif tok == "Td":
                    x += o[0]
                    y += o[1]
                elif tok == "Tj":
                    out.write("%d text %s %s %s %s fill %s %s\n" % (
                        number, fonts[font], fmt(size), fmt(x), fmt(y),
                        " ".join(str(v) for v in fill), o[0].hex()))
                    count += 1
                elif tok == "Tf":
                    font, size = o[0], o[1]
                elif tok == "rg":
                    fill = tuple(o)
                elif tok == "RG":
                    stroke = tuple(o)
                elif tok == "w":
                    width = o[0]
                elif tok in ("m", "l"):
                    path_points.append("%s %s %s" % (tok, o[0], o[1]))
                elif tok == "S":
                    out.write("%d stroke %s width %s colour %s\n" % (
                        number, " ".join(path_points), width, " ".join(str(v) for v in stroke)))
                    path_points = []
                elif tok != "ET":
                    raise SystemExit("pdf_pages: operator %s is not understood" % tok)
                operands = []
    return count


def main():
    if sys.argv[1] == "contents":
        pages, stored, decoded = contents(sys.argv[2])
        print("%d pages, %d content bytes stored, %d decoded" % (pages, stored, decoded))
    elif sys.argv[1] == "drawlist":
        with open(sys.argv[3], "w") as out:
            texts = draw_list(sys.argv[2], out)
        print("%d texts" % texts)
    elif sys.argv[1] == "marks":
        with open(sys.argv[3], "w") as out:
            texts = marks(sys.argv[2], out)
        print("%d texts" % texts)
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
