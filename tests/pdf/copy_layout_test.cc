// Every value of a copy inside the rules of its own box: the layout table against itself,
// against the committed artwork, and against what the overlay really draws on the four copies.
#include "pdf/copy_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "pdf/copy_overlay.h"
#include "pdf/haru_page.h"
#include "pdf/record_pages.h"
#include "record/box14.h"

namespace w2forms::pdf {
namespace {

using layout::Box;
using layout::Primitive;
using layout::Rule;
using layout::RuleWeight;
using layout::TextCell;
using w2test::HaruDocument;
using w2test::PageHeight;
using w2test::TextRun;

constexpr double Dpi = 300;  // the artwork's resolution

// The artwork of a copy as the generator writes it: a bottom-up BMP of 1 bit per pixel whose
// palette holds black and white. Only what the tests need is read, and every read is checked.
class Artwork {
 public:
  explicit Artwork(const std::string& name) {
    const std::string file = w2test::ReadFile(w2test::SourceDir() / "assets" / name);
    const auto u32 = [&](size_t at) {
      uint32_t v = 0;
      for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(file.at(at + i));
      return v;
    };
    const auto u16 = [&](size_t at) { return u32(at) & 0xFFFF; };
    const uint32_t offset = u32(10);
    width_ = static_cast<int>(u32(18));
    height_ = static_cast<int>(u32(22));
    EXPECT_EQ(u16(28), 1u) << name << " is not 1 bit per pixel";
    // Palette entry 0 is black for the generator's files; a file with another palette would
    // read inverted, so say so.
    black_ = file.at(54) == 0 ? 0 : 1;
    stride_ = (width_ + 31) / 32 * 4;
    EXPECT_EQ(width_, 2490) << name;
    EXPECT_EQ(height_, 1020) << name;
    EXPECT_GE(file.size(), offset + size_t(stride_) * height_) << name;
    bits_ = file.substr(offset, size_t(stride_) * height_);
  }
  // Pixel (px, py) from the top-left corner; outside the image counts as white.
  bool Black(int px, int py) const {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return false;
    const auto byte =
        static_cast<unsigned char>(bits_[size_t(height_ - 1 - py) * stride_ + px / 8]);
    return ((byte >> (7 - px % 8)) & 1) == black_;
  }
  // The pixel under a point given in inches.
  bool BlackAt(double x, double y) const {
    return Black(static_cast<int>(x * Dpi), static_cast<int>(y * Dpi));
  }
  // The black pixels wholly inside a rectangle given in inches.
  int BlackInside(double left, double top, double right, double bottom) const {
    int count = 0;
    for (int py = static_cast<int>(std::ceil(top * Dpi)); py < std::floor(bottom * Dpi); ++py) {
      for (int px = static_cast<int>(std::ceil(left * Dpi)); px < std::floor(right * Dpi); ++px) {
        count += Black(px, py);
      }
    }
    return count;
  }

