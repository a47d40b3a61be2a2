#!/usr/bin/python3
"""Draws the bundled Form W-2 employee copy artwork: assets/W2-CopyB.bmp, W2-CopyC.bmp and
W2-Copy2.bmp, 1-bit bitmaps at 300 dpi of one 8.3 x 3.4 inch copy each.

The rules, the boxes and the cells where the library's copy overlay prints each value come
from the copy layout table, src/pdf/copy_layout.inc, which the library and its tests read
too; this script adds the captions, titles, legends and the notices under them. The
library's tests check the committed BMPs against the table, so a change of the table needs
the BMPs drawn anew and committed with it. A copy's background is drawn at the
page's left edge, and the overlay's copy origin lies 0.14 inch right of the background's
left edge and 0.09 inch below its top edge on every copy, so an overlay offset (dx, dy)
lands at (0.14 + dx, 0.09 + dy) here. A value's y is the top of its text line and its
baseline lies one font size lower. Each box's top rule and caption sit above the ink of its
value. No caption is smaller than 5 pt, so that a copy read on a screen at 100 % stays legible.

Usage:
  make_artwork.py [--out DIR]          write the three BMPs (default: the source tree's assets/)
  make_artwork.py --debug PNG          also draw sample values where the overlay prints them
                                       on Copy B, into PNG

Needs python3-cairo and fonts-liberation (Debian packages). The BMPs are committed, so only
a change of the artwork needs this script.
"""

import argparse
import os
import re
import struct
import sys

import cairo

DPI = 300
WIDTH_IN, HEIGHT_IN = 8.3, 3.4
WIDTH_PX, HEIGHT_PX = round(WIDTH_IN * DPI), round(HEIGHT_IN * DPI)  # 2490 x 1020

ORIGIN_X = 0.14
ORIGIN_Y = 0.09

SANS = "Liberation Sans"
VALUE_FONT = "Liberation Serif"  # the metrics of Times-Bold, in which the overlay prints

# A box's top rule lies where its caption (set just below the rule) ends, descenders included,
# at least 0.01 inch above the capitals of the box's value, and below the ink of the value
# above it. Value capitals begin about 0.036 inch below a value's top
# (Times-Bold, 7.75 pt).

WEIGHTS = {"Thin": 2 / DPI, "Thick": 4 / DPI, "Dashed": 2 / DPI}  # 2 and 4 dots
DASH = [0.02, 0.02]

CHECK_HALF_W, CHECK_HALF_H = 3.24 / 72, 2.016 / 72  # the overlay's X mark, for --debug

LAYOUT_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                           "pdf", "copy_layout.inc")


class Layout:
    """The entries of the copy layout table: positions by name, rules in drawing order,
    boxes by name, text and mark cells in the overlay's drawing order."""

    ENTRY = re.compile(r"^(W2_[A-Z]+)\((.*)\)\s*(//.*)?$")
    ARITY = {"W2_AT": 2, "W2_RECT": 5, "W2_HRULE": 4, "W2_VRULE": 4, "W2_BOX": 5,
             "W2_TEXT": 8, "W2_MARK": 5}

    def __init__(self, path):
        self.at, self.rules, self.boxes, self.texts, self.marks = {}, [], {}, [], []
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.strip()
                # Comments, blank lines and the preprocessor lines that let C++ include it.
                if not line or line.startswith("//") or line.startswith("#"):
                    continue
                m = self.ENTRY.match(line)
                if not m or m.group(1) not in self.ARITY:
                    raise ValueError(f"{path}:{number}: not a layout entry: {line}")
                kind, args = m.group(1), [a.strip() for a in m.group(2).split(",")]
                if len(args) != self.ARITY[kind]:
                    raise ValueError(f"{path}:{number}: {kind} takes {self.ARITY[kind]} arguments")
                self.add(kind, args)

    def number(self, word):
        return self.at[word] if word in self.at else float(word)

    def add(self, kind, a):
        n = self.number
        if kind == "W2_AT":
            self.at[a[0]] = float(a[1])
        elif kind == "W2_RECT":
            self.rules.append(("rect", n(a[0]), n(a[1]), n(a[2]), n(a[3]), a[4]))
        elif kind == "W2_HRULE":
            self.rules.append(("h", n(a[0]), n(a[2]), n(a[1]), n(a[2]), a[3]))
        elif kind == "W2_VRULE":
            self.rules.append(("v", n(a[0]), n(a[1]), n(a[0]), n(a[2]), a[3]))
        elif kind == "W2_BOX":
            self.boxes[a[0]] = Box(a[0], n(a[1]), n(a[2]), n(a[3]), n(a[4]))
        elif kind == "W2_TEXT":
            self.texts.append(Cell(a[0], a[2], a[3], n(a[4]), n(a[5]), n(a[6]), n(a[7])))
        elif kind == "W2_MARK":
            self.marks.append((a[0], a[2], n(a[3]), n(a[4])))


