// The import worksheet's fixed column layout: which cell reader serves which W-2 field.
#include "import/row_to_record.h"

#include <algorithm>
#include <array>

#include "import/cell_readers.h"
#include "record/packed_text.h"

namespace w2forms::import {
namespace {

using CellReader = std::u16string (*)(const Sheet&, int row, int col);

// Indexed by column, which is also the field index.
constexpr std::array<CellReader, W2FieldCount> ColumnReaders = [] {
  std::array<CellReader, W2FieldCount> r{};
  using namespace field;
  r[voidFlag] = CellAsFlag;
  r[employeeSsn] = CellAsNineDigitId;
  r[employerEin] = CellAsNineDigitId;
  r[employerName] = r[employerAddress1] = r[employerAddress2] = r[employerCity] = CellAsText;
  r[employerState] = CellAsUpper;
  r[employerZip] = CellAsZipCode;
  r[controlNumber] = CellAsGeneral;
  r[employeeFirstName] = r[employeeInitial] = r[employeeLastName] = r[employeeSuffix] = CellAsText;
  r[employeeAddress1] = r[employeeAddress2] = r[employeeCity] = CellAsText;
  r[employeeState] = CellAsUpper;
  r[employeeZip] = CellAsZipCode;
  for (int f = box1Wages; f <= box11Amount2; ++f) r[f] = CellAsMoney;
  r[box12aCode] = CellAsGeneral;
  r[box12bCode] = r[box12cCode] = r[box12dCode] = CellAsWholeNumber;
  r[box12aAmount] = r[box12bAmount] = r[box12cAmount] = r[box12dAmount] = CellAsMoney;
  r[box13StatutoryEmployee] = r[box13RetirementPlan] = r[box13ThirdPartySickPay] = CellAsFlag;
  // Box 14 lines hold descriptions or amounts; an amount must keep its cents.
  r[box14Line1] = r[box14Line2] = r[box14Line3] = r[box14Line4] = CellAsBox14Amount;
  for (int f : {state1Code, state2Code}) {
    r[f] = CellAsUpper;
    r[f + 1] = CellAsWholeNumber;  // employer's state ID number
    r[f + 2] = r[f + 3] = r[f + 4] = r[f + 5] = CellAsMoney;  // state and local amounts
    r[f + 6] = CellAsWholeNumber;  // locality name
  }
  return r;
}();

static_assert(std::ranges::none_of(ColumnReaders, [](CellReader r) { return r == nullptr; }),
              "every column has a reader");

}  // namespace

W2Record RowToW2Record(const Sheet& sheet, int row) {
  W2Record record;
  for (int col = 0; col < W2FieldCount; ++col) {
    std::u16string value = ColumnReaders[col](sheet, row, col);
    std::replace(value.begin(), value.end(), RecordSeparator, u' ');
    std::replace(value.begin(), value.end(), FieldSeparator, u' ');
    record[col] = std::move(value);
  }
  return record;
}

}  // namespace w2forms::import