 private:
  int width_ = 0, height_ = 0, stride_ = 0, black_ = 0;
  std::string bits_;
};

const Artwork& ArtworkOf(HPDF_Image BackgroundImages::*image) {
  static const Artwork b("W2-CopyB.bmp"), c("W2-CopyC.bmp"), two("W2-Copy2.bmp");
  if (image == &BackgroundImages::copyB) return b;
  if (image == &BackgroundImages::copyC) return c;
  return two;
}

// A horizontal or vertical segment of a rule; a rectangle is four.
struct Segment {
  bool horizontal;
  double at, from, to;  // at: the y of a horizontal segment, the x of a vertical one
  RuleWeight weight;
};

std::vector<Segment> Segments() {
  std::vector<Segment> out;
  for (const Rule& r : layout::Rules) {
    if (r.kind != Rule::Vertical) out.push_back({true, r.top, r.left, r.right, r.weight});
    if (r.kind == Rule::Rectangle) out.push_back({true, r.bottom, r.left, r.right, r.weight});
    if (r.kind != Rule::Horizontal) out.push_back({false, r.left, r.top, r.bottom, r.weight});
    if (r.kind == Rule::Rectangle) out.push_back({false, r.right, r.top, r.bottom, r.weight});
  }
  return out;
}

// Whether the rules drawn along the line (horizontal at y = at, or vertical at x = at) cover
// it from `from` to `to` without a break.
bool Covered(bool horizontal, double at, double from, double to) {
  std::vector<std::pair<double, double>> spans;
  for (const Segment& s : Segments()) {
    if (s.horizontal == horizontal && std::abs(s.at - at) < 1e-9) spans.emplace_back(s.from, s.to);
  }
  std::sort(spans.begin(), spans.end());
  double reached = from;
  for (const auto& [a, b] : spans) {
    if (a > reached + 1e-9) break;
    reached = std::max(reached, b);
  }
  return reached >= to - 1e-9;
}

// Half the width of the rule drawn along a line: how far its ink reaches into the boxes.
double HalfRuleAt(bool horizontal, double at) {
  double half = 0;
  for (const Segment& s : Segments()) {
    if (s.horizontal == horizontal && std::abs(s.at - at) < 1e-9) {
      half = std::max(half, (s.weight == RuleWeight::Thick ? 4 : 2) / Dpi / 2);
    }
  }
  return half;
}

// The inside of a box less the ink of its rules.
Box Inside(const Box& box) {
  return {box.name, box.left + HalfRuleAt(false, box.left), box.top + HalfRuleAt(true, box.top),
          box.right - HalfRuleAt(false, box.right), box.bottom - HalfRuleAt(true, box.bottom)};
}

std::vector<const Box*> BoxesOfCells() {
  std::vector<const Box*> boxes;
  for (const TextCell* c : layout::TextCells) boxes.push_back(c->box);
  for (const layout::MarkCell* m : layout::MarkCells) boxes.push_back(m->box);
  return boxes;
}

TEST(CopyLayout, EveryBoxIsClosedByRules) {
  for (const Box* box : BoxesOfCells()) {
    SCOPED_TRACE(box->name);
    EXPECT_LT(box->left, box->right);
    EXPECT_LT(box->top, box->bottom);
    EXPECT_TRUE(Covered(true, box->top, box->left, box->right)) << "top edge";
    EXPECT_TRUE(Covered(true, box->bottom, box->left, box->right)) << "bottom edge";
    EXPECT_TRUE(Covered(false, box->left, box->top, box->bottom)) << "left edge";
    EXPECT_TRUE(Covered(false, box->right, box->top, box->bottom)) << "right edge";
  }
}

// The committed bitmaps are what the generator drew from this table: every rule is black
// along its whole length (a dashed one about half of it), on each of the three copies.
TEST(CopyLayout, CommittedArtworkDrawsTheRulesOfTheTable) {
  for (const char* name : {"W2-CopyB.bmp", "W2-CopyC.bmp", "W2-Copy2.bmp"}) {
    SCOPED_TRACE(name);
    const Artwork art(name);
    for (const Segment& s : Segments()) {
      SCOPED_TRACE(testing::Message() << (s.horizontal ? "horizontal at " : "vertical at ") << s.at
                                      << " from " << s.from << " to " << s.to);
      int samples = 0, black = 0;
      for (double t = s.from; t <= s.to; t += 1 / Dpi, ++samples) {
        black += s.horizontal ? art.BlackAt(t, s.at) : art.BlackAt(s.at, t);
      }
      if (s.weight == RuleWeight::Dashed) {
        EXPECT_GT(black, samples * 3 / 10);
        EXPECT_LT(black, samples * 7 / 10);
      } else {
        EXPECT_EQ(black, samples);
      }
    }
  }
}

// What a value looks like at its longest and tallest in a cell of each kind. A fitted text is
// shrunk and cut at the box's width whatever its length, so a very long one stands for all, and
// a short one shows its tallest letters at full size: for a name, address or note, accented
// capitals and descenders; for a number or code (the SSN, EIN, control number, box 12 and state
// codes), capitals, digits and hyphens. An untrimmed line keeps its leading blanks and shows a
// line feed as a space. An amount is at most the 11 digits of cents that the wage reports to
// the SSA carry.
std::vector<std::u16string> Samples(const TextCell& cell) {
  namespace c = layout::cell;
  if (cell.primitive == Primitive::Right) return {u"999999999.99"};
  const bool code = &cell == &c::Ssn || &cell == &c::Ein || &cell == &c::ControlNumber ||
                    &cell == &c::Box12aCode || &cell == &c::Box12bCode || &cell == &c::Box12cCode ||
                    &cell == &c::Box12dCode || &cell == &c::State1Code || &cell == &c::State2Code ||
                    &cell == &c::Box14b;
  const std::u16string tall = code ? u"W-0" : u"\u00C9\u00D1gjpqy";
  const std::u16string lead = cell.primitive == Primitive::Line ? u"  \n" : u"";
  return {lead + tall, lead + tall + std::u16string(80, u'W')};
}

// The record that shows only the value of one cell, as the sample.
W2Record RecordFor(const TextCell& cell, const std::u16string& sample) {
  W2Record record;
  if (&cell == &layout::cell::EmployerBlock) {
    for (int f = field::employerName; f <= field::employerZip; ++f) record[f] = sample;
    record[field::employerState] = u"WY";
  } else if (&cell == &layout::cell::EmployeeCity || &cell == &layout::cell::EmployeeCityRaised) {
    if (&cell == &layout::cell::EmployeeCity) record[field::employeeAddress2] = sample;
    for (int f = field::employeeCity; f <= field::employeeZip; ++f) record[f] = sample;
    record[field::employeeState] = u"WY";
  } else if (&cell == &layout::cell::Box14b) {
    record[field::box14Line1] = Box14bLine(sample);
  } else {
    record[cell.field] = sample;
  }
  return record;
}

// A drawn text's extent in the artwork's inches of its copy: from its start across its
// advance width, and from the top of its highest glyph to the foot of its lowest. The glyph
// heights, in thousandths of the size, are those of Times-Bold's font metrics: digits and the
// point stand from -14 to 688; the other ASCII glyphs reach up to 750 (the dollar sign) and
// down to -19 (round letters) or, for g, j, p, q, y, J, Q, the comma, semicolon, brackets, bar,
// underscore and dollar sign, to -250 (the bar); the accented letters of Windows-1252 are
// taken to reach from -250 to 948 (A with ring).
struct Extent {
  double left, top, right, bottom;
};

Extent ExtentOf(const TextRun& run, HPDF_Font font, double backgroundTop) {
  const HPDF_TextWidth w =
      HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(run.bytes.data()),
                          static_cast<HPDF_UINT>(run.bytes.size()));
  double foot = -14, head = 688;
  for (char ch : run.bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= '0' && c <= '9') || c == '.') continue;
    const bool descends = c >= 0x80 || std::strchr("gjpqyJQ,;()[]{}|_$", ch) != nullptr;
    foot = std::min(foot, descends ? -250.0 : -19.0);
    head = std::max(head, c < 0x80 ? 750.0 : 948.0);
  }
  const double em = run.size / 1000 / 72;  // inches per font unit
  const double baseline = (PageHeight - run.y) / 72 - backgroundTop;
  return {run.x / 72, baseline - head * em, run.x / 72 + w.width * em, baseline - foot * em};
}

