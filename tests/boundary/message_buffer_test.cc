#include "boundary/message_buffer.h"

#include <gtest/gtest.h>

namespace w2forms {
namespace {

TEST(WriteMessage, CutsToCapacityAndAlwaysTerminates) {
  const struct {
    int32_t capacity;
    std::u16string expected;
  } cases[] = {{1, u""}, {2, u"a"}, {4, u"abc"}, {5, u"abcd"}, {6, u"abcd"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    w2_char16 buf[8];
    std::fill(std::begin(buf), std::end(buf), u'#');
    WriteMessage(buf, c.capacity, u"abcd");
    EXPECT_EQ(std::u16string(buf), c.expected);
    // Nothing is written past the capacity.
    for (int i = c.capacity; i < 8; ++i) EXPECT_EQ(buf[i], u'#');
  }
}

TEST(WriteMessage, UnusableBuffersAreNeverTouched) {
  w2_char16 buf[4] = {u'o', u'l', u'd', 0};
  for (int32_t capacity : {0, -1, INT32_MIN}) {
    WriteMessage(buf, capacity, u"new");
    EXPECT_EQ(std::u16string(buf), u"old");
  }
  WriteMessage(nullptr, 10, u"new");  // must not crash
}

}  // namespace
}  // namespace w2forms
