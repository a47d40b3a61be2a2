// The reference layout of an import worksheet: one entry per column, A to BH, with the heading
// the template writes, the W-2 box, the record field and what it holds. The heading check,
// the template, the column reference (docs/columns.md) and every host read this one table.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace w2forms::rules {

// What a column holds, as far as the rules are concerned.
enum class ValueKind {
  VoidFlag,   // the form's Void box: never printed on the employee copies
  Ssn,
  Ein,
  Text,       // names, address lines, localities, IDs
  State,      // a USPS state or territory code
  Zip,
  Amount,     // money: digits, at most two decimals
  Box9,       // an amount the employee copies never print
  Box12Code,
  CheckBox,   // box 13
};

struct ReferenceColumn {
  std::string_view heading;  // the heading of the template and the sample workbooks
  std::string_view box;      // the W-2 box: "a", "12b", "15"; "Void" for column A
  std::string_view field;    // the record field's name, e.g. employeeSsn
  std::string_view holds;    // what it holds, in a few words
  ValueKind kind;
  std::string_view example;  // the template's example value
  // A trailing column that a worksheet may leave out: the heading check finds it missing
  // without a word, as a worksheet made before it existed has it.
  bool optional = false;
};

// Every reference column in worksheet order; the first W2FieldCount are the record's fields.
std::span<const ReferenceColumn> ReferenceColumns();

// "A" for 0, "Z" for 25, "AA" for 26, "BH" for 59.
std::string ColumnLetters(int index);

}  // namespace w2forms::rules