double BackgroundTop(const CopySlot& slot) { return (slot.bottomBelowTop - BackgroundHeight) / 72; }

// The least white between a value's ink and the artwork's, so that the two never look joined
// in print: 1.5 dots of the artwork.
constexpr double MinGap = 0.005;

void ExpectInside(const Extent& ink, const Box& box, const Artwork& art) {
  const Box in = Inside(box);
  const Extent e{ink.left - MinGap, ink.top - MinGap, ink.right + MinGap, ink.bottom + MinGap};
  SCOPED_TRACE(testing::Message() << "box " << box.name << " [" << box.left << ", " << box.top
                                  << ", " << box.right << ", " << box.bottom << "], value ["
                                  << e.left << ", " << e.top << ", " << e.right << ", " << e.bottom
                                  << "]");
  EXPECT_GE(e.left, in.left);
  EXPECT_LE(e.right, in.right);
  EXPECT_GE(e.top, in.top);
  EXPECT_LE(e.bottom, in.bottom);
  // Nor does it come near anything else the artwork drew: a caption, a check box.
  EXPECT_EQ(art.BlackInside(e.left, e.top, e.right, e.bottom), 0);
}

// The runs of each copy, drawn one copy to a page in slot order.
std::vector<std::vector<TextRun>> DrawFourCopies(HaruDocument& d, const W2Record& record) {
  for (int i = 0; i < 4; ++i) {
    DrawCopyOverlay(d.doc(), d.page(i), record, CopySlots[i].x0, CopySlots[i].y0, false);
  }
  std::vector<std::vector<TextRun>> runs;
  for (int i = 0; i < 4; ++i) runs.push_back(d.Saved().textRuns(i));
  return runs;
}