class Box:
    def __init__(self, name, left, top, right, bottom):
        self.name, self.left, self.top, self.right, self.bottom = name, left, top, right, bottom


class Cell:
    def __init__(self, name, box, primitive, x, y, width, size):
        self.name, self.box, self.primitive = name, box, primitive
        self.x, self.y, self.width, self.size = x, y, width, size


LAYOUT = Layout(LAYOUT_PATH)
AT, BOXES = LAYOUT.at, LAYOUT.boxes
LEFT, RIGHT, MID, COL2 = AT["FrameLeft"], AT["FrameRight"], AT["Mid"], AT["Col2"]
CODE_RULE, GRID_TOP, STATE_TOP = AT["CodeRule"], AT["GridTop"], AT["StateTop"]

# Each copy's legend, and the notice that the IRS form prints under it (Copy 2 has none).
LEGENDS = {
    # As the IRS prints them: Copy B carries the short notice, Copy C (the employee's own
    # record) the one that warns of the negligence penalty.
    "B": ("Copy B\u2014To Be Filed With Employee\u2019s FEDERAL Tax Return.",
          "This information is being furnished to the Internal Revenue Service."),
    "C": ("Copy C\u2014For EMPLOYEE\u2019S RECORDS (See Notice to Employee on the back of Copy B.)",
          "This information is being furnished to the Internal Revenue Service. If you are "
          "required to file a tax return, a negligence penalty or other sanction may be imposed "
          "on you if this income is taxable and you fail to report it."),
    "2": ("Copy 2\u2014To Be Filed With Employee\u2019s State, City, or Local Income Tax Return.",
          ""),
}
# The copies the employee files from or keeps carry the IRS's e-file line at their top right.
EFILE_COPIES = ("B", "C")
FILES = {"B": "W2-CopyB.bmp", "C": "W2-CopyC.bmp", "2": "W2-Copy2.bmp"}


def draw_rule(cr, rule):
    kind, left, top, right, bottom, weight = rule
    cr.set_line_width(WEIGHTS[weight])
    cr.set_dash(DASH if weight == "Dashed" else [])
    if kind == "rect":
        cr.rectangle(left, top, right - left, bottom - top)
    else:
        cr.move_to(left, top)
        cr.line_to(right, bottom)
    cr.stroke()
    cr.set_dash([])


# The smallest type on a copy: smaller captions cannot be read on a screen at 100 %.
MIN_SIZE = 5


def text(cr, x, baseline, s, size, bold=False, family=SANS, align="left"):
    if size < MIN_SIZE and family == SANS:
        raise ValueError(f"{s!r} at {size} pt: no caption is smaller than {MIN_SIZE} pt")
    cr.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size / 72)
    w = cr.text_extents(s).x_advance
    if align == "right":
        x -= w
    elif align == "centre":
        x -= w / 2
    cr.move_to(x, baseline)
    cr.show_text(s)
    return w


def caption(cr, x, rule_y, number, words, size=5):
    """A box's number in bold and its caption just below the box's top rule."""
    baseline = rule_y + 0.010 + 0.72 * size / 72
    if number:
        x += text(cr, x, baseline, number, size, bold=True) + 0.025
    if words:
        text(cr, x, baseline, words, size)


