#!/usr/bin/python3
"""Writes the OpenDocument and CSV corpus, each file beside an .xlsx of the same data
written by the same program, so that a test can show both import to the same packed file.

Writers:
  LibreOffice Calc (headless soffice): loads a source workbook written here with openpyxl
      and saves it as .ods, as .xlsx and, for the plain sheet, as CSV in several dialects.
      libreoffice_types.ods / .xlsx         the typed workbook (four sheets)
      ../csv/libreoffice_plain.xlsx         the plain sheet
      ../csv/libreoffice_comma.csv          comma, UTF-8
      ../csv/libreoffice_semicolon.csv      semicolon, UTF-8
      ../csv/libreoffice_cp1252.csv         comma, Windows-1252
  odfpy (python3-odf) and openpyxl, from the same rows in this script:
      odfpy_types.ods / openpyxl_types.xlsx the typed workbook, with explicit repeats and a
                                            million empty rows after the data
  Python's csv module and openpyxl, from the same plain rows:
      ../csv/python_plain.xlsx              the plain sheet
      ../csv/python_comma.csv               comma, UTF-8, CRLF
      ../csv/python_bom.csv                 comma, UTF-8 with its byte-order mark
      ../csv/python_semicolon.csv           semicolon, Windows-1252
      ../csv/python_utf16.csv               comma, UTF-16 with its byte-order mark
      ../csv/python_tab.tsv                 tab, UTF-8

The typed workbook's sheets: "Employees" (cell kinds: float, currency, percentage, date,
time, boolean, string, a formula; two identical rows, which LibreOffice stores as one
repeated row; identical neighbouring cells; a blank row; text with runs of blanks, a tab,
a line break and two paragraphs), "Hidden" (a hidden sheet), "Zweigstelle Köln" and
"大阪 Ōsaka" (non-ASCII names). The plain sheet holds only what a CSV keeps as the
spreadsheet held it: texts, identifiers with leading zeros, and numbers in General format.

Run from this folder: ./make_ods_corpus.py (Debian: libreoffice-calc-nogui, python3-odf,
python3-openpyxl).
"""
import csv
import datetime
import os
import shutil
import subprocess
import tempfile

import openpyxl
from odf.opendocument import OpenDocumentSpreadsheet
from odf.style import Style, TableProperties
from odf.table import Table, TableCell, TableRow
from odf.text import LineBreak, P, S, Tab

HERE = os.path.dirname(os.path.abspath(__file__))
CSV_DIR = os.path.join(HERE, "..", "csv")


