// The command's own UTF-8 decoder and encoder, against the Unicode standard's rule of
// replacing each maximal invalid subpart with one U+FFFD (chapter 3, "U+FFFD Substitution
// of Maximal Subparts", and its examples).
#include "text_convert.h"

#include <gtest/gtest.h>

namespace w2cli {
namespace {

TEST(Utf8ToUtf16, ValidSequencesOfEveryLength) {
  EXPECT_EQ(Utf8ToUtf16("A"), u"A");
  EXPECT_EQ(Utf8ToUtf16("Jos\xC3\xA9 N\xC3\xBA\xC3\xB1" "ez"), u"Jos\u00E9 N\u00FA\u00F1ez");
  EXPECT_EQ(Utf8ToUtf16("\xE2\x80\x94"), u"\u2014");
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(Utf8ToUtf16("\xF4\x8F\xBF\xBF"), u"\U0010FFFF");
  EXPECT_EQ(Utf8ToUtf16(std::string_view("a\x1e" "b\x1f" "c", 5)), u"a\x1e" u"b\x1f" u"c");
}

TEST(Utf8ToUtf16, EachMaximalInvalidSubpartBecomesOneReplacement) {
  const struct {
    const char* name;
    std::string_view bytes;
    std::u16string expected;
  } cases[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"overlong two-byte lead C0", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte E0 80", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"surrogate ED A0 80", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF F4 90", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"lead F5", "\xF5\x80", u"\uFFFD\uFFFD"},
      {"truncated three-byte then ASCII", "\xE2\x82" "A", u"\uFFFD" u"A"},
      {"truncated four-byte at the end", "x\xF0\x9F\x98", u"x\uFFFD"},
      {"lead followed by a lead", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
      // The example of the standard: 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
      {"the standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       u"a\uFFFD\uFFFD\uFFFD" u"b\uFFFD" u"c\uFFFD\uFFFD" u"d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.expected);
  }
}

TEST(Utf16ToUtf8, PairsJoinAndLoneSurrogatesBecomeReplacements) {
  EXPECT_EQ(Utf16ToUtf8(u"Zo\u00EB \u2014 \U0001F600"), "Zo\xC3\xAB \xE2\x80\x94 \xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(u"a\xD800" u"b", 3)), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(u"\xDC00\xD800", 2)), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(static_cast<const char16_t*>(nullptr)), "");
}

}  // namespace
}  // namespace w2cli
