#include "boundary/pdf_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "boundary/generation_error.h"

namespace w2forms {
namespace {

std::u16string Guard(const HaruErrorState& haru, void (*thrower)(), int32_t& status) {
  w2_char16 buf[200] = {};
  const MessageBuffer msg(buf, 200);
  status = GuardGeneration(msg, haru, [&]() -> int32_t {
    thrower();
    return 0;
  });
  return buf;
}

TEST(GuardGeneration, StandardExceptionsGiveTheirOwnText) {
  int32_t status;
  EXPECT_EQ(Guard({}, [] { throw GenerationError("There are no W-2 records to print."); }, status),
            u"There are no W-2 records to print.");
  EXPECT_EQ(status, 21);
  EXPECT_EQ(Guard({}, [] { throw std::bad_alloc(); }, status), u"std::bad_alloc");
  EXPECT_EQ(status, 21);
}

TEST(GuardGeneration, AnythingElseGivesLibHarusLastError) {
  int32_t status;
  EXPECT_EQ(Guard({}, [] { throw 42; }, status),
            u"LibHaru PDF generation failed (error 0x0, detail 0x0).");
  EXPECT_EQ(status, 22);
  EXPECT_EQ(Guard({0x1025, 0xABCDEF01}, [] { throw "text"; }, status),
            u"LibHaru PDF generation failed (error 0x1025, detail 0xabcdef01).");
  EXPECT_EQ(status, 22);
}

TEST(Hex, LowerCaseWithoutLeadingZeros) {
  EXPECT_EQ(Hex(0), u"0");
  EXPECT_EQ(Hex(4133), u"1025");
  EXPECT_EQ(Hex(0xFFFFFFFF), u"ffffffff");
}

}  // namespace
}  // namespace w2forms
