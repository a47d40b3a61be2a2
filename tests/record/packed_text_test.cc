#include "record/packed_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace w2forms {
namespace {

std::vector<std::u16string> Pieces(std::u16string_view text, char16_t sep) {
  std::vector<std::u16string> out;
  for (auto p : SplitPackedText(text, sep)) out.emplace_back(p);
  return out;
}

TEST(SplitPackedText, SeparatorsSeparateAndNeverTerminate) {
  using V = std::vector<std::u16string>;
  const struct {
    const char* name;
    std::u16string text;
    V pieces;
  } cases[] = {
      {"empty text is one empty piece", u"", V{u""}},
      {"no separator", u"abc", V{u"abc"}},
      {"trailing separator gives an empty last piece", u"a\x1E", V{u"a", u""}},
      {"two in a row", u"a\x1E\x1E" u"b", V{u"a", u"", u"b"}},
      {"separators only", u"\x1E\x1E\x1E", V{u"", u"", u"", u""}},
      {"field separators are ordinary text here", u"a\x1F" u"b\x1E" u"c", V{u"a\x1F" u"b", u"c"}},
      {"CR LF and tab are ordinary", u"a\r\n\tb", V{u"a\r\n\tb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pieces(c.text, RecordSeparator), c.pieces);
  }
}

TEST(ParseW2Record, AlwaysSixtyFields) {
  const W2Record noSeparator = ParseW2Record(u"123-45-6789");
  EXPECT_EQ(noSeparator[0], u"123-45-6789");
  for (int i = 1; i < W2FieldCount; ++i) EXPECT_EQ(noSeparator[i], u"");

  std::u16string sixtyOne;
  for (int i = 0; i <= W2FieldCount; ++i) {
    if (i) sixtyOne += FieldSeparator;
    sixtyOne += u"f" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
  }
  const W2Record cut = ParseW2Record(sixtyOne);
  EXPECT_EQ(cut[0], u"f0");
  EXPECT_EQ(cut[59], u"f9");  // the 61st piece is dropped, not appended to the 60th

  const W2Record empty = ParseW2Record(std::u16string(59, FieldSeparator));
  for (const auto& f : empty) EXPECT_EQ(f, u"");

  const W2Record bom = ParseW2Record(u"\uFEFF" u"a\x1F" u"b");
  EXPECT_EQ(bom[field::voidFlag], u"\uFEFF" u"a");  // nothing is trimmed or decoded
  EXPECT_EQ(bom[field::employeeSsn], u"b");
}

TEST(ParseW2Record, LargeTextsParse) {
  const std::u16string big(100000, u'x');
  const W2Record r = ParseW2Record(u"a\x1F" + big);
  EXPECT_EQ(r[1].size(), big.size());
}

}  // namespace
}  // namespace w2forms
