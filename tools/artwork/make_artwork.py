#!/usr/bin/python3
"""Draws the bundled Form W-2 employee copy artwork: assets/W2-CopyB.bmp, W2-CopyC.bmp and
W2-Copy2.bmp, 1-bit bitmaps at 300 dpi of one 8.3 x 3.4 inch copy each.

The box geometry follows where the library's copy overlay prints each value. A copy's
background is drawn at the page's left edge, and the overlay's copy origin lies 0.14 inch
right of the background's left edge and 0.09 inch below its top edge (0.10 inch on the
lowest copy of the page), so an overlay offset (dx, dy) lands at (0.14 + dx, 0.09 + dy)
here. A value's y is the top of its text line and its baseline lies one font size lower.
Each box's top rule and caption sit above the ink of its value on both origins.

Usage:
  make_artwork.py [--out DIR]          write the three BMPs (default: the source tree's assets/)
  make_artwork.py --debug PNG          also draw sample values where the overlay prints them,
                                       on the upper (0.09) and lower (0.10) origins, into PNG

Needs python3-cairo and fonts-liberation (Debian packages). The BMPs are committed, so only
a change of the artwork needs this script.
"""

import argparse
import os
import struct
import sys

import cairo

DPI = 300
WIDTH_IN, HEIGHT_IN = 8.3, 3.4
WIDTH_PX, HEIGHT_PX = round(WIDTH_IN * DPI), round(HEIGHT_IN * DPI)  # 2490 x 1020

ORIGIN_X = 0.14
ORIGIN_Y = 0.09          # slots 1 to 3
ORIGIN_Y_LOW = 0.10      # slot 4

SANS = "Liberation Sans"
VALUE_FONT = "Liberation Serif"  # the metrics of Times-Bold, in which the overlay prints

# Frame of the form and the two column rules of its right half.
LEFT, RIGHT = 0.45, 7.95
MID = 4.55               # boxes b to f | boxes 1, 3, 5, 7, 9, 11, 13, 14
COL2 = 6.22              # | boxes 2, 4, 6, 8, 10, 12
CODE_RULE = 6.55         # box 12: code column | amount
GRID_TOP = 0.525
STATE_TOP = 2.485
STATE_SPLIT = 2.72      # dashed rule between the two state and local rows
GRID_BOTTOM = 2.885
BOX11_GAP = (1.63, 1.735)  # the span of the MID rule left open beside box 11's values

# A box's top rule lies where its caption (set just below the rule) ends, descenders included,
# at least 0.01 inch above the capitals of the box's value, and below the ink of the value above it on the lower
# origin too. Value capitals begin about 0.036 inch below a value's top (Times-Bold, 7.75 pt).

THIN = 2 / DPI           # 2 dots
THICK = 4 / DPI

CHECK_CENTRES_X = (4.797725490196078, 5.287588235294118, 5.772568627450981)
CHECK_DY = 1.8088484848484847
CHECK_HALF_W, CHECK_HALF_H = 3.24 / 72, 2.016 / 72
# The check boxes hold the X mark on both origins, whose centres lie 0.01 inch apart.
CHECK_BOX_TOP, CHECK_BOX_BOTTOM = 1.865, 1.945
CHECK_BOX_HALF_W = 0.062

LEGENDS = {
    "B": "Copy B\u2014To Be Filed With Employee\u2019s FEDERAL Tax Return.",
    "C": "Copy C\u2014For EMPLOYEE\u2019S RECORDS (See Notice to Employee on the back of Copy B.)",
    "2": "Copy 2\u2014To Be Filed With Employee\u2019s State, City, or Local Income Tax Return.",
}
FILES = {"B": "W2-CopyB.bmp", "C": "W2-CopyC.bmp", "2": "W2-Copy2.bmp"}


def hline(cr, x0, x1, y, width=THIN):
    cr.set_line_width(width)
    cr.move_to(x0, y)
    cr.line_to(x1, y)
    cr.stroke()


def vline(cr, x, y0, y1, width=THIN):
    cr.set_line_width(width)
    cr.move_to(x, y0)
    cr.line_to(x, y1)
    cr.stroke()