def draw_copy(cr, legend):
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    cr.set_source_rgb(0, 0, 0)
    cr.set_line_cap(cairo.LINE_CAP_SQUARE)
    for rule in LAYOUT.rules:
        draw_rule(cr, rule)
    b = BOXES

    # Top row: box a and the OMB number.
    a = b["BoxA"]
    caption(cr, a.left + 0.03, a.top, "a", "Employee\u2019s social security number", size=5.5)
    text(cr, a.right + (MID - a.right) / 2, 0.445, "OMB No. 1545-0029", 6.5, align="centre")

    # Left part: boxes b to f.
    x = LEFT + 0.03
    caption(cr, x, b["BoxB"].top, "b", "Employer identification number (EIN)")
    caption(cr, x, b["BoxC"].top, "c", "Employer\u2019s name, address, and ZIP code")
    caption(cr, x, b["BoxD"].top, "d", "Control number")
    e = b["BoxE"].top
    caption(cr, x, e, "e", "Employee\u2019s first name and initial", size=5.5)
    caption(cr, 2.53, e, "", "Last name", size=5.5)
    caption(cr, 4.27, e, "", "Suff.", size=5.5)
    # Box f's caption sits at the foot of the box, as on the printed form: the address lines
    # begin too close below box e's names to leave room for a caption above them.
    caption(cr, x, b["BoxF"].bottom - 0.087, "f", "Employee\u2019s address and ZIP code")

    # Middle column: boxes 1, 3, 5, 7, 9, 11, 13 and 14.
    x = MID + 0.03
    for box, number, words in (("Box1", "1", "Wages, tips, other compensation"),
                               ("Box3", "3", "Social security wages"),
                               ("Box5", "5", "Medicare wages and tips"),
                               ("Box7", "7", "Social security tips"),
                               ("Box7", "9", ""),
                               ("Box11", "11", "Nonqualified plans")):
        # Box 9 prints nothing on the employee copies, so it has no box of values: its top
        # rule is box 7's bottom.
        top = b[box].bottom if number == "9" else b[box].top
        caption(cr, x, top, number, words)

    # Box 13: three check boxes, each captioned in two lines above it.
    top13 = b["Box11"].bottom
    caption(cr, x - 0.005, top13, "13", "")
    for name, (line1, line2) in (("Box13Statutory", ("Statutory", "employee")),
                                 ("Box13Retirement", ("Retirement", "plan")),
                                 ("Box13SickPay", ("Third-party", "sick pay"))):
        cx = next(m[2] for m in LAYOUT.marks if m[1] == name)
        # A little right of the check box's centre, clear of the box's number.
        text(cr, cx + 0.02, top13 + 0.06, line1, 5, align="centre")
        text(cr, cx + 0.02, top13 + 0.126, line2, 5, align="centre")
    caption(cr, x, b["Box14a"].top, "14a", "Other")
    # Box 14b is one line high: its caption stands beside the codes, centred in the box.
    b14 = b["Box14b"]
    baseline = (b14.top + b14.bottom) / 2 + 0.36 * 5 / 72
    x14 = x + text(cr, x, baseline, "14b", 5, bold=True) + 0.025
    x14 += text(cr, x14, baseline, "Treasury tipped occupation code", 5)
    codes = next(c for c in LAYOUT.texts if c.name == "Box14b")
    if x14 + 0.02 > ORIGIN_X + codes.x:
        raise ValueError("box 14b's caption runs into its codes")

    # Right column: boxes 2, 4, 6, 8, 10 and 12a to 12d.
    x = COL2 + 0.03
    for box, number, words in (("Box2", "2", "Federal income tax withheld"),
                               ("Box4", "4", "Social security tax withheld"),
                               ("Box6", "6", "Medicare tax withheld"),
                               ("Box8", "8", "Allocated tips"),
                               ("Box10", "10", "Dependent care benefits")):
        caption(cr, x, b[box].top, number, words)
    for letter in "abcd":
        rule = b["Box12" + letter + "Code"].top
        caption(cr, x - 0.01, rule, "12" + letter, "")
        text(cr, CODE_RULE - 0.01, rule + 0.010 + 0.72 * 5 / 72, "Code", 5, align="right")
    caption(cr, CODE_RULE + 0.03, b["Box12aAmount"].top, "", "See instructions for box 12")

    # State and local rows: boxes 15 to 20, two rows split by a dashed rule.
    for box, number, words in (("Box15State1", "15", "State"),
                               ("Box15Id1", "", "Employer\u2019s state ID number"),
                               ("Box16Row1", "16", "State wages, tips, etc."),
                               ("Box17Row1", "17", "State income tax"),
                               ("Box18Row1", "18", "Local wages, tips, etc."),
                               ("Box19Row1", "19", "Local income tax"),
                               ("Box20Row1", "20", "Locality name")):
        caption(cr, b[box].left + 0.03, b[box].top, number, words)

    if legend in (LEGENDS[k] for k in EFILE_COPIES):
        # As the form prints it, right of the OMB number: the words, then "IRS e-file" as
        # the mark it stands for, in bold italics.
        cr.select_font_face(SANS, cairo.FONT_SLANT_ITALIC, cairo.FONT_WEIGHT_BOLD)
        cr.set_font_size(9 / 72)
        mark_w = cr.text_extents("IRS e-file").x_advance
        cr.move_to(RIGHT - mark_w, 0.45)
        cr.show_text("IRS e-file")
        text(cr, RIGHT - mark_w - 0.06, 0.45, "Safe, accurate, FAST! Use", 8, bold=True,
             align="right")

    # Title, issuing agency and the copy's legend below the grid.
    x = LEFT
    base = 3.10
    x += text(cr, x, base, "Form", 7) + 0.05
    x += text(cr, x, base, "W-2", 20, bold=True) + 0.10
    text(cr, x, base, "Wage and Tax Statement", 11, bold=True)
    text(cr, 4.45, base, "2026", 22, bold=True)
    text(cr, RIGHT, 3.02, "Department of the Treasury\u2014Internal Revenue Service", 7,
         align="right")
    # The legend stands close under the title so that two lines of notice fit below it, above
    # the background's foot (3.40 in), in the width of the grid.
    words, notice = legend
    text(cr, LEFT, 3.22, words, 7.5, bold=True)
    for i, line in enumerate(wrap(cr, notice, NOTICE_SIZE, (RIGHT - LEFT) * 0.62)):
        text(cr, LEFT, 3.30 + i * 0.075, line, NOTICE_SIZE)


