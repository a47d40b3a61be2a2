// The PDF and the packed file replace what was at their path whole or not at all: a write,
// flush, close or replace that fails leaves the old file exactly as it was and no new file
// beside it, and the message says why in a second sentence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/lsan_interface.h>) && (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_LEAK__))
#include <sanitizer/lsan_interface.h>
#define W2TEST_LEAK_CHECK 1
#endif
#endif

#include "support/file_faults.h"
#include "support/test_support.h"
#include "w2forms.h"

namespace {

namespace fs = std::filesystem;
using w2test::FileCall;
using w2test::FileFault;
using w2test::U16;

constexpr char OldContent[] = "the file that was there before";
std::u16string Records(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += (i ? u"\x1E" : u"") + std::u16string(u"1\x1F") + u"123-45-6789";
  return text;
}
// Enough records for a PDF of several 64 KB writes.
constexpr int PrintedRecords = 240;
constexpr char NoData[] =
    "No W-2 data rows were found. The first row should contain column headings and W-2 data "
    "should begin on the second row.";

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Fault {
  const char* name;
  FileCall call;
  int nth;
  int error;
  const char* reason;  // the second sentence
  bool pdfOnly;        // the test's packed file is written in one piece
};
const Fault Faults[] = {
    {"first write, disk full", FileCall::Write, 1, ENOSPC, "The disk is full.", false},
    {"third write, disk full", FileCall::Write, 3, ENOSPC, "The disk is full.", true},
    {"flush to disk", FileCall::Fsync, 1, EIO, "The disk reported an input/output error.", false},
    {"close", FileCall::Close, 1, EIO, "The disk reported an input/output error.", false},
    {"replace", FileCall::Rename, 1, EACCES, "Permission to write there was denied.", false},
};

class OutputReplace : public testing::Test {
 protected:
  void SetUp() override {
    w2test::WriteTestAssets(assets_.path());
    w2test::WriteFile(out_ / "w2.pdf", OldContent);
    w2test::WriteFile(out_ / "import.w2p", OldContent);
  }
  int32_t Pdf(const fs::path& path, std::string& message) {
    const std::u16string out = U16(path.string()), assets = U16(assets_.path().string());
    w2_char16 msg[400];
    const std::u16string records = Records(PrintedRecords);
    const int32_t status = W2CreatePdf(out.c_str(), assets.c_str(), records.c_str(), 0, msg, 400);
    message = w2test::Utf8(msg);
    return status;
  }
  int32_t Import(int sheet, const fs::path& path, int32_t& records, std::string& message) {
    const std::u16string book = U16(w2test::TestData("import/w2_import.xlsx").string());
    const std::u16string out = U16(path.string());
    w2_char16 msg[400] = {0};
    int32_t blanks = -1;
    records = -1;
    const int32_t result = W2ExcelImportToPackedFile(book.c_str(), sheet, out.c_str(), &records, &blanks, msg, 400);
    message = w2test::Utf8(msg);
    return result;
  }

