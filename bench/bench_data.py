#!/usr/bin/python3
"""The benchmark's inputs: W-2 import workbooks (.xlsx, .xls) and packed record files, all
from the same made-up employees.

    bench_data.py xlsx ROWS OUT.xlsx
    bench_data.py xls ROWS OUT.xls
    bench_data.py ods ROWS OUT.ods
    bench_data.py csv ROWS OUT.csv
    bench_data.py packed RECORDS OUT.packed

Every row is one employee of one employer, in the 60 columns A to BH of an import sheet:
names, street addresses and cities as text drawn from lists (a few with accented letters),
SSNs and control numbers as text, ZIP codes as numbers (so some lost their leading zero),
amounts as numbers of cents, box 12 codes, box 13 flags and a second state on some rows.
The same seed gives the same files on every machine.

The .xlsx is written part by part with zipfile, its texts as inline strings (as streaming
writers such as XlsxWriter's constant-memory mode store them), so a sheet of a million rows
takes a minute and its reader needs no table of shared strings. The .xls comes from xlwt;
a BIFF8 sheet holds at most 65,536 rows, so a larger workbook spreads its rows evenly over
several sheets, each with its own heading row. The .ods is written part by part too, as
LibreOffice Calc lays out content.xml: a run of empty cells as one cell with its repeat
count, and the rest of the sheet as one repeated empty row. The CSV is what Python's csv
module writes, UTF-8, the ZIP codes as their digits.
"""
import csv
import random
import sys
import zipfile
from xml.sax.saxutils import escape

COLUMNS = 60
XLS_SHEET_ROWS = 65536

FIRST = ("James Mary Robert Patricia John Jennifer Michael Linda David Elizabeth William "
         "Barbara Richard Susan Joseph Jessica Thomas Sarah Charles Karen Christopher Lisa "
         "Daniel Nancy Matthew Betty Anthony Margaret Mark Sandra Donald Ashley Steven "
         "Kimberly Paul Emily Andrew Donna Joshua Michelle Kenneth Carol Kevin Amanda Brian "
         "Dorothy George Melissa Timothy Deborah Ronald Stephanie Jason Rebecca Edward Sharon "
         "Jeffrey Laura Ryan Cynthia Jacob Kathleen Gary Amy Nicholas Angela Eric Shirley "
         "Jonathan Anna Stephen Brenda Larry Pamela Justin Emma Scott Nicole Brandon Helen "
         "José María Zoë Renée Søren Siobhán").split()
LAST = ("Smith Johnson Williams Brown Jones Garcia Miller Davis Rodriguez Martinez Hernandez "
        "Lopez Gonzalez Wilson Anderson Thomas Taylor Moore Jackson Martin Lee Perez Thompson "
        "White Harris Sanchez Clark Ramirez Lewis Robinson Walker Young Allen King Wright "
        "Scott Torres Nguyen Hill Flores Green Adams Nelson Baker Hall Rivera Campbell "
        "Mitchell Carter Roberts Gomez Phillips Evans Turner Diaz Parker Cruz Edwards Collins "
        "Reyes Stewart Morris Morales Murphy Cook Rogers Gutierrez Ortiz Morgan Cooper "
        "Peterson Bailey Reed Kelly Howard Ramos Kim Cox Ward Richardson Watson Brooks Chavez "
        "Núñez O'Brien Müller Peña Østergaard").split()
STREETS = ("Maple Oak Pine Cedar Elm Washington Lake Hill Park Main Sunset Highland Lincoln "
           "Jefferson Madison Franklin Chestnut Walnut Willow Spruce Meadow Forest River "
           "Ridge Valley Church Mill Spring Center Prospect").split()
STREET_KINDS = ["Street", "Avenue", "Road", "Drive", "Lane", "Court", "Boulevard", "Way",
                "Place", "Terrace"]