// A right-aligned amount ends this far inside its box, whatever its length.
constexpr double AmountClearance = 0.05;

TEST(CopyLayout, EveryValueAtItsLongestLiesInsideItsBoxOnEveryCopy) {
  for (const TextCell* cell : layout::TextCells) {
    for (const std::u16string& sample : Samples(*cell)) {
      SCOPED_TRACE(testing::Message()
                   << cell->name << " showing " << w2test::Utf8(sample).substr(0, 12));
      HaruDocument d(4);
      const auto runs = DrawFourCopies(d, RecordFor(*cell, sample));
      for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "copy " << i + 1);
        ASSERT_FALSE(runs[i].empty());
        for (const TextRun& run : runs[i]) {
          const Extent e = ExtentOf(run, d.font("Times-Bold"), BackgroundTop(CopySlots[i]));
          ExpectInside(e, *cell->box, ArtworkOf(CopySlots[i].image));
          if (cell->primitive == Primitive::Right) {
            EXPECT_LE(e.right, Inside(*cell->box).right - AmountClearance) << "clear of the rule";
          }
        }
      }
    }
  }
}

// Every field at its longest at once, with names and addresses in scripts that Windows-1252
// lacks (they print as "?") or holds only in part, both address lines and two state rows;
// box 14 in four 14a lines, or in three and a 14b line.
W2Record WorstCase(bool with14b) {
  W2Record record;
  for (const TextCell* cell : layout::TextCells) {
    if (record[cell->field].empty()) record[cell->field] = Samples(*cell).back();
  }
  if (with14b) record[field::box14Line4] = Box14bLine(Samples(layout::cell::Box14b).back());
  const std::u16string wide(80, u'W');
  for (int f : {field::employerName, field::employeeFirstName, field::employeeLastName,
                field::employeeAddress1, field::employerAddress1}) {
    record[f] =
        u"\u0141ukasz \u017B\u00F3\u0142\u0107 \u5C71\u7530 \u0418\u0432\u0430\u043D " + wide;
  }
  for (int f : {field::employerAddress2, field::employerCity, field::employerZip,
                field::employeeAddress2, field::employeeCity, field::employeeZip}) {
    record[f] = wide;
  }
  record[field::employerState] = record[field::employeeState] = u"WY";
  record[field::state1Code] = u"WY";
  record[field::state2Code] = u"MW";
  for (int f :
       {field::box13StatutoryEmployee, field::box13RetirementPlan, field::box13ThirdPartySickPay}) {
    record[f] = u"1";
  }
  return record;
}