NOTICE_SIZE = 5.5


def wrap(cr, words, size, width):
    """The words in lines no wider than width inches at size points, each as full as it goes."""
    cr.select_font_face(SANS, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size / 72)
    lines = []
    for word in words.split():
        if lines and cr.text_extents(lines[-1] + " " + word).x_advance <= width:
            lines[-1] += " " + word
        else:
            lines.append(word)
    if len(lines) > 2:
        raise ValueError("a notice takes at most two lines under its legend")
    return lines


# A sample value per cell of the layout, for --debug only, to see every value inside its box.
# The employer block's lines are one value.
SAMPLES = {
    "Ssn": "XXX-XX-6789",
    "Ein": "91-2345678",
    "EmployerBlock": "Fictitious Employer Holdings Inc\n1200 Example Parkway\nSuite 400\n"
                     "Springfield, IL 62704-1234 gypq",
    "ControlNumber": "CTRL-000123",
    "FirstName": "Bartholomew Jay",
    "Initial": "Q",
    "LastName": "Montgomery-Whitfield",
    "Suffix": "Jr.",
    "EmployeeAddress1": "123 Any Street gypq",
    "EmployeeAddress2": "Apartment 4B gypq",
    "EmployeeCity": "Anytown, NY 10001 gypq",
    "Box1Wages": "123456.78", "Box2FederalTax": "23456.78",
    "Box3SocialSecurityWages": "123456.78", "Box4SocialSecurityTax": "7654.32",
    "Box5MedicareWages": "123456.78", "Box6MedicareTax": "1790.12",
    "Box7SocialSecurityTips": "1234.00", "Box8AllocatedTips": "567.00",
    "Box10DependentCare": "5000.00",
    "Box11Amount1": "1500.00", "Box11Amount2": "2500.00",
    "Box12aCode": "DD", "Box12aAmount": "8123.45", "Box12bCode": "D", "Box12bAmount": "6000.00",
    "Box12cCode": "W", "Box12cAmount": "1200.00", "Box12dCode": "AA", "Box12dAmount": "300.00",
    "Box14Line1": "SDI 123.45 gypq", "Box14Line2": "UNION 456.00",
    "Box14Line3": "HEALTH 789.00", "Box14Line4": "OTHER 12.00 gypq", "Box14b": "102 305",
}
for row in "12":
    SAMPLES.update({
        f"State{row}Code": "NY", f"State{row}EmployerId": "12-3456789-000 gypq",
        f"State{row}Wages": "123456.78", f"State{row}IncomeTax": "6543.21",
        f"Local{row}Wages": "123456.78", f"Local{row}IncomeTax": "3210.98",
        f"Local{row}Name": "CHICAGO HEIGHTS",
    })


