// HostFloatingPoint: inside an export every exception is masked and rounding is to nearest;
// the host gets back its own environment, its own flags and none of the call's.
#include "boundary/host_floating_point.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "boundary/guard.h"
#include "formats/biff/biff_builders.h"
#include "support/test_support.h"
#include "w2forms.h"

namespace {

using w2forms::HostFloatingPoint;

// Division by zero raised by the arithmetic itself, neither folded away by the compiler nor,
// where the caller drops the result, left out of an optimised build.
double Quotient(double a, double b) {
  volatile double x = a, y = b;
  volatile double quotient = x / y;
  return quotient;
}

TEST(HostFloatingPoint, TheCallsFlagsGoAndTheHostsStay) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_UPWARD);
  Quotient(1, 3);  // the host's own inexact result
  ASSERT_TRUE(std::fetestexcept(FE_INEXACT));
  {
    const HostFloatingPoint scope;
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_FALSE(std::fetestexcept(FE_ALL_EXCEPT));
    Quotient(1, 0);
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
  }
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  EXPECT_TRUE(std::fetestexcept(FE_INEXACT));
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// The guard every spreadsheet export runs through keeps the environment, also when the body
// leaves by an exception.
TEST(HostFloatingPoint, TheGuardGivesItBackWhenTheBodyThrows) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_DOWNWARD);
  w2_char16 buf[80] = {};
  const int result = w2forms::Guarded(w2forms::MessageBuffer(buf, 80), -1, []() -> int {
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    Quotient(1, 0);
    throw std::bad_alloc();
  });
  const int round = std::fegetround();
  const bool divided = std::fetestexcept(FE_DIVBYZERO);
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(round, FE_DOWNWARD);
  EXPECT_FALSE(divided);
}

#if defined(__x86_64__) || defined(__i386__)
struct Words {
  uint16_t x87;
  uint32_t mxcsr;
};
Words Now() {
  Words w;
  asm volatile("fnstcw %0" : "=m"(w.x87));
  asm volatile("stmxcsr %0" : "=m"(w.mxcsr));
  return w;
}
void Set(uint16_t x87, uint32_t mxcsr) {
  asm volatile("fnclex\n\tfldcw %0" : : "m"(x87) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

// A Delphi host's words: x87 invalid operation, division by zero and overflow unmasked
// ($1332, also 53-bit precision), and the same three unmasked in SSE ($1900); inside, the
// library's: all masked, a 64-bit significand, round to nearest.
TEST(HostFloatingPoint, TheControlWordsInsideAndAfter) {
  Set(0x1332, 0x1900);
  const Words host = Now();  // bit 6 of the x87 word reads as set
  Words inside{}, after{};
  {
    const HostFloatingPoint scope;
    inside = Now();
    Quotient(0, 0);  // would trap under the host's words
  }
  after = Now();
  Set(0x037F, 0x1F80);
  EXPECT_EQ(inside.x87, 0x037F);
  EXPECT_EQ(inside.mxcsr & ~0x3Fu, 0x1F80u);
  EXPECT_EQ(after.x87, host.x87);
  EXPECT_EQ(after.mxcsr, host.mxcsr);
}

// Through the export, on a workbook whose cells hold a signalling NaN (NUMBER and RK) and
// the largest double, under the Delphi host's words: a trap would end the test program.
TEST(HostFloatingPoint, AnImportUnderTrappingWordsReturnsItsResult) {
  using namespace w2test::biff;
  Bytes snan = CellHead(1, 19);
  for (const uint8_t b : {0, 0, 0, 0, 0, 0, 0xF4, 0x7F}) snan.push_back(b);
  // A first name (field 10) in each row, so that a row whose box 1 is empty is no blank row.
  const auto name = [](uint16_t row) {
    Bytes b = CellHead(row, 10);
    const Bytes text = XlString(u"Ann", false);
    b.insert(b.end(), text.begin(), text.end());
    return Rec{0x0204, b};
  };
  const Bytes book = XlsFile(WorkbookStream(
      {}, {{u"Employees",
            {RkRec(0, 19, 0x3FF00000), name(1), {0x0203, snan}, name(2), RkRec(2, 19, 0x7FF40000),
             name(3), NumberRec(3, 19, 1.7976931348623157e308)}}}));
  const w2test::TempDir dir;
  w2test::WriteFile(dir / "nan.xls", std::string(book.begin(), book.end()));
  const std::u16string path = w2test::U16((dir / "nan.xls").string());
  const std::u16string out = w2test::U16((dir / "nan.w2p").string());
  int32_t records = 0, blanks = 0;
  w2_char16 msg[200] = {};
  Set(0x1332, 0x1900);
  const Words host = Now();
  const int32_t result =
      W2ExcelImportToPackedFile(path.c_str(), 0, out.c_str(), &records, &blanks, msg, 200);
  const Words after = Now();
  Set(0x037F, 0x1F80);
  ASSERT_EQ(result, 1) << w2test::Utf8(msg);
  EXPECT_EQ(after.x87, host.x87);
  EXPECT_EQ(after.mxcsr, host.mxcsr);
  EXPECT_EQ(records, 3);
  // Box 1 (field 19) of each record: empty for the two NaNs, the largest double's digits.
  std::vector<std::string> box1(1);
  int field = 0;
  for (const char c : w2test::ReadFile(dir / "nan.w2p")) {
    if (c == '\x1E') {
      field = 0;
      box1.emplace_back();
    } else if (c == '\x1F') {
      ++field;
    } else if (field == 19) {
      box1.back() += c;
    }
  }
  ASSERT_EQ(box1.size(), 3u);
  EXPECT_EQ(box1[0], "");
  EXPECT_EQ(box1[1], "");
  EXPECT_EQ(box1[2].substr(0, 17), "17976931348623157");
  EXPECT_EQ(box1[2].size(), 309u + 3);  // 309 digits and ".00"
}
#endif

}  // namespace