// No two values of a copy touch: each run's advance width across, and the font's ascender to
// its descender down (the line box that the line pitch is made for; accents above capitals
// may reach into the descenders of the line above, as in any text set at 1.1 x its size).
TEST(CopyLayout, NoValueTouchesAnotherOnEveryCopy) {
  for (bool with14b : {false, true}) {
    SCOPED_TRACE(with14b ? "with box 14b" : "four lines of box 14a");
    HaruDocument d(4);
    const auto runs = DrawFourCopies(d, WorstCase(with14b));
    const HPDF_Font font = d.font("Times-Bold");
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "copy " << i + 1);
      // Every cell once, but the city line in one of its two places, box c in four lines, and
      // box 14 in four lines or three and 14b.
      ASSERT_EQ(runs[i].size(), std::size(layout::TextCells) - 2 + 3);
      std::vector<Extent> boxes;
      for (const TextRun& run : runs[i]) {
        const HPDF_TextWidth w =
            HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(run.bytes.data()),
                                static_cast<HPDF_UINT>(run.bytes.size()));
        const double em = run.size / 1000 / 72, baseline = (PageHeight - run.y) / 72;
        boxes.push_back({run.x / 72, baseline - HPDF_Font_GetAscent(font) * em,
                         run.x / 72 + w.width * em, baseline - HPDF_Font_GetDescent(font) * em});
      }
      for (size_t a = 0; a < boxes.size(); ++a) {
        for (size_t b = a + 1; b < boxes.size(); ++b) {
          const Extent &p = boxes[a], &q = boxes[b];
          const bool apart =
              p.right <= q.left || q.right <= p.left || p.bottom <= q.top || q.bottom <= p.top;
          EXPECT_TRUE(apart) << '"' << runs[i][a].bytes << "\" and \"" << runs[i][b].bytes
                             << '"';
        }
      }
    }
  }
}

// A legal sheet of four copies is perforated at 3.5, 7.0 and 10.5 in: each copy stands in
// its quarter as the others do, and its artwork keeps 0.1 in clear of both perforations.
TEST(CopyLayout, FourCopiesStandAlikeInTheirQuartersClearOfThePerforations) {
  constexpr double Quarter = 3.5, Band = 0.1;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "copy " << i + 1);
    const CopySlot& slot = CopySlots[i];
    const double top = BackgroundTop(slot);
    EXPECT_NEAR(top - i * Quarter, BackgroundTop(CopySlots[0]), 1e-9);
    EXPECT_NEAR(slot.y0 - top, CopySlots[0].y0 - BackgroundTop(CopySlots[0]), 1e-9);
    EXPECT_EQ(slot.x0, CopySlots[0].x0);
    const Artwork& art = ArtworkOf(slot.image);
    for (double perforation : {i * Quarter, (i + 1) * Quarter}) {
      const double at = perforation - top;  // in the artwork's frame
      EXPECT_EQ(art.BlackInside(0, at - Band, 8.3, at + Band), 0) << "at " << perforation;
    }
  }
}

TEST(CopyLayout, Box13MarksLieInsideTheirCheckBoxesOnEveryCopy) {
  for (const layout::MarkCell* mark : layout::MarkCells) {
    SCOPED_TRACE(mark->name);
    W2Record record;
    record[mark->field] = u"1";
    HaruDocument d(4);
    for (int i = 0; i < 4; ++i) {
      DrawCopyOverlay(d.doc(), d.page(i), record, CopySlots[i].x0, CopySlots[i].y0, false);
    }
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "copy " << i + 1);
      // The X's corners from its path, widened by half its 1-point line.
      Extent e{1e9, 1e9, -1e9, -1e9};
      for (const auto& op : d.Saved().ops(i)) {
        if ((op.op != "m" && op.op != "l") || op.numbers.size() != 2) continue;
        const double x = op.numbers[0] / 72,
                     y = (PageHeight - op.numbers[1]) / 72 - BackgroundTop(CopySlots[i]);
        e = {std::min(e.left, x), std::min(e.top, y), std::max(e.right, x), std::max(e.bottom, y)};
      }
      const double half = 0.5 / 72;
      const Box in = Inside(*mark->box);
      EXPECT_GE(e.left - half, in.left);
      EXPECT_LE(e.right + half, in.right);
      EXPECT_GE(e.top - half, in.top);
      EXPECT_LE(e.bottom + half, in.bottom);
      EXPECT_EQ(ArtworkOf(CopySlots[i].image)
                    .BlackInside(e.left - half, e.top - half, e.right + half, e.bottom + half),
                0);
    }
  }
}

}  // namespace
}  // namespace w2forms::pdf
