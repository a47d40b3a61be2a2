// Calls on different threads share nothing of the library's own: each thread's PDF and
// packed file come out exactly as a call made alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "w2forms.h"

namespace {

using w2test::U16;

// Runs the PDF and import exports on several threads at once and compares their output byte for
// byte with that of a run made alone beforehand. The threads share the asset folder, the workbook
// and the records text, but each writes files named by its own id and stores results in its own
// vector slots. The main thread reads those slots only after joining.
constexpr int Threads = 4;

TEST(ConcurrentCalls, EachThreadGetsWhatACallAloneGets) {
  w2test::TempDir dir;
  w2test::WriteTestAssets(dir.path());
  const std::u16string assets = U16(dir.path().string());
  const std::u16string book = U16(w2test::TestData("import/w2_import.xlsx").string());
  // Two records, split at \x1E. The literals are broken after \x1F because a hex escape would
  // otherwise take in the digits that follow.
  const std::u16string records =
      u"\x1F" u"123-45-6789\x1F" u"12-3456789\x1F" u"Employer\x1E\x1F" u"987654321";

  const auto run = [&](int id, std::string& pdfBytes, std::string& packedBytes, int32_t& pdfStatus,
                       int32_t& importResult) {
    const std::u16string pdf = U16((dir / ("w2-" + std::to_string(id) + ".pdf")).string());
    const std::u16string packed = U16((dir / ("w2-" + std::to_string(id) + ".w2p")).string());
    w2_char16 msg[256];
    int32_t count = 0, blanks = 0;
    // Each round overwrites the last, so the files compared come from i = 4, with 0 as the fourth
    // argument.
    for (int i = 0; i < 5; ++i) {
      pdfStatus = W2CreatePdf(pdf.c_str(), assets.c_str(), records.c_str(), i % 2, msg, 256);
      importResult = W2ExcelImportToPackedFile(book.c_str(), 0, packed.c_str(), &count, &blanks, msg, 256);
    }
    pdfBytes = w2test::ReadFile(dir / ("w2-" + std::to_string(id) + ".pdf"));
    packedBytes = w2test::ReadFile(dir / ("w2-" + std::to_string(id) + ".w2p"));
  };

  std::string aloneP, alonePacked;
  int32_t aloneStatus, aloneImport;
  // Id 99 lies outside the threads' 0 to 3, so no file name is shared.
  run(99, aloneP, alonePacked, aloneStatus, aloneImport);
  ASSERT_EQ(aloneStatus, 0);
  ASSERT_EQ(aloneImport, 1);

  // Sized before any thread starts, so the references handed out never move.
  std::vector<std::string> pdfs(Threads), packeds(Threads);
  std::vector<int32_t> statuses(Threads), imports(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back(run, t, std::ref(pdfs[t]), std::ref(packeds[t]), std::ref(statuses[t]),
                         std::ref(imports[t]));
  }
  for (auto& t : threads) t.join();
  for (int t = 0; t < Threads; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(statuses[t], 0);
    EXPECT_EQ(imports[t], 1);
    EXPECT_EQ(packeds[t], alonePacked);
    EXPECT_EQ(pdfs[t], aloneP);
    // Two records at two pages each.
    EXPECT_EQ(w2test::PdfFile(dir / ("w2-" + std::to_string(t) + ".pdf")).pageCount(), 4);
  }
}

}  // namespace
