#!/usr/bin/python3
"""Writes the .xls test corpus with two writers the project did not write: xlwt (Debian's
python3-xlwt) and LibreOffice Calc's headless conversion (Debian's libreoffice-calc).

Run from anywhere: python3 tests/data/xls/make_xls_corpus.py
The values written here are the ones tests/import/xls_book_test.cc expects.

LibreOffice 7.4 no longer exports the Excel 95 (BIFF5) format, so the refusal of older
versions is shown with a compound file built in tests/platform/biff instead.
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))

# Numbers chosen to exercise every way xlwt stores a number: a 30-bit RK integer (a run of
# them becomes MULRK), an RK integer divided by 100, and a full NUMBER record.
NUMBERS = [42, -7, 536870911, 536870912, 12.34, -1234.56, 3.14159265358979, 1e300,
           -2.5e-10, 123456789012]
TEXTS = ["Alice", "Zo\u00eb \u00d1\u00fa\u00f1ez", "\u5c71\u7530\u592a\u90ce",
         "Mixed \u00dcml\u00e4ut and \u4e2d\u6587", "tab\there"]


def strings_for_continue(count):
    # Alternating one-byte and two-byte strings, so that CONTINUE boundaries fall inside
    # strings of both widths and the width changes from one record to the next.
    out = []
    for i in range(count):
        if i % 3 == 0:
            out.append("Employee %05d \u00d1" % i)
        elif i % 3 == 1:
            out.append("\u5f93\u696d\u54e1 %05d" % i)
        else:
            out.append("Street %05d, Apt %d" % (i, i % 97))
    return out


def xlwt_basic(path):
    wb = xlwt.Workbook(encoding="utf-8")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    fill = xlwt.easyxf("pattern: pattern solid, fore_colour yellow")

    ws = wb.add_sheet("Cells")
    for c, n in enumerate(NUMBERS):
        ws.write(0, c, n)
    for c, t in enumerate(TEXTS):
        ws.write(1, c, t)
    ws.write(2, 0, True)
    ws.write(2, 1, False)
    ws.row(2).set_cell_error(2, "#DIV/0!")
    ws.row(2).set_cell_error(3, 0x2A)  # #N/A
    ws.row(2).set_cell_error(4, "#NULL!")  # code 0, the same byte as FALSE
    ws.row(2).set_cell_error(5, 0x07)  # #DIV/0! by code
    # xlwt stores no computed result: its FORMULA records carry an empty-string result.
    ws.write(3, 0, xlwt.Formula("1+2"))
    ws.write(3, 1, xlwt.Formula('"ab"&"cd"'))
    # Formatted blanks: three side by side (one MULBLANK) and one alone (BLANK).
    for c in (0, 1, 2, 5):
        ws.write(4, c, "", fill)
    ws.write(6, 0, datetime.date(2024, 1, 15), date_style)  # serial 45306
    ws.write(6, 1, datetime.datetime(2024, 1, 15, 12, 0), date_style)  # 45306.5
    ws.write(9, 0, "last text")
    ws.write(12, 3, "", fill)  # a formatted blank is the last cell: row extent 13

    names = wb.add_sheet("L\u00f6hne \u7d66\u4e0e")
    names.write(0, 0, "non-ASCII sheet name")
    hidden = wb.add_sheet("Hidden")
    hidden.visibility = 1
    hidden.write(0, 0, "secret")
    wb.add_sheet("Empty")

    rich = wb.add_sheet("Strings")
    strings = strings_for_continue(3000)
    for i, s in enumerate(strings):
        rich.write(i, 0, s)
    # Rich text: formatting runs in the shared string table, which must be skipped.
    bold = xlwt.easyfont("bold true")
    for i in range(200):
        rich.write_rich_text(i, 1, [("Rich ", bold), ("text %03d" % i, bold),
                                    (" \u00e9t\u00e9", xlwt.easyfont("italic true"))])
    wb.save(path)


def xlwt_1904(path):
    wb = xlwt.Workbook(encoding="utf-8")
    wb.dates_1904 = True
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    ws = wb.add_sheet("Dates")
    ws.write(0, 0, datetime.date(2024, 1, 15), date_style)  # 45306 - 1462 = 43844
    ws.write(0, 1, datetime.date(1904, 1, 2), date_style)  # 1
    wb.save(path)


def xlwt_many_strings(path):
    # More distinct strings than a 16-bit index can count. Each string overwrites the one
    # before in the same cell; xlwt keeps the slot of a string no cell uses any more (as an
    # empty string), so the file stays small while the last string's index is 69,999.
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Many", cell_overwrite_ok=True)
    for i in range(70000):
        ws.write(0, 0, "%x" % i)  # ends as "1116f"
    ws.write(0, 1, "second cell")  # index 70,000
    wb.save(path)


def xlwt_tiny(path):
    # A seed for the fuzzer: one of each cell record on a few rows, two sheets.
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Tiny \u00e9")
    for c, n in enumerate([1, 2.5, 0.1, 1e20]):
        ws.write(0, c, n)
    ws.write(1, 0, "text")
    ws.write(1, 1, "\u5c71")
    ws.write(2, 0, True)
    ws.row(2).set_cell_error(1, "#DIV/0!")
    ws.write(3, 0, xlwt.Formula("1+2"))
    ws.write(4, 0, "", xlwt.easyxf("pattern: pattern solid, fore_colour yellow"))
    hidden = wb.add_sheet("Hidden")
    hidden.visibility = 1
    hidden.write(0, 0, 7)
    wb.save(path)


def fods(sheets, null_date=None):
    settings = ""
    if null_date:
        settings = ('<table:calculation-settings><table:null-date table:date-value="%s"/>'
                    '</table:calculation-settings>' % null_date)
    body = "".join(sheets)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <style:style style:name="ta_hidden" style:family="table"><style:table-properties table:display="false"/></style:style>
 <style:style style:name="ce_fill" style:family="table-cell"><style:table-cell-properties fo:background-color="#ffff00"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet>{settings}{body}</office:spreadsheet></office:body>
</office:document>
"""


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def num(v):
    return f'<table:table-cell office:value-type="float" office:value="{v!r}"><text:p>{v!r}</text:p></table:table-cell>'


