#!/usr/bin/python3
"""Writes the sample workbooks examples/employees.xlsx (openpyxl) and examples/employees.xls
(xlwt): a worksheet "Employees" whose first row holds column headings and whose later rows
hold one employee each in columns A to BH (and BI, box 14b), and a second worksheet "Notes".

Everyone here is fictitious: the social security numbers lie in the 9xx range, which is never
issued, and the employers' identification numbers start with 00, which is never assigned.
The rows show what a copy can carry: two state rows with locality names, box 12 codes, box 13
marks, box 14 lines, a box 14b code, an address line 2, accented names, a name too long for its box (the copy
shrinks it) and one blank row, which the import skips and counts.

Needs python3-openpyxl and python3-xlwt (Debian packages). The workbooks are committed.
"""

import os
import sys

import openpyxl
import xlwt

# Column A to BH: the heading of each column of the import layout.
HEADINGS = [
    "Void", "Employee SSN (a)", "Employer EIN (b)", "Employer name (c)",
    "Employer address 1", "Employer address 2", "Employer city", "Employer state",
    "Employer ZIP", "Control number (d)", "First name (e)", "Initial", "Last name",
    "Suffix", "Employee address 1 (f)", "Employee address 2", "Employee city",
    "Employee state", "Employee ZIP", "1 Wages", "2 Federal tax", "3 SS wages", "4 SS tax",
    "5 Medicare wages", "6 Medicare tax", "7 SS tips", "8 Allocated tips", "9",
    "10 Dependent care", "11 Nonqualified (1)", "11 Nonqualified (2)", "12a code",
    "12a amount", "12b code", "12b amount", "12c code", "12c amount", "12d code",
    "12d amount", "13 Statutory employee", "13 Retirement plan", "13 Third-party sick pay",
    "14 line 1", "14 line 2", "14 line 3", "14 line 4", "15 State (1)",
    "15 Employer state ID (1)", "16 State wages (1)", "17 State tax (1)",
    "18 Local wages (1)", "19 Local tax (1)", "20 Locality (1)", "15 State (2)",
    "15 Employer state ID (2)", "16 State wages (2)", "17 State tax (2)",
    "18 Local wages (2)", "19 Local tax (2)", "20 Locality (2)",
]
assert len(HEADINGS) == 60
# Column BI, optional: box 14b, which the import writes into the first free box 14 line.
BOX14B_HEADING = "14b Treasury tipped occupation code"

NORTHWIND = ["00-1234567", "Northwind Fictitious Tools LLC", "1200 Example Parkway",
             "Suite 400", "Springfield", "IL", "62704"]
BLUE_HERON = ["00-7654321", "Blue Heron Imaginary Bakery Inc", "77 Sample Road", "",
              "Burlington", "vt", 5401]  # the ZIP as a number: the import restores its 0


def employee(ssn, employer, control, first, initial, last, suffix, addr1, addr2, city, state,
             zip_code, money, box12, box13, box14, states, box14b=""):
    """One row of 61 cells. money: boxes 1 to 8, 9, 10, 11 (two); box12: four (code, amount)
    pairs; box13: three marks; box14: four lines; states: two rows of seven cells; box14b:
    the Treasury tipped occupation codes of column BI."""
    row = [""] + [ssn] + employer + [control, first, initial, last, suffix, addr1, addr2, city,
                                     state, zip_code]
    row += money
    for code, amount in box12:
        row += [code, amount]
    row += box13 + box14
    for state_row in states:
        row += state_row
    assert len(row) == 60, len(row)
    return row + [box14b]


NO_STATE = ["", "", "", "", "", "", ""]
NO_12 = ("", "")

