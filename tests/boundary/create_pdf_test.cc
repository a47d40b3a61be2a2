// W2CreatePdf's status and message contract, through the exported function.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/test_support.h"
#include "w2forms.h"

namespace {

using w2test::U16;

// Calls W2CreatePdf with missing, broken, oversized and good input, and checks the status, the
// message and often the file on disk. CreatePdf wraps the call and returns both results as a Call,
// while the fixture gives each test fresh asset and output folders. The expected statuses tell the
// stages apart: 10 to 12 for a missing argument, 21 for a failure while generating, 20 for a
// failed save and 0 for success.
struct Call {
  int32_t status;
  std::u16string message;
};

Call CreatePdf(const char16_t* out, const char16_t* assets, const char16_t* records,
               int32_t capacity = 256) {
  w2_char16 buf[256];
  // The filler shows whether the call wrote anything: an untouched buffer reads as a row of # and
  // cannot pass for an empty message. The 0 at the end keeps that read inside the array. A
  // capacity passed in must not exceed these 256 characters.
  std::fill(std::begin(buf), std::end(buf), u'#');
  buf[255] = 0;
  const int32_t status = W2CreatePdf(out, assets, records, 0, buf, capacity);
  return {status, buf};
}

class CreatePdfTest : public testing::Test {
 protected:
  // Written anew for each test, so one that deletes or spoils a background leaves the others
  // alone.
  void SetUp() override { w2test::WriteTestAssets(assets_.path()); }
  std::u16string Out(const std::string& name = "w2.pdf") { return U16((out_ / name).string()); }
  std::u16string Assets() { return U16(assets_.path().string()); }

  w2test::TempDir assets_, out_;
};

// Only the first two fields are given, and no record separator is needed after a last record.
const std::u16string OneRecord = u"1\x1F" u"123-45-6789";

TEST_F(CreatePdfTest, RefusalsBeforeAnythingIsAcquired) {
  // The table below keeps pointers into these strings, so they must outlive it; a temporary's
  // c_str() would dangle.
  const std::u16string out = Out(), assets = Assets();
  const struct {
    const char* name;
    const char16_t *out, *assets, *records;
    int32_t status;
    std::u16string message;
  } cases[] = {
      {"no output path", nullptr, assets.c_str(), OneRecord.c_str(), 10, u"No PDF output path was supplied."},
      {"empty output path", u"", assets.c_str(), OneRecord.c_str(), 10, u"No PDF output path was supplied."},
      {"output checked before folder", nullptr, nullptr, nullptr, 10, u"No PDF output path was supplied."},
      {"no asset folder", out.c_str(), nullptr, OneRecord.c_str(), 11,
       u"The LibHaru W-2 asset folder was not supplied."},
      {"empty asset folder", out.c_str(), u"", OneRecord.c_str(), 11,
       u"The LibHaru W-2 asset folder was not supplied."},
      {"no records", out.c_str(), assets.c_str(), nullptr, 12, u"There are no W-2 records to print."},
      {"empty records", out.c_str(), assets.c_str(), u"", 12, u"There are no W-2 records to print."},
  };
  // Null and empty arguments must give the same answer. The row with all three missing still
  // expects 10, which fixes the order of the checks: output path, asset folder, records.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Call r = CreatePdf(c.out, c.assets, c.records);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.message, c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(out_.path() / "w2.pdf"));
}

TEST_F(CreatePdfTest, GenerationFailures) {
  const std::u16string out = Out(), assets = Assets();
  // The text is not empty, so it passes the check that gives 12; that it holds no record shows
  // only later, hence 21 with the same message.
  const Call separatorsOnly = CreatePdf(out.c_str(), assets.c_str(), u"\x1E\x1E\x1E");
  EXPECT_EQ(separatorsOnly.status, 21);
  EXPECT_EQ(separatorsOnly.message, u"There are no W-2 records to print.");

  // A high surrogate with no low one after it is not valid UTF-16, so the path has no UTF-8 form.
  const std::u16string badPath = out + u"\xD800.pdf";  // has no name on the file system
  const Call unconvertible = CreatePdf(badPath.c_str(), assets.c_str(), OneRecord.c_str());
  EXPECT_EQ(unconvertible.status, 21);
  EXPECT_EQ(unconvertible.message, u"The PDF output path could not be converted for LibHaru.");

  const std::u16string missingFolder = Out("no-such-folder/w2.pdf");
  const Call unsaved = CreatePdf(missingFolder.c_str(), assets.c_str(), OneRecord.c_str());
  EXPECT_EQ(unsaved.status, 20);
  EXPECT_EQ(unsaved.message,  // file open error, and why
            u"LibHaru could not save the PDF (status 0x1017). The folder does not exist.");
}

TEST_F(CreatePdfTest, BackgroundFailuresComeBeforeRecords) {
  const std::u16string out = Out(), assets = Assets();
  // The separators-only text would fail by itself with the message about no records. Getting the
  // background message instead proves that the images are loaded first.
  std::filesystem::remove(assets_.path() / "W2-CopyC.bmp");
  const Call missing = CreatePdf(out.c_str(), assets.c_str(), u"\x1E\x1E");
  EXPECT_EQ(missing.status, 21);
  EXPECT_EQ(missing.message, u"One or more W-2 background images could not be loaded.");

  // An empty file, a header cut off after six bytes, and a bitmap with a zero dimension. The
  // length 6 is spelled out because the literal holds zero bytes, at which a plain conversion
  // would stop.
  for (const std::string& bytes : {std::string(), std::string("BM\x10\0\0\0", 6),
                                   w2test::MakeBmp24(0, 5, [](int, int) { return 0u; })}) {
    w2test::WriteFile(assets_.path() / "W2-CopyC.bmp", bytes);
    const Call corrupt = CreatePdf(out.c_str(), assets.c_str(), OneRecord.c_str());
    EXPECT_EQ(corrupt.status, 21);
    EXPECT_EQ(corrupt.message, u"One or more W-2 background images could not be loaded.");
  }
  EXPECT_FALSE(std::filesystem::exists(out_.path() / "w2.pdf"));
}

TEST_F(CreatePdfTest, SuccessEmptiesTheBuffer) {
  const std::u16string out = Out(), assets = Assets();
  const Call ok = CreatePdf(out.c_str(), assets.c_str(), OneRecord.c_str());
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.message, u"");
  // One record makes two pages: the copies and the instructions behind them.
  EXPECT_EQ(w2test::PdfFile(out_.path() / "w2.pdf").pageCount(), 2);
}