  w2test::TempDir assets_, out_;
};

TEST_F(OutputReplace, AFailedPdfSaveLeavesTheOldFileAndNothingElse) {
  for (const auto& f : Faults) {
    SCOPED_TRACE(f.name);
    w2test::WriteFile(out_ / "w2.pdf", OldContent);
    std::string message;
    int32_t status;
    {
      FileFault fault(f.call, f.nth, f.error);
      status = Pdf(out_ / "w2.pdf", message);
      EXPECT_TRUE(fault.fired());
    }
    EXPECT_EQ(status, W2_PDF_SAVE_FAILED);
    EXPECT_EQ(message, std::string("LibHaru could not save the PDF (status 0x1016). ") + f.reason);
    EXPECT_TRUE(w2test::ReadFile(out_ / "w2.pdf") == OldContent);
    EXPECT_EQ(Names(out_.path()), (std::vector<std::string>{"import.w2p", "w2.pdf"}));
  }
}

TEST_F(OutputReplace, AFailedImportLeavesTheOldFileAndNothingElse) {
  for (const auto& f : Faults) {
    if (f.pdfOnly) continue;
    SCOPED_TRACE(f.name);
    w2test::WriteFile(out_ / "import.w2p", OldContent);
    std::string message;
    int32_t records, result;
    {
      FileFault fault(f.call, f.nth, f.error);
      result = Import(0, out_ / "import.w2p", records, message);
      EXPECT_TRUE(fault.fired());
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(records, 0);
    EXPECT_EQ(message, std::string("The temporary Excel import file could not be written. ") + f.reason);
    EXPECT_TRUE(w2test::ReadFile(out_ / "import.w2p") == OldContent);
    EXPECT_EQ(Names(out_.path()), (std::vector<std::string>{"import.w2p", "w2.pdf"}));
  }
}

TEST_F(OutputReplace, ASaveThatCannotStartSaysWhy) {
  std::string message;
  EXPECT_EQ(Pdf(out_ / "no-such-folder" / "w2.pdf", message), W2_PDF_SAVE_FAILED);
  EXPECT_EQ(message, "LibHaru could not save the PDF (status 0x1017). The folder does not exist.");

  fs::create_directory(out_ / "a-folder");
  EXPECT_EQ(Pdf(out_ / "a-folder", message), W2_PDF_SAVE_FAILED);
  EXPECT_EQ(message, "LibHaru could not save the PDF (status 0x1017). The path names a folder.");
  EXPECT_TRUE(fs::is_directory(out_ / "a-folder"));

  int32_t records;
  EXPECT_EQ(Import(0, out_ / "no-such-folder" / "import.w2p", records, message), 0);
  EXPECT_EQ(message, "The temporary Excel import file could not be created. The folder does not exist.");
  EXPECT_EQ(Names(out_.path()), (std::vector<std::string>{"a-folder", "import.w2p", "w2.pdf"}));
}

TEST_F(OutputReplace, SuccessReplacesTheOldFileWhole) {
  std::string message;
  ASSERT_EQ(Pdf(out_ / "w2.pdf", message), W2_PDF_OK) << message;
  EXPECT_EQ(w2test::PdfFile(out_ / "w2.pdf").pageCount(), 2 * PrintedRecords);

  int32_t records;
  ASSERT_EQ(Import(0, out_ / "import.w2p", records, message), 1) << message;
  EXPECT_GT(records, 0);
  EXPECT_FALSE(w2test::ReadFile(out_ / "import.w2p") == OldContent);

  // A sheet without data rows still leaves an empty file at the path.
  EXPECT_EQ(Import(1, out_ / "import.w2p", records, message), 0);
  EXPECT_EQ(message, NoData);
  EXPECT_EQ(records, 0);
  EXPECT_EQ(w2test::ReadFile(out_ / "import.w2p"), "");
  EXPECT_EQ(Names(out_.path()), (std::vector<std::string>{"import.w2p", "w2.pdf"}));
}

// A save that fails frees all the document held: 3,000 of them, each with its three
// backgrounds loaded and its pages drawn, leave nothing for LeakSanitizer to find (checked
// here, and again when the program ends; tests/lsan.supp suppresses nothing).
TEST_F(OutputReplace, ThreeThousandFailedSavesLeakNothing) {
  const std::u16string out = U16((out_ / "no-such-folder" / "w2.pdf").string());
  const std::u16string assets = U16(assets_.path().string());
  const std::u16string records = Records(1);
  for (int i = 0; i < 3000; ++i) {
    w2_char16 msg[200];
    ASSERT_EQ(W2CreatePdf(out.c_str(), assets.c_str(), records.c_str(), 0, msg, 200), W2_PDF_SAVE_FAILED);
  }
#if W2TEST_LEAK_CHECK
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

// What a call reads is never what it writes: the PDF over one of its backgrounds, or the
// packed file over its workbook, would destroy its own input halfway.
TEST_F(OutputReplace, AnOutputThatIsTheCallsOwnInputIsRefused) {
  const fs::path book = out_ / "book.xlsx";
  fs::copy_file(w2test::TestData("import/w2_import.xlsx"), book);
  const std::string bookBytes = w2test::ReadFile(book);
  const std::u16string bookPath = U16(book.string()), sameBook = U16((out_ / "." / "book.xlsx").string());
  w2_char16 msg[400] = {0};
  int32_t records = -1, blanks = -1;
  EXPECT_EQ(W2ExcelImportToPackedFile(bookPath.c_str(), 0, sameBook.c_str(), &records, &blanks, msg, 400), 0);
  EXPECT_EQ(w2test::Utf8(msg),
            "The temporary Excel import file could not be created. The path names a file that this "
            "call reads, which would be lost.");
  EXPECT_EQ(w2test::ReadFile(book), bookBytes);

  const fs::path background = assets_ / "W2-Copy2.bmp";
  const std::string bitmap = w2test::ReadFile(background);
  std::string message;
  EXPECT_EQ(Pdf(background, message), W2_PDF_SAVE_FAILED);
  EXPECT_EQ(message,
            "LibHaru could not save the PDF (status 0x1017). The path names a file that this call "
            "reads, which would be lost.");
  EXPECT_EQ(w2test::ReadFile(background), bitmap);
  EXPECT_EQ(Names(out_.path()), (std::vector<std::string>{"book.xlsx", "import.w2p", "w2.pdf"}));
  EXPECT_EQ(Names(assets_.path()), (std::vector<std::string>{"W2-Copy2.bmp", "W2-CopyB.bmp", "W2-CopyC.bmp"}));
}

}  // namespace
