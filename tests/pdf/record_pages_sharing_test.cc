// What the page pairs of one document share: the resource dictionary, and the instructions
// page's fixed part, drawn once and shown after every later page's own part.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pdf/asset_path.h"
#include "pdf/background_image.h"
#include "pdf/haru_page.h"
#include "pdf/instructions_page.h"
#include "pdf/page_content.h"
#include "pdf/record_pages.h"
#include "pdf/shared_resources.h"
#include "pdf/text_primitives.h"
#include "platform/imaging_session.h"

namespace w2forms::pdf {
namespace {

using w2test::ContentOp;
using w2test::TextRun;
using w2test::U16;

W2Record WithAddresses() {
  W2Record r{};
  r[field::employerName] = u"Northwind Traders";
  r[field::employerAddress1] = u"1 Harbour Road";
  r[field::employerAddress2] = u"Suite 4";
  r[field::employerCity] = u"Portland";
  r[field::employerState] = u"OR";
  r[field::employerZip] = u"97201";
  r[field::employeeFirstName] = u"Ada";
  r[field::employeeLastName] = u"Lovelace";
  r[field::employeeAddress1] = u"12 Elm Street";
  r[field::employeeAddress2] = u"Apartment 3";
  r[field::employeeCity] = u"Salem";
  r[field::employeeState] = u"OR";
  r[field::employeeZip] = u"97301";
  return r;
}

// Only the employee's second line: the record's part draws no regular text before it.
W2Record SecondLineOnly() {
  W2Record r{};
  r[field::employeeAddress2] = u"PO Box 9";
  return r;
}

// Every operator with its numbers and strings; the names, which are the document's, are
// compared through the fonts they stand for (textRuns).
std::vector<std::string> Operations(const std::vector<ContentOp>& ops) {
  std::vector<std::string> out;
  for (const ContentOp& op : ops) {
    std::string line = op.op;
    for (double n : op.numbers) line += " " + std::to_string(n);
    for (const std::string& s : op.strings) line += " (" + s + ")";
    out.push_back(line);
  }
  return out;
}

bool SameRuns(const std::vector<TextRun>& a, const std::vector<TextRun>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].font != b[i].font || a[i].size != b[i].size || a[i].x != b[i].x ||
        a[i].y != b[i].y || a[i].bytes != b[i].bytes) {
      return false;
    }
  }
  return true;
}

// A document that deflates its pages, with the three backgrounds from folder loaded.
HPDF_Doc NewDocument(const std::u16string& folder, BackgroundImages& images) {
  HPDF_Doc doc = HPDF_New(nullptr, nullptr);
  if (doc == nullptr) return nullptr;
  HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
  images = {LoadBackgroundImage(doc, JoinAssetPath(folder, CopyBFile)),
            LoadBackgroundImage(doc, JoinAssetPath(folder, CopyCFile)),
            LoadBackgroundImage(doc, JoinAssetPath(folder, Copy2File))};
  return doc;
}

