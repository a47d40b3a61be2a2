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
  size_t start = 0;
  while (start <= packed.size()) {
    size_t end = packed.find(RecordSeparator, start);
    if (end == std::u16string_view::npos) end = packed.size();
    const std::u16string_view text = packed.substr(start, end - start);
    start = end + 1;
    if (text.empty()) continue;
    const W2Record record = ParseW2Record(text);
    const int index = summary.records++;
    AddShiftScores(record, scores);
    problems.clear();
    rules.Check(index, record, nullptr, problems);
    for (Problem& p : problems) found.emplace_back(std::move(p), index + 1);
  }
  const int possible = summary.records * ShapedValuesPerRecord();
  const int inPlace = scores[LargestValueShift];
  int best = 0, bestScore = inPlace;
  for (int shift = -LargestValueShift; shift <= LargestValueShift; ++shift) {
    const int s = scores[static_cast<size_t>(shift + LargestValueShift)];
    if (shift != 0 && s > bestScore) best = shift, bestScore = s;
  }
  if (summary.records > 0 && best != 0 && bestScore * 3 >= possible * 2 && inPlace * 3 <= possible) {
    found.clear();
    Problem p;
    p.severity = Severity::Error;
    p.code = RuleCode::ColumnsShifted;
    p.record = 0;
    p.column = 0;
    const int n = best > 0 ? best : -best;
    p.problem = "the fields are shifted " + std::to_string(n) + (n == 1 ? " place" : " places") +
                (best > 0 ? " right" : " left") + ": the social security numbers stand in field " +
                std::to_string(field::employeeSsn + best) + " instead of 1, and every value one box off";
    p.expected = "field 0 the Void mark, field 1 the SSN, field 2 the EIN, and so on as in the column reference";
    found.emplace_back(std::move(p), 1);
  }
  for (const auto& [p, row] : found) {
    summary.tally.Count(p);
    sink.Add(p, row);
  }
  return summary;
}

}  // namespace w2forms::rules
