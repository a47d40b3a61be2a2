// Page content held in our own stream must save to the same bytes as libHaru's memory stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/page_content.h"

namespace {

using w2forms::pdf::HoldContentCompactly;
using w2forms::pdf::FinishContent;

// Draws texts lines on each page: some 40 bytes a line, so a few hundred lines cross
// libHaru's 4 KB blocks and our growth steps several times.
void Draw(HPDF_Doc doc, HPDF_Page page, int lines) {
  HPDF_Font font = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
  for (int i = 0; i < lines; ++i) {
    HPDF_Page_SetFontAndSize(page, font, 9.5f);
    HPDF_Page_BeginText(page);
    HPDF_Page_TextOut(page, 10.0f + static_cast<float>(i % 7), 990.0f - static_cast<float>(i % 90) * 10.0f,
                      ("line " + std::to_string(i) + " \xE9\xE8").c_str());
    HPDF_Page_EndText(page);
  }
}

std::string Saved(HPDF_Doc doc) {
  EXPECT_EQ(HPDF_SaveToStream(doc), HPDF_OK);
  std::string bytes(HPDF_GetStreamSize(doc), '\0');
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  EXPECT_EQ(HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size), HPDF_OK);
  bytes.resize(size);
  return bytes;
}

// The same pages drawn into a document, held compactly or not, then saved.
std::string Print(const std::vector<int>& linesPerPage, bool compress, bool compact) {
  HPDF_Doc doc = HPDF_New(nullptr, nullptr);
  if (compress) HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
  for (int lines : linesPerPage) {
    HPDF_Page page = HPDF_AddPage(doc);
    if (compact) HoldContentCompactly(page);
    Draw(doc, page, lines);
    if (compact) FinishContent(page);
  }
  std::string bytes = Saved(doc);
  HPDF_Free(doc);
  return bytes;
}

TEST(PageContent, SavesTheBytesLibHaruWouldHaveSaved) {
  // An empty page, one line, about one 4 KB block, many blocks; libHaru's deflate reads
  // 4 KB at a time and the uncompressed copy reads to the end.
  const std::vector<int> pages{0, 1, 95, 104, 1200, 3};
  for (bool compress : {true, false}) {
    SCOPED_TRACE(compress ? "compressed" : "uncompressed");
    const std::string expected = Print(pages, compress, false);
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(Print(pages, compress, true), expected);
  }
}

// Two runs of 50 lines on one page: held compactly with a finish (a trim, or a deflate) between
// them and before, or held only after the first run (which must leave libHaru's stream in
// place), or not at all.
std::string PrintInTwoRuns(bool compress, bool holdFirst, bool holdLate) {
  HPDF_Doc doc = HPDF_New(nullptr, nullptr);
  if (compress) HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
  HPDF_Page page = HPDF_AddPage(doc);
  if (holdFirst) HoldContentCompactly(page);
  Draw(doc, page, 50);
  FinishContent(page);
  if (holdLate) HoldContentCompactly(page);
  Draw(doc, page, 50);
  FinishContent(page);
  std::string bytes = Saved(doc);
  HPDF_Free(doc);
  return bytes;
}

TEST(PageContent, WritesAfterAFinishOrAfterContentKeepEveryByte) {
  for (bool compress : {true, false}) {
    SCOPED_TRACE(compress ? "compressed" : "uncompressed");
    const std::string expected = PrintInTwoRuns(compress, false, false);
    EXPECT_EQ(PrintInTwoRuns(compress, true, false), expected);
    EXPECT_EQ(PrintInTwoRuns(compress, false, true), expected);
  }
}

}  // namespace