CITIES = [("Springfield", "IL", 62704), ("Shelbyville", "KY", 40065),
          ("Portland", "OR", 97201), ("Boston", "MA", 2134), ("Hartford", "CT", 6103),
          ("Newark", "NJ", 7102), ("Burlington", "VT", 5401), ("Albany", "NY", 12207),
          ("Madison", "WI", 53703), ("Austin", "TX", 78701), ("Denver", "CO", 80202),
          ("Columbus", "OH", 43215), ("Raleigh", "NC", 27601), ("Phoenix", "AZ", 85004),
          ("San José", "CA", 95113), ("Santa Fe", "NM", 87501), ("Saint Paul", "MN", 55102),
          ("Coeur d'Alene", "ID", 83814), ("Anchorage", "AK", 99501), ("Honolulu", "HI", 96813)]
LOCALITIES = ["CHICAGO", "DETROIT", "PHILADELPHIA", "COLUMBUS", "NEW YORK CITY", "YONKERS"]
BOX12_CODES = ["D", "DD", "W", "E", "C", "AA", "G"]

EMPLOYER = ["00-1234567", "Northwind Fictitious Tools LLC", "1200 Example Parkway",
            "Suite 400", "Springfield", "IL", 62704]


def employee(i, rng):
    """The 60 cell values of employee i: str, float, int, bool or None (an empty cell)."""
    city, state, zip_code = rng.choice(CITIES)
    wages = rng.randrange(1_500_000, 25_000_000) / 100
    ss_wages = min(wages, 176_100.00)
    medicare = wages
    row = [None] * COLUMNS
    row[0] = "X" if i % 97 == 0 else None                                     # A void
    row[1] = "9%02d-%02d-%04d" % (i % 100, (i // 100) % 90 + 10, i % 10_000)  # B SSN
    row[2:9] = EMPLOYER                                                        # C..I
    row[9] = "C-%07d" % (i + 1)                                                # J control
    row[10] = rng.choice(FIRST)                                                # K
    row[11] = rng.choice("ABCDEFGHIJKLMNOPRSTW") if i % 3 else None            # L
    row[12] = rng.choice(LAST)                                                 # M
    row[13] = "Jr." if i % 41 == 0 else ("III" if i % 113 == 0 else None)      # N
    row[14] = "%d %s %s" % (rng.randrange(1, 9999), rng.choice(STREETS),
                            rng.choice(STREET_KINDS))                          # O
    row[15] = "Apt %d%s" % (rng.randrange(1, 40), rng.choice("ABCD")) if i % 4 == 0 else None
    row[16], row[17], row[18] = city, state, zip_code                          # Q R S
    row[19] = wages                                                            # T box 1
    row[20] = round(wages * 0.12, 2)                                           # U box 2
    row[21] = ss_wages                                                         # V box 3
    row[22] = round(ss_wages * 0.062, 2)                                       # W box 4
    row[23] = medicare                                                         # X box 5
    row[24] = round(medicare * 0.0145, 2)                                      # Y box 6
    row[25] = rng.randrange(0, 400_000) / 100 if i % 9 == 0 else 0.0            # Z box 7
    row[26] = 0.0                                                              # AA box 8
    row[27] = None                                                             # AB box 9
    row[28] = 5000.0 if i % 11 == 0 else 0.0                                   # AC box 10
    row[29] = 0.0                                                              # AD box 11
    row[30] = 0.0                                                              # AE
    codes = rng.sample(BOX12_CODES, 4)
    for k in range(4):                                                         # AF..AM
        if k < 2 or i % (k + 2) == 0:
            row[31 + 2 * k] = codes[k]
            row[32 + 2 * k] = rng.randrange(10_000, 2_300_000) / 100
    row[39] = False                                                            # AN
    row[40] = "X" if i % 2 else ""                                             # AO
    row[41] = False                                                            # AP
    row[42] = "SDI %.2f" % (wages * 0.011)                                      # AQ box 14
    row[43] = "UNION DUES %.2f" % (rng.randrange(20_000, 90_000) / 100) if i % 5 == 0 else None
    row[44] = None
    row[45] = None
    row[46] = state                                                            # AU
    row[47] = "%d-%04d" % (rng.randrange(100, 999), rng.randrange(0, 9999))   # AV
    row[48] = wages                                                            # AW
    row[49] = round(wages * 0.045, 2)                                          # AX
    if i % 6 == 0:
        row[50] = wages                                                        # AY
        row[51] = round(wages * 0.02, 2)                                       # AZ
        row[52] = rng.choice(LOCALITIES)                                       # BA
    if i % 8 == 0:                                                             # BB..BH
        row[53] = "NY"
        row[54] = "%d-%04d" % (rng.randrange(100, 999), rng.randrange(0, 9999))
        row[55] = round(wages / 3, 2)
        row[56] = round(wages / 3 * 0.05, 2)
        row[57] = round(wages / 3, 2)
        row[58] = round(wages / 3 * 0.03876, 2)
        row[59] = "YONKERS"
    return row


def employees(n):
    rng = random.Random(2026)
    for i in range(n):
        yield employee(i, rng)


HEADINGS = ["Void", "Employee SSN", "Employer EIN", "Employer name", "Employer address 1",
            "Employer address 2", "Employer city", "Employer state", "Employer ZIP",
            "Control number", "First name", "Initial", "Last name", "Suffix", "Address 1",
            "Address 2", "City", "State", "ZIP"] + ["Box %d" % b for b in range(1, 12)] + [
            "Box 11 (2)", "12a code", "12a amount", "12b code", "12b amount", "12c code",
            "12c amount", "12d code", "12d amount", "Statutory", "Retirement plan",
            "Third-party sick pay", "Box 14 line 1", "Box 14 line 2", "Box 14 line 3",
            "Box 14 line 4", "State", "State ID", "State wages", "State tax", "Local wages",
            "Local tax", "Locality", "State 2", "State 2 ID", "State 2 wages", "State 2 tax",
            "Local 2 wages", "Local 2 tax", "Locality 2"]
assert len(HEADINGS) == COLUMNS


def column_letters(c):
    s = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


LETTERS = [column_letters(c) for c in range(COLUMNS)]


def xlsx_row(r, values):
    """One <row> of the sheet part; r is the 1-based row number."""
    cells = []
    for c, v in enumerate(values):
        if v is None:
            continue
        ref = "%s%d" % (LETTERS[c], r)
        if isinstance(v, bool):
            cells.append('<c r="%s" t="b"><v>%d</v></c>' % (ref, v))
        elif isinstance(v, (int, float)):
            cells.append('<c r="%s"><v>%r</v></c>' % (ref, v))
        else:
            cells.append('<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, escape(v)))
    return '<row r="%d">%s</row>' % (r, "".join(cells))


XLSX_PARTS = {
    "[Content_Types].xml":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
        '</Types>',
    "_rels/.rels":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
        '</Relationships>',
    "xl/workbook.xml":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<sheets><sheet name="Employees" sheetId="1" r:id="rId1"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
        '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
        '</Relationships>',
    "xl/styles.xml":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
        '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
        '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
        '<borders count="1"><border/></borders>'
        '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
        '<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>'
        '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
        '</styleSheet>',
}


def write_xlsx(rows, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        for name, text in XLSX_PARTS.items():
            z.writestr(name, text)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as part:
            part.write((
                '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                '<dimension ref="A1:BH%d"/><sheetData>' % (rows + 1)).encode())
            batch = [xlsx_row(1, HEADINGS)]
            for i, values in enumerate(employees(rows)):
                batch.append(xlsx_row(i + 2, values))
                if len(batch) >= 2000:
                    part.write("".join(batch).encode())
                    batch = []
            batch.append("</sheetData></worksheet>")
            part.write("".join(batch).encode())


def write_xls(rows, path):
    import xlwt
    wb = xlwt.Workbook(encoding="utf-8")
    sheets = -(-rows // (XLS_SHEET_ROWS - 1)) or 1
    per_sheet = -(-rows // sheets)
    source = employees(rows)
    left = rows
    for s in range(sheets):
        ws = wb.add_sheet("Employees %d" % (s + 1))
        for c, h in enumerate(HEADINGS):
            ws.write(0, c, h)
        for r in range(1, min(per_sheet, left) + 1):
            row = ws.row(r)
            for c, v in enumerate(next(source)):
                if v is not None:
                    row.write(c, v)
            if r % 2000 == 0:
                ws.flush_row_data()
        left -= min(per_sheet, left)
        ws.flush_row_data()
    wb.save(path)


ODS_CONTENT_HEAD = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">'
    '<office:body><office:spreadsheet><table:table table:name="Employees">')
ODS_MANIFEST = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" '
    'manifest:version="1.2"><manifest:file-entry manifest:full-path="/" manifest:version="1.2" '
    'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
    '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
    '</manifest:manifest>')


def ods_row(values):
    cells = []
    empty = 0
    for v in values:
        if v is None:
            empty += 1
            continue
        if empty:
            cells.append('<table:table-cell table:number-columns-repeated="%d"/>' % empty
                         if empty > 1 else '<table:table-cell/>')
            empty = 0
        if isinstance(v, bool):
            cells.append('<table:table-cell office:value-type="boolean" office:boolean-value="%s">'
                         '<text:p>%s</text:p></table:table-cell>' % (("true", "TRUE") if v else ("false", "FALSE")))
        elif isinstance(v, (int, float)):
            cells.append('<table:table-cell office:value-type="float" office:value="%r">'
                         '<text:p>%r</text:p></table:table-cell>' % (v, v))
        else:
            cells.append('<table:table-cell office:value-type="string"><text:p>%s</text:p>'
                         '</table:table-cell>' % escape(v))
    return "<table:table-row>%s</table:table-row>" % "".join(cells)


def write_ods(rows, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet",
                   compress_type=zipfile.ZIP_STORED)
        z.writestr("META-INF/manifest.xml", ODS_MANIFEST)
        with z.open("content.xml", "w", force_zip64=True) as part:
            part.write(ODS_CONTENT_HEAD.encode())
            batch = [ods_row(HEADINGS)]
            for values in employees(rows):
                batch.append(ods_row(values))
                if len(batch) >= 2000:
                    part.write("".join(batch).encode())
                    batch = []
            batch.append('<table:table-row table:number-rows-repeated="%d">'
                         '<table:table-cell table:number-columns-repeated="1024"/>'
                         '</table:table-row>' % (1_048_576 - rows - 1))
            batch.append("</table:table></office:spreadsheet></office:body>"
                         "</office:document-content>")
            part.write("".join(batch).encode())


def write_csv(rows, path):
    with open(path, "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f)
        w.writerow(HEADINGS)
        for values in employees(rows):
            w.writerow(["" if v is None else ("TRUE" if v is True else "FALSE" if v is False else v)
                        for v in values])


def field_text(c, v):
    """The field as the import writes it, near enough: amounts with two decimals, ZIP codes
    and identifiers as digits, flags as 1 and 0."""
    if v is None:
        return ""
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, float):
        return "%.2f" % v
    if isinstance(v, int):
        return "%05d" % v if c in (8, 18) else str(v)
    if c in (0, 39, 40, 41):
        return "1" if v.upper() in ("X", "YES", "Y", "TRUE") else v
    return v


def write_packed(records, path):
    text = "\x1e".join("\x1f".join(field_text(c, v) for c, v in enumerate(values))
                       for values in employees(records))
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def main():
    kind, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    {"xlsx": write_xlsx, "xls": write_xls, "ods": write_ods, "csv": write_csv,
     "packed": write_packed}[kind](count, path)


if __name__ == "__main__":
    main()
