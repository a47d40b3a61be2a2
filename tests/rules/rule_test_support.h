// A record that breaks no rule, and problems gathered for comparison.
#pragma once

#include <string>
#include <vector>

#include "record/w2_record.h"
#include "rules/problem.h"
#include "rules/reference_columns.h"
#include "support/test_support.h"

namespace w2forms::rules {

// The template's example row with identifiers a real W-2 could carry, as the import reads it.
inline W2Record CleanRecord() {
  W2Record r;
  const auto columns = ReferenceColumns();
  for (int i = 0; i < W2FieldCount; ++i) r[i] = w2test::U16(std::string(columns[static_cast<size_t>(i)].example));
  r[field::employeeSsn] = u"123-45-6789";
  r[field::employerEin] = u"12-3456789";
  r[field::employeeFirstName] = u"Ana";
  r[field::box13RetirementPlan] = u"1";
  return r;
}

// "error ssn.padded B" for each problem.
inline std::string Describe(const Problem& p) {
  return std::string(p.severity == Severity::Error ? "error " : "warning ") +
         std::string(RuleCodeText(p.code)) + (p.column >= 0 ? " " + ColumnLetters(p.column) : "");
}

inline std::vector<std::string> Describe(const std::vector<Problem>& problems) {
  std::vector<std::string> out;
  for (const Problem& p : problems) out.push_back(Describe(p));
  return out;
}

}  // namespace w2forms::rules