def col(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - ord("A") + 1
    return n - 1


HEADINGS = [f"Column {i + 1}" for i in range(60)]


class Typed:
    """A value with the OpenDocument type it is stored as."""

    def __init__(self, kind, value, fmt):
        self.kind, self.value, self.fmt = kind, value, fmt


def currency(v):
    return Typed("currency", v, '"$"#,##0.00')


def percent(v):
    return Typed("percentage", v, "0.00%")


def formula(expr, cached):
    return Typed("formula", cached, expr)


LINES = "Apt 4\nBldg 2"  # a line break inside a cell
EMPLOYEE = {
    "A": "no", "B": "012345678", "C": "12-3456789", "D": "Acme  Tools, Inc.",
    "E": "100 Main St\tRear", "G": "Boston", "H": "ma", "I": "02134", "K": "Zoë",
    "M": "Müller", "O": LINES, "Q": "São Paulo", "S": 501, "T": currency(50000.5),
    "U": 1234.567, "V": percent(0.25), "W": 0, "X": 0, "Y": 0,
    "Z": datetime.date(2026, 1, 15), "AA": datetime.time(10, 30), "AB": True,
    "AC": formula("=T2*2", 100001.0), "AN": False, "AO": "Yes", "BH": "Zürich €",
}
SECOND = {"B": 123456789, "D": "Beta LLC", "K": "Bob", "M": "Lee", "T": 1000, "AN": "x"}
EMPLOYEES = [EMPLOYEE, SECOND, SECOND, {}, {"D": "Gamma", "K": "Cy", "T": 12.5}]
TYPED_SHEETS = [
    ("Employees", EMPLOYEES, False),
    ("Hidden", [{"D": "Hidden Co", "K": "Di", "T": 7}], True),
    ("Zweigstelle Köln", [{"D": "Köln GmbH", "K": "Eva", "T": 3.5}], False),
    ("大阪 Ōsaka", [{"D": "大阪 KK", "K": "Fumi", "T": 4}], False),
]

# Only what a CSV keeps: text, identifiers that keep their zeros, plain numbers; commas,
# semicolons, quotes and line breaks inside fields; characters Windows-1252 has.
PLAIN_ROWS = [
    {"B": "012345678", "C": "01-2345678", "D": "Acme, Tools; Inc.", "E": 'The "Depot"',
     "G": "Boston", "H": "MA", "I": "02134", "K": "Zoë", "M": "Müller", "O": LINES,
     "Q": "São Paulo", "S": "00501", "T": 50000.5, "U": 1234.57, "V": 0.25, "W": -0.5,
     "X": 0, "AB": 1, "AO": "Yes", "Y": "$1,234.56", "BH": "€ 12"},
    {"B": 123456789, "D": "Beta LLC", "K": "Bob", "M": "Lee", "T": 1000, "AN": "x"},
    {},
    {"D": "Gamma", "K": "Cy", "T": 12.5, "I": 2134},
]


def plain(value):
    return value.value if isinstance(value, Typed) else value


def write_source_xlsx(path, sheets):
    """The workbook LibreOffice loads; number formats give its cells their ODF types."""
    book = openpyxl.Workbook()
    book.remove(book.active)
    for name, rows, hidden in sheets:
        sheet = book.create_sheet(name)
        if hidden:
            sheet.sheet_state = "hidden"
        for c, heading in enumerate(HEADINGS):
            sheet.cell(row=1, column=c + 1, value=heading)
        for r, row in enumerate(rows, start=2):
            for letters, value in row.items():
                cell = sheet.cell(row=r, column=col(letters) + 1)
                if isinstance(value, Typed):
                    if value.kind == "formula":
                        cell.value = value.fmt
                    else:
                        cell.value = value.value
                        cell.number_format = value.fmt
                else:
                    cell.value = value
                    if isinstance(value, datetime.date):
                        cell.number_format = "yyyy-mm-dd"
                    elif isinstance(value, datetime.time):
                        cell.number_format = "hh:mm"
    book.save(path)


def write_values_xlsx(path, sheets):
    """The openpyxl twin of the odfpy workbook: every value as the value it is."""
    book = openpyxl.Workbook()
    book.remove(book.active)
    for name, rows, hidden in sheets:
        sheet = book.create_sheet(name)
        if hidden:
            sheet.sheet_state = "hidden"
        for c, heading in enumerate(HEADINGS):
            sheet.cell(row=1, column=c + 1, value=heading)
        for r, row in enumerate(rows, start=2):
            for letters, value in row.items():
                sheet.cell(row=r, column=col(letters) + 1, value=plain(value))
    book.save(path)


def text_paragraphs(text):
    """A cell's text as odfpy paragraphs, with text:s, text:tab and text:line-break as a
    writer spells out what XML white space would collapse."""
    paragraphs = []
    for line in text.split("\n\n"):
        p = P()
        i = 0
        run = ""
        while i < len(line):
            ch = line[i]
            if ch == " " and i + 1 < len(line) and line[i + 1] == " ":
                j = i
                while j < len(line) and line[j] == " ":
                    j += 1
                p.addText(run + " ")
                run = ""
                p.addElement(S(c=j - i - 1))
                i = j
                continue
            if ch == "\t":
                p.addText(run)
                run = ""
                p.addElement(Tab())
            elif ch == "\n":
                p.addText(run)
                run = ""
                p.addElement(LineBreak())
            else:
                run += ch
            i += 1
        p.addText(run)
        paragraphs.append(p)
    return paragraphs


def odf_cell(value, repeat=1):
    kw = {}
    if repeat > 1:
        kw["numbercolumnsrepeated"] = repeat
    if value is None:
        return TableCell(**kw)
    if isinstance(value, Typed):
        if value.kind == "formula":
            cell = TableCell(valuetype="float", value=value.value,
                             formula="of:=[.T2]*2", **kw)
        else:
            cell = TableCell(valuetype=value.kind, value=value.value, **kw)
            if value.kind == "currency":
                cell.setAttribute("currency", "USD")
        cell.addElement(P(text=str(value.value)))
        return cell
    if isinstance(value, bool):
        cell = TableCell(valuetype="boolean", booleanvalue="true" if value else "false", **kw)
    elif isinstance(value, datetime.time):
        cell = TableCell(valuetype="time", timevalue=value.strftime("PT%HH%MM%SS"), **kw)
    elif isinstance(value, datetime.date):
        cell = TableCell(valuetype="date", datevalue=value.isoformat(), **kw)
    elif isinstance(value, (int, float)):
        cell = TableCell(valuetype="float", value=value, **kw)
    else:
        cell = TableCell(valuetype="string", **kw)
        for p in text_paragraphs(value):
            cell.addElement(p)
        return cell
    cell.addElement(P(text=str(value)))
    return cell


def odf_row(values, repeat=1):
    """values: a list by column, None where a cell is empty; neighbouring equal cells and
    empty runs are written once with a repeat count, as LibreOffice writes them."""
    kw = {"numberrowsrepeated": repeat} if repeat > 1 else {}
    row = TableRow(**kw)
    i = 0
    while i < len(values):
        j = i
        while j + 1 < len(values) and type(values[j + 1]) is type(values[i]) and \
                values[j + 1] == values[i] and not isinstance(values[i], Typed):
            j += 1
        row.addElement(odf_cell(values[i], j - i + 1))
        i = j + 1
    return row


def write_odfpy(path, sheets):
    doc = OpenDocumentSpreadsheet()
    hidden_style = Style(name="taHidden", family="table")
    hidden_style.addElement(TableProperties(display="false"))
    doc.automaticstyles.addElement(hidden_style)
    for name, rows, hidden in sheets:
        table = Table(name=name, stylename=hidden_style if hidden else None) if hidden \
            else Table(name=name)
        table.addElement(odf_row(HEADINGS))
        r = 0
        while r < len(rows):
            repeat = 1
            while r + repeat < len(rows) and rows[r + repeat] == rows[r]:
                repeat += 1
            values = [None] * 60
            for letters, value in rows[r].items():
                values[col(letters)] = value
            last = max((i for i, v in enumerate(values) if v is not None), default=-1)
            row = odf_row(values[:last + 1], repeat) if last >= 0 else \
                TableRow(numberrowsrepeated=repeat) if repeat > 1 else TableRow()
            table.addElement(row)
            r += repeat
        # The rest of the sheet, as writers fill it: a million empty rows in one element.
        filler = TableRow(numberrowsrepeated=1_048_000)
        filler.addElement(TableCell(numbercolumnsrepeated=1024))
        table.addElement(filler)
        doc.spreadsheet.addElement(table)
    doc.save(path)


def soffice(args, outdir):
    with tempfile.TemporaryDirectory() as profile:
        subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                        "--norestore", *args, "--outdir", outdir], check=True,
                       stdout=subprocess.DEVNULL)