def txt(t):
    return f'<table:table-cell office:value-type="string"><text:p>{esc(t)}</text:p></table:table-cell>'


def boolean(b):
    v = "true" if b else "false"
    return f'<table:table-cell office:value-type="boolean" office:boolean-value="{v}"><text:p>{v.upper()}</text:p></table:table-cell>'


def formula(f, cached):
    kind, value = cached
    if kind == "float":
        attrs = f'office:value-type="float" office:value="{value!r}"'
    elif kind == "string":
        attrs = f'office:value-type="string" office:string-value="{esc(value)}"'
    else:
        attrs = f'office:value-type="boolean" office:boolean-value="{value}"'
    return f'<table:table-cell table:formula="{esc(f)}" {attrs}><text:p></text:p></table:table-cell>'


def date(iso):
    return f'<table:table-cell office:value-type="date" office:date-value="{iso}"><text:p>{iso}</text:p></table:table-cell>'


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def table(name, rows, hidden=False):
    style = ' table:style-name="ta_hidden"' if hidden else ""
    return f'<table:table table:name="{esc(name)}"{style}>' + "".join(rows) + "</table:table>"


def lo_features():
    empty = "<table:table-cell/>"
    fill = '<table:table-cell table:style-name="ce_fill"/>'
    data = table("Data", [
        row(*[num(n) for n in NUMBERS]),
        row(*[txt(t) for t in TEXTS]),
        row(boolean(True), boolean(False)),
        row(formula("of:=1+2", ("float", 3.0)),
            formula('of:="ab"&"cd"', ("string", "abcd")),
            formula("of:=1=1", ("boolean", "true")),
            formula("of:=1/0", ("float", 0.0)),
            formula('of:=""', ("string", "")),
            formula("of:=[.A1]*2", ("float", 84.0))),
        row(date("2024-01-15"), date("2024-01-15T12:00:00")),
        row(fill, fill, fill, empty, empty, fill),
        row(txt("last text")),
    ])
    names = table("Namen \u00c4\u00d6\u00dc \u540d\u524d", [row(txt("non-ASCII sheet name"))])
    hidden = table("Hidden", [row(txt("secret"))], hidden=True)
    strings = table("Strings", [row(txt(s)) for s in strings_for_continue(3000)])
    empty_sheet = table("Empty", [])
    return fods([data, names, hidden, empty_sheet, strings])


def lo_1904():
    return fods([table("Dates", [row(date("2024-01-15"), date("1904-01-02"))])],
                null_date="1904-01-01")


def soffice_convert(source, target_dir, filter_name):
    # A profile of our own, so that another LibreOffice running on the machine does not
    # take the conversion over.
    profile = tempfile.mkdtemp(prefix="xls-corpus-lo-")
    try:
        subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                        "--convert-to", filter_name, "--outdir", target_dir, source],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=240)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def libreoffice(name, content, filter_name, out_name):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, name + ".fods")
        with open(src, "w", encoding="utf-8") as f:
            f.write(content)
        soffice_convert(src, tmp, filter_name)
        shutil.move(os.path.join(tmp, name + ".xls"), os.path.join(HERE, out_name))


def main():
    xlwt_basic(os.path.join(HERE, "xlwt_basic.xls"))
    xlwt_1904(os.path.join(HERE, "xlwt_1904.xls"))
    xlwt_many_strings(os.path.join(HERE, "xlwt_many_strings.xls"))
    fuzz = os.path.join(HERE, "..", "..", "..", "fuzz", "corpus", "xls_reader")
    os.makedirs(fuzz, exist_ok=True)
    xlwt_tiny(os.path.join(fuzz, "xlwt_tiny.xls"))
    shutil.copy(os.path.join(HERE, "xlwt_1904.xls"), os.path.join(fuzz, "xlwt_1904.xls"))
    libreoffice("lo_features", lo_features(), "xls", "libreoffice_features.xls")
    libreoffice("lo_1904", lo_1904(), "xls", "libreoffice_1904.xls")
    shutil.copy(os.path.join(HERE, "libreoffice_1904.xls"), os.path.join(fuzz, "libreoffice_1904.xls"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
