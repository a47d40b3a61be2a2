// Every export called as payroll hosts call it: with their own floating-point environment,
// Delphi's x87 control word ($1332: invalid operation, division by zero and overflow
// unmasked, so a trap leaves the call as an exception), or the x87 precision lowered to 53
// or 24 bits. Each call must return its result with no exception, the same result under
// every mode, and the host must find its control words as it left them and no flag raised.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "import/employees_records.h"
#include "support/test_support.h"
#include "windows/non_finite_books.h"
#include "windows/w2forms_dll.h"
#include "windows/windows_support.h"

namespace {

using w2win::Dll;
using w2win::Message;
using w2win::TempFolder;

struct HostMode {
  const char* name;
  uint16_t x87;
  uint32_t mxcsr;
};
// Delphi also unmasks SSE's invalid operation, division by zero and overflow ($1900).
const HostMode Modes[] = {{"Delphi $1332", 0x1332, 0x1900},
                          {"all masked $137F", 0x137F, 0x1F80},
                          {"53-bit precision $027F", 0x027F, 0x1F80},
                          {"24-bit precision $007F", 0x007F, 0x1F80}};

struct Words {
  uint16_t x87Control, x87Status;
  uint32_t mxcsr;
};
Words Now() {
  Words w;
  asm volatile("fnstcw %0" : "=m"(w.x87Control));
  asm volatile("fnstsw %0" : "=m"(w.x87Status));
  asm volatile("stmxcsr %0" : "=m"(w.mxcsr));
  return w;
}
void Set(uint16_t x87, uint32_t mxcsr) {
  asm volatile("fnclex\n\tfldcw %0" : : "m"(x87) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

// Runs call under the host's mode and gives back the test program's own environment before
// anything else runs; the words seen right after the call are checked there.
template <class Call>
auto UnderMode(const HostMode& mode, Call&& call) {
  Set(mode.x87, mode.mxcsr);
  const Words before = Now();  // the x87 word's reserved bit 6 reads as set
  const auto result = call();
  const Words after = Now();
  Set(0x037F, 0x1F80);
  EXPECT_EQ(after.x87Control, before.x87Control);
  EXPECT_EQ(after.x87Status & 0x3F, 0) << "x87 exception flags left raised";
  EXPECT_EQ(after.mxcsr, before.mxcsr) << "SSE control word or flags changed";
  EXPECT_EQ(before.mxcsr, mode.mxcsr);
  EXPECT_EQ(before.x87Control | 0x40, mode.x87 | 0x40);
  return result;
}

std::vector<std::vector<std::string>> Records(const std::string& packed) {
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  for (const char c : packed) {
    if (c == '\x1E') {
      records.emplace_back(1);
    } else if (c == '\x1F') {
      records.back().emplace_back();
    } else {
      records.back().back() += c;
    }
  }
  return records;
}

class HostFloatingPoint : public testing::TestWithParam<HostMode> {
 protected:
  // The DLL is loaded first, under the test program's own environment: what its loading
  // does is no export's business.
  void SetUp() override { ASSERT_NE(Dll().haruVersion, nullptr); }
  TempFolder dir;
  Message msg;
  int32_t records = -5, blanks = -5;
  int32_t Import(const std::wstring& book, const std::wstring& out) {
    return UnderMode(GetParam(), [&] {
      return Dll().importToPackedFile(book.c_str(), 0, out.c_str(), &records, &blanks,
                                      msg.chars, Message::Chars);
    });
  }
};

INSTANTIATE_TEST_SUITE_P(Modes, HostFloatingPoint, testing::ValuesIn(Modes),
                         [](const auto& p) {
                           std::string name;
                           for (const char c : std::string(p.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

TEST_P(HostFloatingPoint, EveryExportAnswersAsUnderTheDefaultMode) {
  const HostMode mode = GetParam();
  EXPECT_STREQ(UnderMode(mode, [] { return Dll().haruVersion(); }), L"Corvantil 1.20");
  for (const char* ext : {".xls", ".xlsx"}) {
    SCOPED_TRACE(ext);
    const std::wstring book =
        w2win::SourceFile(std::string("tests/data/import/w2_import") + ext).wstring();
    EXPECT_EQ(UnderMode(mode, [&] { return Dll().sheetCount(book.c_str(), msg.chars, Message::Chars); }), 3);
    wchar_t name[32] = {};
    EXPECT_EQ(UnderMode(mode, [&] {
                return Dll().sheetName(book.c_str(), 0, name, 32, msg.chars, Message::Chars);
              }), 1);
    EXPECT_STREQ(name, L"Employees");
    const std::wstring out = (dir / L"import.w2p").wstring();
    EXPECT_EQ(Import(book, out), 1);
    EXPECT_EQ(w2test::ReadFile(out), w2test::EmployeesFile());
    // Its headings are not the column reference's: the check's one error.
    const std::wstring problems = (dir / L"problems.tsv").wstring();
    int32_t errors = -1, warnings = -1;
    EXPECT_EQ(UnderMode(mode, [&] {
                return Dll().checkWorksheet(book.c_str(), 0, problems.c_str(), &errors, &warnings,
                                            msg.chars, Message::Chars);
              }), 1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(w2test::ReadFile(problems).rfind("error\theading.not-reference\t1\tA\t", 0), 0u);
  }
  // Failures too: a refusal, and a workbook that does not exist.
  EXPECT_EQ(UnderMode(mode, [&] {
              return Dll().createPdf(nullptr, L"assets", L"\x1F", 0, msg.chars, Message::Chars);
            }), 10);
  EXPECT_EQ(UnderMode(mode, [&] {
              return Dll().sheetCount((dir / L"none.xls").c_str(), msg.chars, Message::Chars);
            }), -1);
  EXPECT_EQ(UnderMode(mode, [&] {
              return Dll().checkPackedRecords(L"", (dir / L"problems.tsv").c_str(), nullptr,
                                              nullptr, msg.chars, Message::Chars);
            }), 0);
  EXPECT_EQ(msg.text(), L"There are no W-2 records to check.");
}

// The check's arithmetic on amounts (box 4's rate) and its measures of text in the font
// (box 20's width) give the default mode's problems, on the worksheet and on the packed
// records it imports to.
TEST_P(HostFloatingPoint, TheSamplesChecksGiveTheDefaultModesProblems) {
  const std::wstring book = w2win::SourceFile("examples/employees.xls").wstring();
  const std::wstring packedPath = (dir / L"sample.w2p").wstring();
  ASSERT_EQ(Dll().importToPackedFile(book.c_str(), 0, packedPath.c_str(), nullptr, nullptr,
                                     msg.chars, Message::Chars), 1);
  const std::string packed = w2test::ReadFile(packedPath);
  std::wstring text(packed.size(), L'\0');
  text.resize(static_cast<size_t>(MultiByteToWideChar(
      CP_UTF8, 0, packed.data(), static_cast<int>(packed.size()), text.data(),
      static_cast<int>(text.size()))));
  struct Outcome {
    int32_t status = -1, errors = -1, warnings = -1;
    std::string problems;
  };
  const auto checkAt = [&](const HostMode& mode, bool sheet) {
    const std::wstring problems = (dir / L"problems.tsv").wstring();
    Outcome o;
    o.status = UnderMode(mode, [&] {
      return sheet ? Dll().checkWorksheet(book.c_str(), 0, problems.c_str(), &o.errors,
                                          &o.warnings, msg.chars, Message::Chars)
                   : Dll().checkPackedRecords(text.c_str(), problems.c_str(), &o.errors,
                                              &o.warnings, msg.chars, Message::Chars);
    });
    o.problems = w2test::ReadFile(problems);
    return o;
  };
  for (const bool sheet : {true, false}) {
    SCOPED_TRACE(sheet ? "worksheet" : "packed records");
    const Outcome expected = checkAt(Modes[1], sheet), got = checkAt(GetParam(), sheet);
    EXPECT_EQ(expected.status, 1);
    EXPECT_EQ(expected.errors, 0);
    EXPECT_EQ(expected.warnings, 10);
    EXPECT_NE(expected.problems.find("\tbox4.rate\t"), std::string::npos);
    EXPECT_NE(expected.problems.find("\ttext.too-long\t"), std::string::npos);
    EXPECT_EQ(got.status, expected.status);
    EXPECT_EQ(got.errors, expected.errors);
    EXPECT_EQ(got.warnings, expected.warnings);
    EXPECT_EQ(got.problems, expected.problems);
  }
}

// libHaru measures and places text in floating point: the pages must be the same bytes
// whatever the host's precision.
TEST_P(HostFloatingPoint, PdfPagesAreTheDefaultModesBytes) {
  w2test::WriteTestAssets(dir.path());
  const std::string packed = w2test::EmployeesFile();
  std::wstring text(packed.size(), L'\0');
  text.resize(static_cast<size_t>(MultiByteToWideChar(
      CP_UTF8, 0, packed.data(), static_cast<int>(packed.size()), text.data(),
      static_cast<int>(text.size()))));
  const auto pdfAt = [&](const HostMode& mode, const wchar_t* file) {
    const std::wstring pdf = (dir / file).wstring();
    EXPECT_EQ(UnderMode(mode, [&] {
                return Dll().createPdf(pdf.c_str(), dir.path().c_str(), text.c_str(), 1,
                                       msg.chars, Message::Chars);
              }), 0) << w2win::Utf8(msg.text());
    std::string contents;
    for (const auto& s : w2win::PdfStreams(w2test::ReadFile(pdf))) contents += s.data;
    return contents;
  };
  const std::string expected = pdfAt(Modes[1], L"default.pdf");
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(pdfAt(GetParam(), L"mode.pdf"), expected);
}

// The import's own rule for each cell's bits, whatever the host's mode: NaNs and infinities
// give an empty box 1, the largest doubles and denormals their exact two-decimal form.
TEST_P(HostFloatingPoint, NonFiniteAndExtremeCellsGiveTheirTexts) {
  for (const w2win::NonFiniteBook& book : w2win::WriteNonFiniteBooks(dir.path())) {
    SCOPED_TRACE(w2win::Utf8(book.file));
    const std::wstring out = (dir / L"cells.w2p").wstring();
    ASSERT_EQ(Import((dir / book.file).wstring(), out), 1) << w2win::Utf8(msg.text());
    EXPECT_EQ(records, static_cast<int32_t>(book.box1.size()));
    const auto got = Records(w2test::ReadFile(out));
    ASSERT_EQ(got.size(), book.box1.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(book.names[i]);
      ASSERT_EQ(got[i].size(), 60u);
      EXPECT_EQ(got[i][10], book.names[i]);
      EXPECT_EQ(got[i][19], book.box1[i]);
    }
  }
}

// The sample's identifiers and amounts are the same under every mode (under 24 bits the
// x87 made its SSN 900120002 into 900120000).
TEST_P(HostFloatingPoint, TheSampleGivesTheDefaultModesFile) {
  const std::wstring book = w2win::SourceFile("examples/employees.xls").wstring();
  const std::wstring expected = (dir / L"default.w2p").wstring(), got = (dir / L"mode.w2p").wstring();
  {
    const HostMode mode = Modes[1];
    Set(mode.x87, mode.mxcsr);
    ASSERT_EQ(Dll().importToPackedFile(book.c_str(), 0, expected.c_str(), nullptr, nullptr,
                                       msg.chars, Message::Chars), 1);
    Set(0x037F, 0x1F80);
  }
  ASSERT_EQ(Import(book, got), 1);
  const std::string packed = w2test::ReadFile(got);
  EXPECT_EQ(packed, w2test::ReadFile(expected));
  EXPECT_NE(packed.find("\x1F" "900120002\x1F"), std::string::npos);
}

}  // namespace
