#!/usr/bin/python3
"""Writes the import test workbooks w2_import.xlsx (openpyxl) and w2_import.xls (xlwt).

Both hold the same three worksheets:
  Employees         headings, then rows that exercise every column's cell reader, a blank
                    row, a row of blanks and no-break spaces, a row with values only beyond
                    column BI, rows whose only value its column's reader drops, and a box
                    14b code in column BI.
  Headings only     the heading row and nothing else.
  Zweigstelle Köln  headings and two rows of blanks only.
w2_box14b_full.xlsx and .xls hold one sheet whose second row has box 14b codes in column BI
and all four box 14 lines taken.
The expected field values live in the tests (tests/import/excel_exports_test.cc), worked
out from the column rules, not from a run of the library.

Run from this folder: ./make_import_workbooks.py (Debian: python3-openpyxl, python3-xlwt).
"""
import datetime

import openpyxl
import xlwt

NBSP = "\u00a0"


def col(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - ord("A") + 1
    return n - 1


HEADINGS = [f"Column {i + 1}" for i in range(61)]

# Each row: {column letters: value}. Row 0 holds the headings. A str is a text cell, a
# bool a boolean cell, an int or float a number cell, a date a number cell with a date
# format. SEP1F marks a text holding U+001F, which each writer encodes in its own way.
SEP1F = object()
EMPLOYEES = [
    {  # row 1: every column's reader
        "A": "no", "B": 12345678, "C": "12 3456789", "D": "Acme Tools, Inc.",
        "E": NBSP + " 100 Main" + NBSP + "St\t", "F": "Suite 5", "G": "Boston", "H": " ma ",
        "I": 2134, "J": 12345, "K": "Ann", "L": "Q", "M": "Lee", "N": "Jr.", "O": "2 Elm St",
        "Q": "Salem", "R": "nh", "S": 501, "T": 50000.5, "U": 0.995, "V": 1e15, "W": -0.004,
        "X": 1234.567, "Y": "$1,234.56", "Z": 0, "AA": datetime.date(2026, 1, 15),
        "AB": True, "AC": 250, "AD": 12.5, "AF": "D", "AG": 1500, "AH": 12345.99,
        "AI": 200.1, "AJ": "dd", "AK": 300, "AN": 1, "AO": "Yes", "AP": False,
        "AQ": 123.45, "AR": 100, "AS": "UNION DUES", "AT": SEP1F, "AU": " ca ",
        "AV": 123456789.7, "AW": 50000.5, "AX": 2500.25, "AY": 0, "AZ": "n/a",
        "BA": 1234.5, "BB": "ny", "BC": "NY-123", "BD": 100.005, "BE": 7, "BF": 1.5,
        "BG": 0.25, "BH": "NYC",
    },
    {  # row 2: a number in a name column, text in the identifier and box 14 columns
        "A": True, "B": "123-45-6789", "D": 42, "K": "Bob", "T": 1000, "AN": "x",
        "AQ": " 12.34 ",
    },
    {},  # row 3: nothing at all
    {"D": "  ", "K": NBSP + " " + NBSP, "AQ": "\t"},  # row 4: blanks only
    {"BJ": "beyond BI", "BK": 5},  # row 5: values only past column BI
    {"AE": False},  # row 6: a boolean that an amount column drops: still a record
    {"D": 0},  # row 7: a number that a name column drops: still a record
    {  # row 8: non-ASCII text, restored zeros, a box 14 amount rounding up
        "B": 1234567, "K": "Zoë", "M": "Müller", "Q": "São Paulo", "S": 10001,
        "AQ": 99.999, "BH": "Zürich €", "BI": 102,  # box 14b's code, a number cell
    },
]
COLOGNE_ROWS = [{"D": " "}, {"K": NBSP}]
SHEETS = [("Employees", EMPLOYEES), ("Headings only", []), ("Zweigstelle Köln", COLOGNE_ROWS)]

# w2_box14b_full.*: one sheet whose second employee has four box 14 lines and a box 14b code,
# which leaves the code no line to go in.
BOX14B_FULL = [
    {"D": "Acme", "K": "Ann", "BI": "102"},
    {"D": "Acme", "K": "Bob", "AQ": "UNION 42", "AR": "SDI 43", "AS": "CASDI 44",
     "AT": "OTHER 45", "BI": "102 305"},
]
BOX14B_SHEETS = [("Employees", BOX14B_FULL)]


def write_xlsx(path, sheets=SHEETS):
    book = openpyxl.Workbook()
    book.remove(book.active)
    for name, rows in sheets:
        sheet = book.create_sheet(name)
        for c, heading in enumerate(HEADINGS):
            sheet.cell(row=1, column=c + 1, value=heading)
        for r, row in enumerate(rows, start=1):
            for letters, value in row.items():
                if value is SEP1F:
                    value = "SDI_x001F_12.50"  # the format's escape for a control character
                cell = sheet.cell(row=r + 1, column=col(letters) + 1, value=value)
                if isinstance(value, datetime.date):
                    cell.number_format = "yyyy-mm-dd"
    book.save(path)


def write_xls(path, sheets=SHEETS):
    book = xlwt.Workbook(encoding="utf-8")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    for name, rows in sheets:
        sheet = book.add_sheet(name)
        for c, heading in enumerate(HEADINGS):
            sheet.write(0, c, heading)
        for r, row in enumerate(rows, start=1):
            for letters, value in row.items():
                if value is SEP1F:
                    value = "SDI\x1f12.50"
                if isinstance(value, datetime.date):
                    sheet.write(r, col(letters), value, date_style)
                else:
                    sheet.write(r, col(letters), value)
    book.save(path)


if __name__ == "__main__":
    write_xlsx("w2_import.xlsx")
    write_xls("w2_import.xls")
    write_xlsx("w2_box14b_full.xlsx", BOX14B_SHEETS)
    write_xls("w2_box14b_full.xls", BOX14B_SHEETS)