def text(cr, x, baseline, s, size, bold=False, family=SANS, align="left"):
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

    # Top row: box a and the OMB number.
    top = 0.33
    cr.set_line_width(THIN)
    cr.rectangle(2.02, top, MID - 2.02, GRID_TOP - top)
    cr.stroke()
    vline(cr, 3.60, top, GRID_TOP)
    caption(cr, 2.05, top, "a", "Employee\u2019s social security number", size=5.5)
    text(cr, 3.60 + (MID - 3.60) / 2, 0.47, "OMB No. 1545-0029", 6.5, align="centre")

    # The frame of the grid and its column rules.
    cr.set_line_width(THICK)
    cr.rectangle(LEFT, GRID_TOP, RIGHT - LEFT, GRID_BOTTOM - GRID_TOP)
    cr.stroke()
    # The first amount of box 11 is printed right-aligned so close to box 11's left edge that
    # it reaches into box e; the rule pauses there so that no digit is struck through.
    vline(cr, MID, GRID_TOP, BOX11_GAP[0])
    vline(cr, MID, BOX11_GAP[1], STATE_TOP)
    vline(cr, COL2, GRID_TOP, STATE_TOP)
    hline(cr, LEFT, RIGHT, STATE_TOP, THICK)

    # Left part: boxes b to f.
    caption(cr, LEFT + 0.03, GRID_TOP, "b", "Employer identification number (EIN)")
    hline(cr, LEFT, MID, 0.77)
    caption(cr, LEFT + 0.03, 0.77, "c", "Employer\u2019s name, address, and ZIP code")
    hline(cr, LEFT, MID, 1.352)
    caption(cr, LEFT + 0.03, 1.352, "d", "Control number")
    hline(cr, LEFT, MID, 1.555)
    caption(cr, LEFT + 0.03, 1.555, "e", "Employee\u2019s first name and initial", size=5.5)
    caption(cr, 2.53, 1.555, "", "Last name", size=5.5)
    caption(cr, 4.27, 1.555, "", "Suff.", size=5.5)
    # Box f's caption sits at the foot of the box, as on the printed form: the address lines
    # begin too close below box e's names to leave room for a caption above them.
    hline(cr, LEFT, MID, 1.87)
    caption(cr, LEFT + 0.03, STATE_TOP - 0.087, "f", "Employee\u2019s address and ZIP code")

    # Middle column: boxes 1, 3, 5, 7, 9, 11, 13 and 14.
    x = MID + 0.03
    caption(cr, x, GRID_TOP, "1", "Wages, tips, other compensation")
    for rule, number, words in ((0.724, "3", "Social security wages"),
                                (0.928, "5", "Medicare wages and tips"),
                                (1.13, "7", "Social security tips"),
                                (1.33, "9", ""),
                                (1.555, "11", "Nonqualified plans")):
        hline(cr, MID, COL2, rule)
        caption(cr, x, rule, number, words)

    # Box 13: three check boxes, each captioned in two lines above it.
    hline(cr, MID, COL2, 1.735)
    caption(cr, x - 0.005, 1.735, "13", "")
    for cx, (line1, line2) in zip(CHECK_CENTRES_X, (("Statutory", "employee"),
                                                    ("Retirement", "plan"),
                                                    ("Third-party", "sick pay"))):
        text(cr, cx + 0.01, 1.792, line1, 4.5, align="centre")
        text(cr, cx + 0.01, 1.843, line2, 4.5, align="centre")
        cr.set_line_width(THIN)
        cr.rectangle(cx - CHECK_BOX_HALF_W, CHECK_BOX_TOP, 2 * CHECK_BOX_HALF_W,
                     CHECK_BOX_BOTTOM - CHECK_BOX_TOP)
        cr.stroke()
    hline(cr, MID, COL2, 1.972)
    caption(cr, x, 1.972, "14a", "Other")

    # Right column: boxes 2, 4, 6, 8, 10 and 12a to 12d.
    x = COL2 + 0.03
    caption(cr, x, GRID_TOP, "2", "Federal income tax withheld")
    for rule, number, words in ((0.724, "4", "Social security tax withheld"),
                                (0.928, "6", "Medicare tax withheld"),
                                (1.13, "8", "Allocated tips"),
                                (1.33, "10", "Dependent care benefits")):
        hline(cr, COL2, RIGHT, rule)
        caption(cr, x, rule, number, words)
    vline(cr, CODE_RULE, 1.555, STATE_TOP)
    for rule, letter in ((1.555, "a"), (1.752, "b"), (1.952, "c"), (2.162, "d")):
        hline(cr, COL2, RIGHT, rule)
        caption(cr, x, rule, "12" + letter, "")
        text(cr, CODE_RULE - 0.025, rule + 0.012 + 0.72 * 4.5 / 72, "Code", 4.5, align="right")
    caption(cr, CODE_RULE + 0.03, 1.555, "", "See instructions for box 12")

    # State and local rows: boxes 15 to 20, two rows split by a dashed rule.
    cols = ((LEFT, "15", "State"), (0.95, "", "Employer\u2019s state ID number"),
            (2.70, "16", "State wages, tips, etc."), (3.80, "17", "State income tax"),
            (4.82, "18", "Local wages, tips, etc."), (6.05, "19", "Local income tax"),
            (7.10, "20", "Locality name"))
    for i, (cx, number, words) in enumerate(cols):
        if i > 0:
            vline(cr, cx, STATE_TOP, GRID_BOTTOM)
        caption(cr, cx + 0.03, STATE_TOP, number, words)
    cr.set_dash([0.02, 0.02])
    hline(cr, LEFT, RIGHT, STATE_SPLIT)
    cr.set_dash([])

    # Title, issuing agency and the copy's legend below the grid.
    x = LEFT
    base = 3.10
    x += text(cr, x, base, "Form", 7) + 0.05
    x += text(cr, x, base, "W-2", 20, bold=True) + 0.10
    text(cr, x, base, "Wage and Tax Statement", 11, bold=True)
    text(cr, 4.45, base, "2026", 22, bold=True)
    text(cr, RIGHT, 3.02, "Department of the Treasury\u2014Internal Revenue Service", 7,
         align="right")
    text(cr, LEFT, 3.28, legend, 7.5, bold=True)