def libreoffice_convert(source, target_name, filter_spec):
    """LibreOffice saves the source under target_name with the given --convert-to."""
    with tempfile.TemporaryDirectory() as out:
        soffice(["--convert-to", filter_spec, source], out)
        produced = [f for f in os.listdir(out)]
        assert len(produced) == 1, produced
        shutil.move(os.path.join(out, produced[0]), target_name)


def write_python_csv(path, rows, encoding, delimiter):
    with open(path, "w", newline="", encoding=encoding) as f:
        w = csv.writer(f, delimiter=delimiter)
        w.writerow(HEADINGS)
        for row in rows:
            values = [""] * 60
            for letters, value in row.items():
                values[col(letters)] = value
            last = max((i for i, v in enumerate(values) if v != ""), default=-1)
            w.writerow(values[:last + 1])


def main():
    os.makedirs(CSV_DIR, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        typed_source = os.path.join(tmp, "types_source.xlsx")
        write_source_xlsx(typed_source, TYPED_SHEETS)
        libreoffice_convert(typed_source, os.path.join(HERE, "libreoffice_types.ods"), "ods")
        libreoffice_convert(typed_source, os.path.join(HERE, "libreoffice_types.xlsx"),
                            "xlsx:Calc MS Excel 2007 XML")

        plain_source = os.path.join(tmp, "plain_source.xlsx")
        write_source_xlsx(plain_source, [("Plain", PLAIN_ROWS, False)])
        libreoffice_convert(plain_source, os.path.join(CSV_DIR, "libreoffice_plain.xlsx"),
                            "xlsx:Calc MS Excel 2007 XML")
        # Tokens: field separator, text delimiter, character set (76 UTF-8, 1 Windows-1252),
        # first line (the options of LibreOffice's filter "Text - txt - csv (StarCalc)").
        for name, options in [("libreoffice_comma.csv", "44,34,76,1"),
                              ("libreoffice_semicolon.csv", "59,34,76,1"),
                              ("libreoffice_cp1252.csv", "44,34,1,1")]:
            libreoffice_convert(plain_source, os.path.join(CSV_DIR, name),
                                f"csv:Text - txt - csv (StarCalc):{options}")

    write_odfpy(os.path.join(HERE, "odfpy_types.ods"), TYPED_SHEETS)
    write_values_xlsx(os.path.join(HERE, "openpyxl_types.xlsx"), TYPED_SHEETS)

    write_values_xlsx(os.path.join(CSV_DIR, "python_plain.xlsx"), [("Plain", PLAIN_ROWS, False)])
    write_python_csv(os.path.join(CSV_DIR, "python_comma.csv"), PLAIN_ROWS, "utf-8", ",")
    write_python_csv(os.path.join(CSV_DIR, "python_bom.csv"), PLAIN_ROWS, "utf-8-sig", ",")
    write_python_csv(os.path.join(CSV_DIR, "python_semicolon.csv"), PLAIN_ROWS, "cp1252", ";")
    write_python_csv(os.path.join(CSV_DIR, "python_utf16.csv"), PLAIN_ROWS, "utf-16", ",")
    write_python_csv(os.path.join(CSV_DIR, "python_tab.tsv"), PLAIN_ROWS, "utf-8", "\t")


if __name__ == "__main__":
    main()
