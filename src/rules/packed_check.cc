// The check of packed records.
#include "rules/packed_check.h"

#include <vector>

#include "record/packed_text.h"
#include "rules/record_rules.h"
#include "rules/value_shapes.h"

namespace w2forms::rules {

CheckSummary CheckPackedText(std::u16string_view packed, ProblemSink& sink) {
  CheckSummary summary;
  RecordRules rules;
  ShiftScores scores{};
  std::vector<Problem> problems;
  // The shift is decided over every record, so their problems are gathered first; a packed
  // text lives in memory whole anyway.
  std::vector<std::pair<Problem, int>> found;
  std::u16string firstColumnA;
  size_t start = 0;
  while (start <= packed.size()) {
    size_t end = packed.find(RecordSeparator, start);
    if (end == std::u16string_view::npos) end = packed.size();
    const std::u16string_view text = packed.substr(start, end - start);
    start = end + 1;
    if (text.empty()) continue;
    const W2Record record = ParseW2Record(text);
    const int index = summary.records++;
    if (index == 0) firstColumnA = record[field::voidFlag];
    AddShiftScores(record, scores);
    problems.clear();
    rules.Check(index, record, nullptr, problems);
    for (Problem& p : problems) found.emplace_back(std::move(p), index + 1);
  }
  if (const int shift = ClearShift(scores, summary.records)) {
    found.clear();
    found.emplace_back(ShiftProblem(shift, firstColumnA), 1);
  }
  for (const auto& [p, row] : found) {
    summary.tally.Count(p);
    sink.Add(p, row);
  }
  return summary;
}

}  // namespace w2forms::rules