# Where the copy overlay prints each value: (x offset, y offset, width or None, size,
# right-aligned, sample). Used by --debug only, to see every value inside its box.
OVERLAY = [
    (2.00, 0.30, None, 7.75, False, "XXX-XX-6789"),
    (0.40, 0.50, None, 7.75, False, "91-2345678"),
    (0.40, 0.75, None, 7.75, False, "Fictitious Employer Holdings Inc"),
    (0.40, 0.75 + 8.525 / 72, None, 7.75, False, "1200 Example Parkway"),
    (0.40, 0.75 + 2 * 8.525 / 72, None, 7.75, False, "Suite 400"),
    (0.40, 0.75 + 3 * 8.525 / 72, None, 7.75, False, "Springfield, IL 62704-1234 gypq"),
    (0.40, 1.32, None, 7.75, False, "CTRL-000123"),
    (0.40, 1.61, 1.42, 7.75, False, "Bartholomew Jay"),
    (1.88, 1.61, 0.34, 7.75, False, "Q"),
    (2.42, 1.61, 1.63, 7.75, False, "Montgomery-Whitfield"),
    (4.14, 1.61, 0.23, 7.0, False, "Jr."),
    (0.40, 1.80, 3.92, 7.75, False, "123 Any Street gypq"),
    (0.40, 1.96, 3.92, 7.75, False, "Apartment 4B gypq"),
    (0.40, 2.11, 3.92, 7.75, False, "Anytown, NY 10001 gypq"),
    (4.88, 0.50, 1.10, 7.75, True, "123456.78"),
    (6.48, 0.50, 1.07, 7.75, True, "23456.78"),
    (4.88, 0.69, 1.10, 7.75, True, "123456.78"),
    (6.48, 0.69, 1.07, 7.75, True, "7654.32"),
    (4.88, 0.90, 1.10, 7.75, True, "123456.78"),
    (6.48, 0.90, 1.07, 7.75, True, "1790.12"),
    (4.88, 1.10, 1.10, 7.75, True, "1234.00"),
    (6.48, 1.10, 1.07, 7.75, True, "567.00"),
    (6.48, 1.30, 1.07, 7.75, True, "5000.00"),
    (3.85, 1.52, 0.70, 7.75, True, "1500.00"),
    (4.60, 1.52, 0.70, 7.75, True, "2500.00"),
    (6.15, 1.53, None, 7.75, False, "DD"),
    (6.56, 1.53, 1.01, 7.75, True, "8123.45"),
    (6.15, 1.72, None, 7.75, False, "D"),
    (6.56, 1.72, 1.01, 7.75, True, "6000.00"),
    (6.15, 1.92, None, 7.75, False, "W"),
    (6.56, 1.92, 1.01, 7.75, True, "1200.00"),
    (6.15, 2.13, None, 7.75, False, "AA"),
    (6.56, 2.13, 1.01, 7.75, True, "300.00"),
    (4.45, 1.94, None, 7.75, False, "SDI 123.45 gypq"),
    (4.45, 2.04, None, 7.75, False, "UNION 456.00"),
    (4.45, 2.14, None, 7.75, False, "HEALTH 789.00"),
    (4.45, 2.24, None, 7.75, False, "OTHER 12.00 gypq"),
]
for row in (2.46, 2.64):
    OVERLAY += [
        (0.38, row, None, 7.75, False, "NY"),
        (0.85, row, 1.66, 7.75, False, "12-3456789-000 gypq"),
        (3.02, row - 0.01, 0.57, 7.75, True, "123456.78"),
        (4.13, row - 0.01, 0.50, 7.75, True, "6543.21"),
        (5.37, row - 0.01, 0.49, 7.75, True, "123456.78"),
        (6.42, row - 0.01, 0.46, 7.75, True, "3210.98"),
        (7.04, row, 0.72, 7.0, False, "NEW YORK CITY gypq"),
    ]


