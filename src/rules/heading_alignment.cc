// The heading row aligned with the reference: each heading found by its key, the longest
// chain of headings in the reference's order taken as the layout, and every change of offset
// along that chain named as the column inserted or left out there.
#include "rules/heading_alignment.h"

#include <algorithm>
#include <string_view>
#include <optional>

#include "formats/text/ascii.h"
#include "formats/text/white_space.h"
#include "platform/text_conversion.h"
#include "rules/reference_columns.h"
#include "rules/shown_value.h"
#include "rules/value_shapes.h"

namespace w2forms::rules {
namespace {

const char* const ReferenceLayout =
    "column A 'Void', column B 'Employee SSN (a)', column C 'Employer EIN (b)' and so on, as in "
    "the column reference (docs/columns.md; w2forms template writes a workbook laid out so)";

// A heading row is taken for the reference's when at least this share of the required
// headings is found in it (in their places or not); below it, most headings are someone
// else's and the columns cannot be told apart.
constexpr int RecognisedPerCent = 50;

// Whether a heading in a reference column's place is that column's in other words: the
// reference's heading shortened ("Employee SSN" for "Employee SSN (a)"), or "Box" and the
// reference's own ("Box 1" for "1 Wages" is not, "Box 14 line 1" for "14 line 1" is), or the
// box alone after "Box" ("Box 3" for "3 SS wages").
constexpr size_t ShortestResemblance = 4;
bool Resembles(const std::u16string& key, const std::u16string& refKey, std::string_view box) {
  if (key.empty()) return false;
  if (key == refKey) return true;
  const size_t shorter = std::min(key.size(), refKey.size());
  if (shorter >= ShortestResemblance && key.compare(0, shorter, refKey, 0, shorter) == 0) return true;
  if (key == u"box" + refKey) return true;
  std::u16string boxKey = u"box";
  for (const char c : box) boxKey += static_cast<char16_t>(formats::text::AsciiLower(static_cast<char16_t>(c)));
  return key == boxKey;
}

struct Match {
  int row;  // the worksheet column
  int ref;  // the reference column whose heading it holds
};

std::string Quoted(int column, std::u16string_view s) { return "'" + Shown(column, s) + "'"; }

std::string RefHeading(int ref) {
  return "'" + std::string(ReferenceColumns()[static_cast<size_t>(ref)].heading) + "'";
}

// "column U", "columns A and B" or "columns V to BI".
std::string Columns(int first, int last) {
  if (first == last) return "column " + ColumnLetters(first);
  return "columns " + ColumnLetters(first) + (last == first + 1 ? " and " : " to ") + ColumnLetters(last);
}
std::string Holds(int first, int last) { return first == last ? " holds" : " hold"; }
// "U" or "U to BH".
std::string Letters(int first, int last) {
  return first == last ? ColumnLetters(first) : ColumnLetters(first) + " to " + ColumnLetters(last);
}

// The longest chain of matches increasing in both columns; matches come sorted by row.
std::vector<Match> LongestChain(const std::vector<Match>& matches) {
  const size_t n = matches.size();
  std::vector<int> length(n, 1), before(n, -1);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < i; ++j) {
      // Prefer the chain through a match in its place, so that ties keep columns where
      // they stand.
      if (matches[j].ref < matches[i].ref &&
          (length[j] + 1 > length[i] ||
           (length[j] + 1 == length[i] && before[i] >= 0 &&
            matches[static_cast<size_t>(before[i])].row != matches[static_cast<size_t>(before[i])].ref &&
            matches[j].row == matches[j].ref))) {
        length[i] = length[j] + 1;
        before[i] = static_cast<int>(j);
      }
    }
  }
  int end = -1;
  for (size_t i = 0; i < n; ++i) {
    if (end < 0 || length[i] > length[static_cast<size_t>(end)]) end = static_cast<int>(i);
  }
  std::vector<Match> chain;
  for (int i = end; i >= 0; i = before[static_cast<size_t>(i)]) chain.push_back(matches[static_cast<size_t>(i)]);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

Problem RowOneProblem(Severity severity, RuleCode code, int column, std::string value, std::string problem) {
  Problem p;
  p.severity = severity;
  p.code = code;
  p.record = -1;
  p.column = column;
  p.value = std::move(value);
  p.problem = std::move(problem);
  p.expected = ReferenceLayout;
  return p;
}

}  // namespace

