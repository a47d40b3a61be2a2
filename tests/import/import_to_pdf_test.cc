// End to end: a workbook imported to a packed file, read back as the host reads it (UTF-8
// decoded to UTF-16), and printed by W2CreatePdf with each value in its box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/text_conversion.h"
#include "support/test_support.h"
#include "w2forms.h"

namespace {

using w2test::TextRun;

constexpr double PageHeight = 1008;  // US legal, points
constexpr double ValueSize = 7.75;
constexpr double CopyX0 = 0.14;
constexpr double CopyY0[4] = {0.09, 3.59, 7.09, 10.59};

// The Td y of a text whose top lies y inches below the page top.
double BaselineY(double y, double size = ValueSize) { return PageHeight - 72 * y - size; }

std::vector<TextRun> RunsOf(const std::vector<TextRun>& runs, const std::string& bytes) {
  std::vector<TextRun> found;
  for (const TextRun& r : runs) {
    if (r.bytes == bytes) found.push_back(r);
  }
  return found;
}

class ImportToPdf : public testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(BothFormats, ImportToPdf, testing::Values(".xlsx", ".xls"),
                         [](const auto& p) { return std::string(p.param + 1); });

TEST_P(ImportToPdf, EveryValueLandsInItsBoxOnAllFourCopies) {
  w2test::TempDir dir;
  const std::u16string book =
      w2test::U16(w2test::TestData(std::string("import/w2_import") + GetParam()).string());
  const std::u16string packed = w2test::U16((dir / "import.w2p").string());
  int32_t records = 0, blanks = 0;
  w2_char16 msg[300] = {};
  ASSERT_EQ(W2ExcelImportToPackedFile(book.c_str(), 0, packed.c_str(), &records, &blanks, msg, 300), 1)
      << w2test::Utf8(msg);
  ASSERT_EQ(records, 5);

  const std::u16string text = w2forms::platform::Utf8ToUtf16(w2test::ReadFile(dir / "import.w2p"));
  w2test::WriteTestAssets(dir.path());
  const std::u16string pdf = w2test::U16((dir / "w2.pdf").string());
  const std::u16string assets = w2test::U16(dir.path().string());
  ASSERT_EQ(W2CreatePdf(pdf.c_str(), assets.c_str(), text.c_str(), 0, msg, 300), W2_PDF_OK)
      << w2test::Utf8(msg);

  const w2test::PdfFile file(dir / "w2.pdf");
  ASSERT_EQ(file.pageCount(), 2 * records);

  // Left-aligned values of the first record: bytes (Windows-1252), x and y offsets from
  // the copy origin in inches.
  const struct { const char* name; std::string bytes; double x, y; } atPoint[] = {
      {"employer name, box c", "Acme Tools, Inc.", 0.40, 0.755},
      {"control number, box d", "12345.00", 0.40, 1.32},
      {"employee first name, box e", "Ann", 0.40, 1.61},
      {"box 12b code", "12345", 6.15, 1.72},
      {"box 14 line 1, cents kept", "123.45", 4.45, 1.811},
      {"box 14 line 2", "100", 4.45, 1.921},
      {"box 14 line 3", "UNION DUES", 4.45, 2.031},
      {"box 14 line 4, separator blanked", "SDI 12.50", 4.45, 2.141},
  };
  const std::vector<TextRun> runs = file.textRuns(1);
  for (const auto& v : atPoint) {
    SCOPED_TRACE(v.name);
    const std::vector<TextRun> found = RunsOf(runs, v.bytes);
    ASSERT_EQ(found.size(), 4u);
    for (int copy = 0; copy < 4; ++copy) {
      EXPECT_NEAR(found[copy].x, 72 * (CopyX0 + v.x), 0.01);
      // A value wider than its box is shrunk (the box 12b code is).
      EXPECT_NEAR(found[copy].y, BaselineY(CopyY0[copy] + v.y, found[copy].size), 0.01);
    }
  }
  // Right-aligned amounts: inside their box, on its line.
  const struct { const char* name; std::string bytes; double x, y, width; } inBox[] = {
      {"box 1", "50000.50", 4.88, 0.50, 1.10},
      {"box 2, rounded from the binary value", "0.99", 6.48, 0.50, 1.07},
      {"box 4, negative zero", "-0.00", 6.48, 0.69, 1.07},
      {"box 12a amount", "1500.00", 6.56, 1.53, 1.01},
  };
  for (const auto& v : inBox) {
    SCOPED_TRACE(v.name);
    for (int copy = 0; copy < 4; ++copy) {
      // Other boxes may hold the same amount (box 16 does): pick this box's line.
      std::vector<TextRun> onLine;
      for (const TextRun& r : RunsOf(runs, v.bytes)) {
        if (std::abs(r.y - BaselineY(CopyY0[copy] + v.y)) < 0.01) onLine.push_back(r);
      }
      ASSERT_EQ(onLine.size(), 1u) << "copy " << copy;
      EXPECT_GT(onLine[0].x, 72 * (CopyX0 + v.x));
      EXPECT_LT(onLine[0].x, 72 * (CopyX0 + v.x + v.width));
    }
  }
  // The fifth record's non-ASCII name, in Windows-1252 bytes, in box e's last-name cell.
  const std::vector<TextRun> mueller = RunsOf(file.textRuns(9), "M\xFCller");
  ASSERT_EQ(mueller.size(), 4u);
  EXPECT_NEAR(mueller[0].x, 72 * (CopyX0 + 2.42), 0.01);
  EXPECT_NEAR(mueller[0].y, BaselineY(CopyY0[0] + 1.61), 0.01);
  // Its box 14b code from column BI: in box 14b on every copy, and nowhere in 14a.
  const std::vector<TextRun> codes = RunsOf(file.textRuns(9), "102");
  ASSERT_EQ(codes.size(), 4u);
  for (int copy = 0; copy < 4; ++copy) {
    EXPECT_NEAR(codes[copy].x, 72 * (CopyX0 + 5.66), 0.01);
    EXPECT_NEAR(codes[copy].y, BaselineY(CopyY0[copy] + 2.272), 0.01);
  }
  for (const TextRun& run : file.textRuns(9)) EXPECT_EQ(run.bytes.find("14b"), std::string::npos);
}

}  // namespace