def draw_debug_values(cr, origin_y):
    """Sample values and X marks where the overlay prints them; the ink of each value and
    the span its primitive may fill are outlined."""
    cr.set_source_rgb(0, 0, 0)
    for dx, dy, width, size, right, sample in OVERLAY:
        x, top = ORIGIN_X + dx, origin_y + dy
        baseline = top + size / 72
        cr.select_font_face(VALUE_FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        s = size
        cr.set_font_size(s / 72)
        w = cr.text_extents(sample).x_advance
        if width is not None:
            # The primitives shrink to fit their box less a small margin, never below 6 pt;
            # right-aligned values end 0.045 inch inside the box.
            limit = width - (0.035 if right else 0.04)
            while w > limit and s > 6.0:
                s -= 0.25
                cr.set_font_size(s / 72)
                w = cr.text_extents(sample).x_advance
        start = x + width - 0.045 - w if right else x
        cr.move_to(start, baseline)
        cr.show_text(sample)
        if width is not None:
            cr.set_line_width(1 / DPI)
            cr.rectangle(x, top, width, size / 72)
            cr.stroke()
    cr.set_line_width(1 / 72)
    for cx in CHECK_CENTRES_X:
        cy = origin_y + CHECK_DY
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
                        help="also write Copy B with sample values on both origins")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    for key, name in FILES.items():
        path = os.path.join(args.out, name)
        with open(path, "wb") as f:
            f.write(bmp_1bit(render(LEGENDS[key])))
        print(path)
    if args.debug:
        upper = render(LEGENDS["B"], ORIGIN_Y)
        lower = render(LEGENDS["B"], ORIGIN_Y_LOW)
        both = cairo.ImageSurface(cairo.FORMAT_RGB24, WIDTH_PX, 2 * HEIGHT_PX + 20)
        cr = cairo.Context(both)
        cr.set_source_rgb(0.5, 0.5, 0.5)
        cr.paint()
        cr.set_source_surface(upper, 0, 0)
        cr.paint()
        cr.set_source_surface(lower, 0, HEIGHT_PX + 20)
        cr.paint()
        both.write_to_png(args.debug)
        print(args.debug)
    return 0


if __name__ == "__main__":
    sys.exit(main())