// A printer's "fit to page" would shrink the copies across the sheet's perforations, and a
// short-edge flip would print each instructions page upside down behind its copies.
TEST_F(CreatePdfTest, TheCatalogAsksForActualSizeAndLongEdgeDuplex) {
  const std::u16string out = Out(), assets = Assets();
  // ASSERT rather than EXPECT, since the lines below read the file this call writes.
  ASSERT_EQ(CreatePdf(out.c_str(), assets.c_str(), OneRecord.c_str()).status, 0);
  EXPECT_EQ(w2test::ReadFile(out_.path() / "w2.pdf").substr(0, 8), "%PDF-1.7");  // /Duplex's
  const auto preferences = w2test::PdfFile(out_.path() / "w2.pdf").viewerPreferences();
  // The whole map is compared, so an additional preference fails the test as well as a missing
  // one.
  EXPECT_EQ(preferences, (std::map<std::string, std::string>{
                             {"/PrintScaling", "/None"}, {"/Duplex", "/DuplexFlipLongEdge"}}));
}

TEST_F(CreatePdfTest, AssetFolderWithTrailingSlash) {
  const std::u16string out = Out(), assets = Assets() + u"/";
  EXPECT_EQ(CreatePdf(out.c_str(), assets.c_str(), OneRecord.c_str()).status, 0);
}

TEST_F(CreatePdfTest, MessageBufferRules) {
  const std::u16string out = Out();
  // The capacity counts the closing 0: 9 leaves room for eight characters, "No PDF o", and 1 for
  // none.
  EXPECT_EQ(CreatePdf(nullptr, nullptr, nullptr, 9).message, u"No PDF o");
  EXPECT_EQ(CreatePdf(nullptr, nullptr, nullptr, 1).message, u"");
  // With no usable capacity the buffer must stay as it was, and the status must still come back.
  for (int32_t capacity : {0, -5}) {
    w2_char16 buf[4] = {u'o', u'l', u'd', 0};
    EXPECT_EQ(W2CreatePdf(nullptr, nullptr, nullptr, 0, buf, capacity), 10);
    EXPECT_EQ(std::u16string(buf), u"old");
  }
  EXPECT_EQ(W2CreatePdf(nullptr, nullptr, nullptr, 0, nullptr, 100), 10);
}

TEST_F(CreatePdfTest, HostileInputNeverCrashes) {
  const std::u16string out = Out(), assets = Assets();
  // Megabytes of records text, a 100,000-character field, lone surrogates in the fields.
  std::u16string many;
  // Each record is 503 characters, so 2,000 of them make about a million, or two megabytes in
  // UTF-16.
  for (int i = 0; i < 2000; ++i) many += u"x\x1F" + std::u16string(500, u'9') + u"\x1E";
  EXPECT_EQ(CreatePdf(out.c_str(), assets.c_str(), many.c_str()).status, 0);
  // 100,000 characters in a drawn-as-is field (SSN), a fitted one (last name) and an amount.
  std::u16string longField;
  // The separator goes before every field but the first, so i is the field's index in the record.
  for (int i = 0; i < 60; ++i) {
    if (i) longField += u'\x1F';
    if (i == 1 || i == 12 || i == 19) longField += std::u16string(100000, u'A');
    // The first two units form a valid surrogate pair; the third is a low surrogate standing
    // alone.
    if (i == 2) longField += u"\xD800\xDFFF\xDC00";
  }
  const Call r = CreatePdf(out.c_str(), assets.c_str(), longField.c_str());
  EXPECT_EQ(r.status, 0) << w2test::Utf8(r.message);
}

// Compared whole, so a new version number has to be changed here too.
TEST(Version, Banner) { EXPECT_EQ(std::u16string(W2HaruVersion()), u"Corvantil 1.20"); }

}  // namespace
