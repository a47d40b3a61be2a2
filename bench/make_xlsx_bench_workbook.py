#!/usr/bin/python3
"""Writes the .xlsx benchmark workbook: 100,000 employee rows of 60 columns, as an import
sheet holds them (a heading row, then ten text columns and fifty amounts a row).

XlsxWriter's constant_memory mode streams each row to disk, so the file takes seconds to
write; it stores the texts as inline strings.

    /usr/bin/python3 bench/make_xlsx_bench_workbook.py OUT.xlsx
"""
import sys

import xlsxwriter

ROWS = 100_000
COLUMNS = 60
TEXT_COLUMNS = 10


def main(path):
    wb = xlsxwriter.Workbook(path, {"constant_memory": True})
    ws = wb.add_worksheet("W-2")
    for col in range(COLUMNS):
        ws.write_string(0, col, "Column %d" % (col + 1))
    for row in range(1, ROWS + 1):
        for col in range(TEXT_COLUMNS):
            ws.write_string(row, col, "Employee %d field %d" % (row, col))
        for col in range(TEXT_COLUMNS, COLUMNS):
            ws.write_number(row, col, (row * 7919 + col * 104729) % 10_000_000 / 100)
    wb.close()


if __name__ == "__main__":
    main(sys.argv[1])