ROWS = [
    employee("900-12-0001", NORTHWIND, "A-1001", "José", "M", "Núñez", "",
             "45 Elm Street", "Apt 4B", "Springfield", "IL", "62701-3302",
             [58210.44, 6120.00, 60210.44, 3733.05, 60210.44, 873.05, "", "", "", 1250.00,
              "", ""],
             [("D", 2000.00), ("DD", 8123.45), NO_12, NO_12],
             ["", "X", ""], ["SDI 123.45", "", "", ""],
             [["IL", "IL-0043-221", 58210.44, 2881.42, 58210.44, 580.00, "SPRINGFIELD"],
              ["MO", "MO-77120", 2000.00, 96.00, "", "", ""]]),
    employee(900120002, BLUE_HERON, "B-2002", "Zoë", "", "Brontë", "",
             "9 Lakeview Terrace", "", "Winooski", "VT", 5404,
             [31875.00, 2940.50, 31875.00, 1976.25, 31875.00, 462.19, 850.00, 120.00, "", "",
              "", ""],
             [("W", 1500.00), NO_12, NO_12, NO_12],
             [True, "", ""], ["UNION 312.00", "HEALTH 540.00", "", ""],
             [["VT", "VT-55-1020", 31875.00, 1105.88, "", "", ""], NO_STATE], box14b=102),
    employee("900-12-0003", NORTHWIND, "A-1003", "Maximiliana Alexandrina", "Q",
             "Featherstonehaugh-Cholmondeley", "III",
             "1600 Extraordinarily Long Boulevard Name Northwest", "Building C, Floor 12",
             "Chicago", "IL", "60601",
             [124500.00, 24110.00, 124500.00, 7719.00, 124500.00, 1805.25, "", "", "", "",
              4200.00, 1300.00],
             [("C", 312.60), ("D", 9000.00), ("W", 3600.00), ("AA", 1200.00)],
             ["", "yes", "TRUE"], ["SDI 210.00", "TRANSIT 1200.00", "ROTH 457B 600.00",
                                   "PARKING 300.00"],
             [["IL", "IL-0043-221", 100500.00, 4974.75, 100500.00, 1005.00,
               "CHICAGO HEIGHTS LOCAL DIST"],
              ["IN", "IN-0099-871", 24000.00, 768.00, 24000.00, 360.00, "LAKE COUNTY"]]),
    [""] * 61,  # a blank row: skipped and counted by the import
    employee("900-12-0004", BLUE_HERON, "B-2004", "Ana", "L", "Peña", "Jr.",
             "3 Orchard Lane", "", "Burlington", "VT", "05401",
             [18250.75, 1190.00, 18250.75, 1131.55, 18250.75, 264.64, "", "", "", "", "", ""],
             [NO_12, NO_12, NO_12, NO_12],
             ["", "", ""], ["", "", "", ""],
             [["VT", "VT-55-1020", 18250.75, 480.20, "", "", ""], NO_STATE]),
]

NOTES = [
    ["Sample W-2 data for the w2forms quick start."],
    ["All people and employers are fictitious; SSNs 9xx-xx-xxxx are never issued."],
    ["The worksheet Employees holds one employee per row in columns A to BH."],
]


def write_xlsx(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Employees"
    ws.append(HEADINGS + [BOX14B_HEADING])
    for row in ROWS:
        ws.append([None if v == "" else v for v in row])
    notes = wb.create_sheet("Notes")
    for line in NOTES:
        notes.append(line)
    wb.save(path)


def write_xls(path):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Employees")
    for c, heading in enumerate(HEADINGS + [BOX14B_HEADING]):
        ws.write(0, c, heading)
    for r, row in enumerate(ROWS, start=1):
        for c, v in enumerate(row):
            if v != "":
                ws.write(r, c, v)
    notes = wb.add_sheet("Notes")
    for r, line in enumerate(NOTES):
        notes.write(r, 0, line[0])
    wb.save(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    xlsx, xls = os.path.join(here, "employees.xlsx"), os.path.join(here, "employees.xls")
    write_xlsx(xlsx)
    write_xls(xls)
    print(xlsx)
    print(xls)
    return 0


if __name__ == "__main__":
    sys.exit(main())