TEST(SharedPageParts, EveryInstructionsPageDrawsWhatItWouldDrawAlone) {
  w2test::TempDir assets;
  w2test::WriteTestAssets(assets.path());
  platform::ImagingSession imaging;
  // A blank record first, so that the document's first instructions page names no regular
  // font in its own part; then both orders of the others.
  const std::vector<std::vector<W2Record>> documents = {
      {W2Record{}, WithAddresses(), SecondLineOnly(), W2Record{}},
      {WithAddresses(), W2Record{}, SecondLineOnly(), WithAddresses()},
  };
  for (const auto& records : documents) {
    w2test::TempDir out;
    BackgroundImages images{};
    HPDF_Doc doc = NewDocument(assets.path().u16string(), images);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(images.copyB && images.copyC && images.copy2);
    SharedPageParts shared;
    for (const W2Record& record : records) {
      ASSERT_TRUE(AddRecordPages(doc, record, images, shared, false));
    }
    const std::string path = (out / "shared.pdf").string();
    ASSERT_EQ(HPDF_SaveToFile(doc, path.c_str()), HPDF_OK);
    HPDF_Free(doc);
    const w2test::PdfFile pdf(path);
    ASSERT_EQ(pdf.pageCount(), static_cast<int>(2 * records.size()));

    const auto first = pdf.contentStreams(0);
    ASSERT_EQ(first.size(), 2u);
    for (size_t i = 0; i < records.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "record " << i);
      w2test::HaruDocument alone;
      DrawInstructionsPage(alone.doc(), alone.page(), records[i]);
      const w2test::PdfFile& reference = alone.Saved();
      EXPECT_EQ(Operations(pdf.ops(2 * i)), Operations(reference.ops(0)));
      EXPECT_TRUE(SameRuns(pdf.textRuns(2 * i), reference.textRuns(0)));

      // The page's own stream, then the one fixed part of the document, both deflated.
      const auto streams = pdf.contentStreams(2 * i);
      ASSERT_EQ(streams.size(), 2u);
      EXPECT_EQ(streams[1].objectId, first[1].objectId);
      if (i > 0) {
        EXPECT_NE(streams[0].objectId, first[0].objectId);
      }
      for (const auto& s : streams) EXPECT_EQ(s.filter, "/FlateDecode");
      EXPECT_EQ(pdf.contentStreams(2 * i + 1).size(), 1u);
    }
  }
}

// The fixed part of a document's first instructions page, drawn there, as held deflated.
std::optional<DeflatedContent> DrawnFixedPart(const W2Record& record) {
  HPDF_Doc doc = HPDF_New(nullptr, nullptr);
  if (doc == nullptr) return std::nullopt;
  HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
  SharedResources resources;
  HPDF_Page page = HPDF_AddPage(doc);
  std::optional<DeflatedContent> drawn;
  if (page != nullptr && resources.Use(page)) {
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_LEGAL, HPDF_PAGE_PORTRAIT);
    HoldContentCompactly(page);
    DrawInstructionsRecordPart(doc, page, record);
    CloseText(page);
    FinishContent(page);
    if (StartSharedContent(page) != nullptr) {
      DrawInstructionsFixedPart(doc, page);
      CloseText(page);
      FinishContent(page);
      drawn = CopyDeflatedContent(page);
    }
  }
  HPDF_Free(doc);
  return drawn;
}

// Later documents of the process take the fixed part kept from an earlier one instead of
// drawing it: the bytes must be those the drawing gives, whatever names the record's part
// gave the fonts first.
TEST(SharedPageParts, KeptFixedPartIsTheDrawnOneByteForByte) {
  w2test::TempDir assets;
  w2test::WriteTestAssets(assets.path());
  platform::ImagingSession imaging;
  const std::u16string folder = assets.path().u16string();
  for (const W2Record& record : {W2Record{}, WithAddresses(), SecondLineOnly()}) {
    const std::optional<DeflatedContent> drawn = DrawnFixedPart(record);
    ASSERT_TRUE(drawn.has_value());
    ASSERT_GT(drawn->plainSize, drawn->bytes.size());
    // The second document of the same record finds the first one's part kept.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(testing::Message() << "pass " << pass);
      BackgroundImages images{};
      HPDF_Doc doc = NewDocument(folder, images);
      ASSERT_NE(doc, nullptr);
      SharedPageParts shared;
      ASSERT_TRUE(AddRecordPages(doc, record, images, shared, false));
      const std::optional<DeflatedContent> put = CopyDeflatedContent(HPDF_GetPageByIndex(doc, 0));
      HPDF_Free(doc);
      ASSERT_TRUE(put.has_value());
      EXPECT_EQ(put->plainSize, drawn->plainSize);
      EXPECT_EQ(put->bytes, drawn->bytes);
    }
  }
}

}  // namespace
}  // namespace w2forms::pdf