def draw_debug_values(cr, origin_y):
    """Sample values and X marks where the overlay prints them; the span that the primitive
    of each fitted value may fill is outlined."""
    cr.set_source_rgb(0, 0, 0)
    for c in LAYOUT.texts:
        if c.name not in SAMPLES:
            continue
        x, top = ORIGIN_X + c.x, origin_y + c.y
        right = c.primitive == "Right"
        for i, sample in enumerate(SAMPLES[c.name].split("\n")):
            baseline = top + (c.size + i * 1.1 * c.size) / 72
            cr.select_font_face(VALUE_FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
            s = c.size
            cr.set_font_size(s / 72)
            w = cr.text_extents(sample).x_advance
            # The primitives shrink to fit their box less a small margin, never below 6 pt, and
            # the left-aligned ones then cut; right-aligned values end 0.045 inch inside the box.
            limit = c.width - (0.035 if right else 0.04)
            while w > limit and s > 6.0:
                s -= 0.25
                cr.set_font_size(s / 72)
                w = cr.text_extents(sample).x_advance
            while not right and sample and w > limit:
                sample = sample[:-1]
                w = cr.text_extents(sample).x_advance
            start = x + c.width - 0.045 - w if right else x
            cr.move_to(start, baseline)
            cr.show_text(sample)
        cr.set_line_width(1 / DPI)
        cr.rectangle(x, top, c.width, c.size / 72)
        cr.stroke()
    cr.set_line_width(1 / 72)
    for _, _, cx, dy in LAYOUT.marks:
        cy = origin_y + dy
        cr.move_to(cx - CHECK_HALF_W, cy - CHECK_HALF_H)
        cr.line_to(cx + CHECK_HALF_W, cy + CHECK_HALF_H)
        cr.move_to(cx - CHECK_HALF_W, cy + CHECK_HALF_H)
        cr.line_to(cx + CHECK_HALF_W, cy - CHECK_HALF_H)
        cr.stroke()


def render(legend, debug_origin=None):
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, WIDTH_PX, HEIGHT_PX)
    cr = cairo.Context(surface)
    cr.scale(DPI, DPI)  # user units: inches from the copy's top-left corner
    draw_copy(cr, legend)
    if debug_origin is not None:
        draw_debug_values(cr, debug_origin)
    surface.flush()
    return surface


def bmp_1bit(surface):
    """A BMP of 1 bit per pixel: palette index 0 black, 1 white; a pixel is white when its
    grey level is above half, which keeps the antialiased edges of small captions solid."""
    stride_in = surface.get_stride()
    data = surface.get_data()
    row_bytes = (WIDTH_PX + 31) // 32 * 4  # BMP rows pad to 4 bytes
    rows = []
    for y in range(HEIGHT_PX - 1, -1, -1):  # BMP rows run from the bottom up
        line = bytearray(row_bytes)
        base = y * stride_in
        for x in range(WIDTH_PX):
            b, g, r = data[base + 4 * x], data[base + 4 * x + 1], data[base + 4 * x + 2]
            if (r + g + b) // 3 > 128:
                line[x >> 3] |= 0x80 >> (x & 7)
        rows.append(bytes(line))
    pixels = b"".join(rows)
    palette = struct.pack("<4B4B", 0, 0, 0, 0, 255, 255, 255, 0)
    offset = 14 + 40 + len(palette)
    ppm = round(DPI / 0.0254)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH_PX, HEIGHT_PX, 1, 1, 0, len(pixels),
                              ppm, ppm, 2, 2)
    return file_header + info_header + palette + pixels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Draw the W-2 copy artwork.")
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets"))
    parser.add_argument("--debug", metavar="PNG",
                        help="also write Copy B with sample values")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    for key, name in FILES.items():
        path = os.path.join(args.out, name)
        with open(path, "wb") as f:
            f.write(bmp_1bit(render(LEGENDS[key])))
        print(path)
    if args.debug:
        render(LEGENDS["B"], ORIGIN_Y).write_to_png(args.debug)
        print(args.debug)
    return 0


if __name__ == "__main__":
    sys.exit(main())
