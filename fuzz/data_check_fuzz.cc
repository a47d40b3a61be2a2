// Any bytes through the two check exports, as the host calls them: a compound file or a zip
// as a workbook (every sheet index that matters), anything else as packed record text. The
// answer and the problems file must agree: 1 with a file of exactly errors + warnings lines,
// each of seven tab-separated fields, UTF-8, and never a run of nine digits (a full SSN); 0
// with a sentence and both counts 0.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "host_side.h"
#include "w2forms.h"

namespace {

using w2fuzz::Fail;

constexpr int SheetsTried = 3;

void CheckProblemsFile(const std::string& bytes, int32_t errors, int32_t warnings) {
  int32_t lines = 0, seenErrors = 0, tabs = 0, digits = 0;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    digits = c >= '0' && c <= '9' ? digits + 1 : 0;
    if (digits >= 9) Fail("a problem list shows no run of nine digits");
    if (c == '\t') ++tabs;
    if (c != '\n') continue;
    if (tabs != 6) Fail("a problem is seven fields");
    const std::string severity = bytes.substr(start, bytes.find('\t', start) - start);
    if (severity != "error" && severity != "warning") Fail("a problem is an error or a warning");
    seenErrors += severity == "error";
    ++lines;
    tabs = 0;
    start = i + 1;
  }
  if (start != bytes.size()) Fail("every line ends in a line feed");
  if (lines != errors + warnings || seenErrors != errors) Fail("the counts are the file's lines");
  if (!w2fuzz::IsUtf8(bytes)) Fail("the problems file is UTF-8");
}

void Answered(int32_t result, int32_t errors, int32_t warnings, const std::u16string& message,
              const std::filesystem::path& problems) {
  if (result != 0 && result != 1) Fail("a check answers 1 or 0");
  if (result == 0) {
    if (errors != 0 || warnings != 0) Fail("a failed check leaves both counts 0");
    if (message.empty() || message.back() != u'.') Fail("a failed check says why in a sentence", message);
    return;
  }
  if (!message.empty()) Fail("a check that ran writes no message", message);
  if (!std::filesystem::exists(problems)) Fail("a check that ran leaves its file");
  CheckProblemsFile(w2fuzz::ReadAll(problems), errors, warnings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace w2fuzz;
  const bool compound = size >= 4 && data[0] == 0xD0 && data[1] == 0xCF && data[2] == 0x11 && data[3] == 0xE0;
  const bool zip = size >= 4 && data[0] == 'P' && data[1] == 'K' && data[2] == 3 && data[3] == 4;
  const std::filesystem::path problems = ScratchDir() / "problems.tsv";
  const std::u16string problemsPath = HostPath(problems);
  w2_char16 msg[512];
  if (compound || zip) {
    const std::filesystem::path book = ScratchDir() / (compound ? "book.xls" : "book.xlsx");
    {
      std::ofstream out(book, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const std::u16string bookPath = HostPath(book);
    for (int32_t index = -1; index < SheetsTried; ++index) {
      std::error_code ec;
      std::filesystem::remove(problems, ec);
      int32_t errors = -7, warnings = -7;
      msg[0] = 0;
      const int32_t result =
          W2CheckWorksheet(bookPath.c_str(), index, problemsPath.c_str(), &errors, &warnings, msg, 512);
      Answered(result, errors, warnings, Message(msg), problems);
    }
    return 0;
  }
  std::error_code ec;
  std::filesystem::remove(problems, ec);
  const std::u16string text = LenientUtf16(data, size);
  int32_t errors = -7, warnings = -7;
  msg[0] = 0;
  const int32_t result = W2CheckPackedRecords(text.c_str(),
                                              problemsPath.c_str(), &errors, &warnings, msg, 512);
  Answered(result, errors, warnings, Message(msg), problems);
  return 0;
}