std::u16string HeadingKey(std::u16string_view heading) {
  std::u16string key;
  for (const char16_t c : heading) {
    if (formats::text::IsWhiteSpace(c)) continue;
    if (c < 0x80 && !formats::text::IsAsciiDigit(c) && !((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
      continue;
    }
    key += formats::text::AsciiLower(c);
  }
  return key;
}

HeadingVerdict CheckHeadings(const std::vector<std::u16string>& headings, const W2Record& firstRow) {
  const auto reference = ReferenceColumns();
  const int refCount = static_cast<int>(reference.size());
  int required = 0;
  for (const ReferenceColumn& c : reference) required += !c.optional;

  std::vector<std::u16string> keys, refKeys;
  int nonEmpty = 0;
  for (const std::u16string& h : headings) {
    keys.push_back(HeadingKey(h));
    nonEmpty += !keys.back().empty();
  }
  for (const ReferenceColumn& c : reference) refKeys.push_back(HeadingKey(platform::Utf8ToUtf16(c.heading)));
  auto heading = [&](int row) -> std::u16string {
    return row < static_cast<int>(headings.size()) ? formats::text::TrimWhiteSpace(headings[static_cast<size_t>(row)])
                                                   : std::u16string();
  };

  HeadingVerdict verdict;
  if (nonEmpty == 0) {
    verdict.problems.push_back(RowOneProblem(
        Severity::Warning, RuleCode::HeadingsEmpty, -1, "",
        "row 1 is empty; the import takes it for the heading row and never reads it, and reads "
        "the columns by their places"));
    return verdict;
  }

  // Each reference heading found at most once, in the first column that holds it.
  std::vector<Match> matches;
  std::vector<bool> used(static_cast<size_t>(refCount), false);
  for (int r = 0; r < static_cast<int>(keys.size()); ++r) {
    if (keys[static_cast<size_t>(r)].empty()) continue;
    for (int f = 0; f < refCount; ++f) {
      if (!used[static_cast<size_t>(f)] && keys[static_cast<size_t>(r)] == refKeys[static_cast<size_t>(f)]) {
        used[static_cast<size_t>(f)] = true;
        matches.push_back({r, f});
        break;
      }
    }
  }

  // Recognised: the reference's headings found anywhere, and in their places those that
  // resemble it.
  int recognised = static_cast<int>(matches.size());
  for (int f = 0; f < required && f < static_cast<int>(keys.size()); ++f) {
    const std::u16string& key = keys[static_cast<size_t>(f)];
    if (key != refKeys[static_cast<size_t>(f)] &&
        Resembles(key, refKeys[static_cast<size_t>(f)], reference[static_cast<size_t>(f)].box)) {
      ++recognised;
    }
  }
  if (recognised * 100 < required * RecognisedPerCent) {
    verdict.misplaced = true;
    if (LooksLikeData(firstRow)) {
      verdict.problems.push_back(RowOneProblem(
          Severity::Error, RuleCode::DataInRow1, -1, "",
          "row 1 holds an employee's values (an SSN, an EIN, states, ZIP codes) instead of the "
          "column headings, and the import never reads row 1, so that employee would get no W-2"));
    } else {
      verdict.problems.push_back(RowOneProblem(
          Severity::Error, RuleCode::HeadingsNotReference, 0, Shown(0, heading(0)),
          "only " + std::to_string(recognised) + " of row 1's headings are among the " +
              std::to_string(required) + " of the column reference, so there is no telling which "
              "column holds which box (headings in another language, or another layout)"));
    }
    return verdict;
  }

  // Two columns in each other's places.
  std::vector<bool> swapped(matches.size(), false);
  for (size_t i = 0; i < matches.size(); ++i) {
    for (size_t j = i + 1; j < matches.size(); ++j) {
      if (matches[i].row == matches[j].ref && matches[j].row == matches[i].ref && matches[i].row != matches[i].ref) {
        swapped[i] = swapped[j] = true;
        const int a = matches[i].row, b = matches[j].row;
        verdict.problems.push_back(RowOneProblem(
            Severity::Error, RuleCode::ColumnsSwapped, a, Shown(a, heading(a)),
            "columns " + ColumnLetters(a) + " and " + ColumnLetters(b) + " are swapped: column " +
                ColumnLetters(a) + " holds " + Quoted(a, heading(a)) + ", which the reference puts in " +
                ColumnLetters(b) + ", and column " + ColumnLetters(b) + " holds " + Quoted(b, heading(b))));
      }
    }
  }
  std::vector<Match> rest;
  for (size_t i = 0; i < matches.size(); ++i) {
    if (!swapped[i]) rest.push_back(matches[i]);
  }
  const std::vector<Match> chain = LongestChain(rest);

  // A heading found off the chain: a column moved elsewhere.
  for (const Match& m : rest) {
    const bool inChain = std::any_of(chain.begin(), chain.end(), [&](const Match& c) { return c.row == m.row; });
    if (inChain) continue;
    verdict.problems.push_back(RowOneProblem(
        Severity::Error, RuleCode::ColumnsSwapped, m.row, Shown(m.row, heading(m.row)),
        "column " + ColumnLetters(m.row) + " holds " + Quoted(m.row, heading(m.row)) +
            ", which the reference puts in column " + ColumnLetters(m.ref)));
  }

  // Each change of offset along the chain: columns inserted (the offset grows) or left out
  // (it shrinks) between the two matches around it.
  int offset = 0;
  Match last{-1, -1};
  for (size_t i = 0; i < chain.size(); ++i) {
    const Match& m = chain[i];
    const int d = m.row - m.ref;
    if (d != offset) {
      // The stretch at the new offset, up to the next change; one that reaches the end of
      // the chain runs to the last required column.
      size_t end = i;
      while (end + 1 < chain.size() && chain[end + 1].row - chain[end + 1].ref == d) ++end;
      const int refEnd = end + 1 == chain.size() ? std::max(chain[end].ref, required - 1) : chain[end].ref;
      const std::string moved = Columns(m.row, refEnd + d) + Holds(m.row, refEnd + d) +
                                " what the reference puts in " + Letters(m.ref, refEnd);
      if (d > offset) {
        const int first = last.row + 1, count = d - offset;
        std::string which = Columns(first, first + count - 1);
        std::string quoted;
        for (int c = first; c < first + count; ++c) quoted += (c > first ? ", " : "") + Quoted(c, heading(c));
        verdict.problems.push_back(RowOneProblem(
            Severity::Error, RuleCode::ColumnInserted, first, Shown(first, heading(first)),
            which + ", " + quoted + (count == 1 ? ", is not a W-2 column: " : ", are not W-2 columns: ") + moved));
      } else {
        const int first = last.ref + 1, count = offset - d;
        std::string quoted;
        for (int c = first; c < first + count; ++c) quoted += (c > first ? ", " : "") + RefHeading(c);
        verdict.problems.push_back(RowOneProblem(
            Severity::Error, RuleCode::ColumnMissing, first, Shown(first, heading(first)),
            "the reference's " + Columns(first, first + count - 1) + ", " + quoted +
                (count == 1 ? ", is missing: " : ", are missing: ") + moved));
      }
      offset = d;
    }
    last = m;
  }
  if (!verdict.problems.empty()) {
    verdict.misplaced = true;
    return verdict;
  }

  // Every heading found stands in its place: other wording is the user's own.
  int inPlace = 0, first = -1;
  for (int f = 0; f < required; ++f) {
    const bool same = f < static_cast<int>(keys.size()) && keys[static_cast<size_t>(f)] == refKeys[static_cast<size_t>(f)];
    inPlace += same;
    if (!same && first < 0) first = f;
  }
  if (inPlace == required) return verdict;
  const std::u16string h = heading(first);
  verdict.problems.push_back(RowOneProblem(
      Severity::Warning, RuleCode::HeadingsWorded, first, Shown(first, h),
      std::to_string(required - inPlace) + " of the " + std::to_string(required) +
          " headings are worded otherwise than the column reference (the first: column " +
          ColumnLetters(first) + " " + (h.empty() ? std::string("is empty") : "holds " + Quoted(first, h)) +
          "); the columns are read by their places, so make sure each holds what the reference says"));
  return verdict;
}

}  // namespace w2forms::rules
