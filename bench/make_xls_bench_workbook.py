#!/usr/bin/python3
"""Writes the .xls read benchmark's workbook with xlwt: 100,000 employee rows of 60 columns
below a heading row. An Excel 97-2003 sheet holds at most 65,536 rows, so the rows fill a
first sheet and go on in a second one.

Usage: make_xls_bench_workbook.py OUTPUT.xls
"""
import sys

import xlwt

ROWS = 100000
COLUMNS = 60
SHEET_ROWS = 65536


def main(path):
    wb = xlwt.Workbook(encoding="utf-8")
    sheets = [wb.add_sheet("Employees 1"), wb.add_sheet("Employees 2")]
    sheets[0].write(0, 0, "heading")
    for c in range(1, COLUMNS):
        sheets[0].write(0, c, "Column %d" % c)
    for i in range(ROWS):
        at = i + 1
        ws = sheets[at // SHEET_ROWS]
        row = ws.row(at % SHEET_ROWS)
        # Text in a W-2's way: names, identifiers and addresses, most of them distinct.
        row.write(0, "Employee %06d" % i)
        row.write(1, "%03d-%02d-%04d" % (i % 900 + 100, i % 90 + 10, i % 10000))
        row.write(2, "%d Main Street" % (i % 5000))
        row.write(3, ["Springfield", "Shelbyville", "Ogdenville"][i % 3])
        row.write(4, "%05d" % (i % 99999))
        # Amounts (two decimals: RK numbers), whole numbers and other doubles (NUMBER).
        for c in range(5, COLUMNS):
            if c % 3 == 0:
                row.write(c, (i * 37 + c) % 100000 / 100.0)
            elif c % 3 == 1:
                row.write(c, (i + c) % 1000)
            else:
                row.write(c, i * 1.000123 + c / 7.0)
        if i % 5000 == 0:
            ws.flush_row_data()
    wb.save(path)


if __name__ == "__main__":
    main(sys.argv[1])
