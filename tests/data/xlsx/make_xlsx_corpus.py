#!/usr/bin/python3
"""Writes the .xlsx corpus that tests/import/xlsx_book_test.cc reads.

Each workbook comes from a real writer: openpyxl, XlsxWriter, or LibreOffice Calc's
headless conversion. Two are then edited as zips to show what writers are allowed to do
but these do not (absolute relationship targets). The values below are the ones the test
expects; a change here needs the same change there.

Run with Debian's python3 (python3-openpyxl, python3-xlsxwriter, libreoffice-calc):
    /usr/bin/python3 tests/data/xlsx/make_xlsx_corpus.py
"""
import datetime
import os
import shutil
import subprocess
import tempfile
import zipfile

import openpyxl
import xlsxwriter

HERE = os.path.dirname(os.path.abspath(__file__))

# Used by several writers, so the test can check one set of values against each.
NON_ASCII = "Zoë Ångström – 東京 😀"          # a letter outside the BMP, too
CONTROL = "a\x1fb"                            # stored as a_x001F_b
LITERAL_ESCAPE = "_x0041_ stays"              # stored as _x005F_x0041_ stays
PADDED = "  two spaces  "
HIDDEN_NAME = "Versteckt"
NON_ASCII_SHEET = "Ärger – 給与"


def openpyxl_types(path, iso_dates, epoch1904):
    wb = openpyxl.Workbook(iso_dates=iso_dates)
    if epoch1904:
        from openpyxl.utils.datetime import CALENDAR_MAC_1904
        wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Types"
    ws["A1"] = 1234.56
    ws["A2"] = 42
    ws["A3"] = -0.5
    ws["A4"] = 123456789012
    ws["B1"] = "Plain text"
    ws["B2"] = NON_ASCII
    ws["B3"] = PADDED
    ws["C1"] = True
    ws["C2"] = False
    ws["D1"] = "=A1*2"            # openpyxl stores no cached result
    ws["E1"] = "#N/A"             # openpyxl writes it as an error cell
    ws["F1"] = datetime.datetime(2024, 3, 15, 12, 0)
    ws["F2"] = datetime.date(1900, 1, 1)
    ws["F3"] = datetime.date(1900, 3, 1)
    ws["A10"] = "last"
    hidden = wb.create_sheet(HIDDEN_NAME)
    hidden.sheet_state = "hidden"
    hidden["A1"] = "secret"
    named = wb.create_sheet(NON_ASCII_SHEET)
    named["A1"] = "ok"
    wb.create_sheet("Empty")
    wb.save(path)


def xlsxwriter_types(path, constant_memory=False):
    wb = xlsxwriter.Workbook(path, {"constant_memory": constant_memory})
    bold = wb.add_format({"bold": True})
    date = wb.add_format({"num_format": "yyyy-mm-dd hh:mm"})
    ws = wb.add_worksheet("Data")
    # Row by row, left to right: constant_memory mode writes each row out when the next
    # one starts, and drops anything written to a row already gone.
    ws.write_number("A1", 1234.56)
    ws.write_string("B1", NON_ASCII)
    ws.write_boolean("C1", True)
    ws.write_formula("D1", "=A1*2", None, 2469.12)
    ws.write_datetime("E1", datetime.datetime(2024, 3, 15, 12, 0), date)
    ws.write_number("A2", 3.14159)
    ws.write_string("B2", CONTROL)
    ws.write_boolean("C2", False)
    ws.write_formula("D2", '="W-"&"2"', None, "W-2")
    ws.write_blank("E2", None, bold)
    ws.write_string("B3", LITERAL_ESCAPE)
    ws.write_formula("D3", "=A1>0", None, True)
    ws.write_rich_string("B4", "Gross ", bold, "wages", " total")
    ws.write_formula("D4", "=1/0", None, "#DIV/0!")
    ws.write_string("B5", PADDED)
    ws.write_string("A20", "tail")
    hidden = wb.add_worksheet(HIDDEN_NAME)
    hidden.hide()
    hidden.write_number("A1", 7)
    named = wb.add_worksheet(NON_ASCII_SHEET)
    named.write_string("A1", "x")
    wb.close()


def xlsxwriter_1904(path):
    wb = xlsxwriter.Workbook(path, {"date_1904": True})
    ws = wb.add_worksheet()
    ws.write_datetime("A1", datetime.datetime(2024, 3, 15), wb.add_format({"num_format": "yyyy-mm-dd"}))
    wb.close()


def libreoffice_convert(source, target):
    with tempfile.TemporaryDirectory() as out:
        subprocess.run(["soffice", "--headless", "--convert-to", "xlsx", "--outdir", out, source],
                       check=True, capture_output=True, env=dict(os.environ, HOME=out))
        shutil.copy(os.path.join(out, os.path.basename(source)), target)


def rewrite_zip(source, target, edits):
    """Copies a zip, applying text replacements to the named parts."""
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            for old, new in edits.get(item.filename, []):
                assert old.encode() in data, (item.filename, old)
                data = data.replace(old.encode(), new.encode())
            zout.writestr(item, data)


def main():
    p = lambda name: os.path.join(HERE, name)
    openpyxl_types(p("openpyxl_types.xlsx"), iso_dates=False, epoch1904=False)
    openpyxl_types(p("openpyxl_iso_dates.xlsx"), iso_dates=True, epoch1904=False)
    openpyxl_types(p("openpyxl_1904_iso_dates.xlsx"), iso_dates=True, epoch1904=True)
    xlsxwriter_types(p("xlsxwriter_types.xlsx"))
    xlsxwriter_types(p("xlsxwriter_inline.xlsx"), constant_memory=True)
    xlsxwriter_1904(p("xlsxwriter_1904.xlsx"))
    # LibreOffice reads XlsxWriter's workbook into Calc (recalculating every formula) and
    # writes it out again with its own exporter.
    libreoffice_convert(p("xlsxwriter_types.xlsx"), p("libreoffice_types.xlsx"))
    # Targets written from the package root instead of relative to the source part.
    rewrite_zip(p("xlsxwriter_types.xlsx"), p("absolute_targets.xlsx"), {
        "_rels/.rels": [('Target="xl/workbook.xml"', 'Target="/xl/workbook.xml"')],
        "xl/_rels/workbook.xml.rels": [
            ('Target="worksheets/sheet1.xml"', 'Target="/xl/worksheets/sheet1.xml"'),
            ('Target="sharedStrings.xml"', 'Target="/xl/sharedStrings.xml"')],
    })


if __name__ == "__main__":
    main()
