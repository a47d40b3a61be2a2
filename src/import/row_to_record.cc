// The import worksheet's fixed column layout: which cell reader serves which W-2 field.
#include "import/row_to_record.h"

#include <array>
#include <iterator>

#include "formats/text/white_space.h"
#include "import/cell_readers.h"
#include "record/box14.h"
#include "record/packed_text.h"

namespace w2forms::import {
namespace {

using CellReader = void (*)(const CellValue& cell, std::u16string& out);

// Indexed by column, which is also the field index, in the order of the W-2 record. Box 14
// lines hold descriptions or amounts, and an amount must keep its cents.
constexpr CellReader ColumnReaders[] = {
    CellAsFlag,          // A  voidFlag
    CellAsNineDigitId,   // B  employeeSsn
    CellAsNineDigitId,   // C  employerEin
    CellAsText,          // D  employerName
    CellAsText,          // E  employerAddress1
    CellAsText,          // F  employerAddress2
    CellAsText,          // G  employerCity
    CellAsUpper,         // H  employerState
    CellAsZipCode,       // I  employerZip
    CellAsGeneral,       // J  controlNumber
    CellAsText,          // K  employeeFirstName
    CellAsText,          // L  employeeInitial
    CellAsText,          // M  employeeLastName
    CellAsText,          // N  employeeSuffix
    CellAsText,          // O  employeeAddress1
    CellAsText,          // P  employeeAddress2
    CellAsText,          // Q  employeeCity
    CellAsUpper,         // R  employeeState
    CellAsZipCode,       // S  employeeZip
    CellAsMoney,         // T  box1Wages
    CellAsMoney,         // U  box2FederalTax
    CellAsMoney,         // V  box3SocialSecurityWages
    CellAsMoney,         // W  box4SocialSecurityTax
    CellAsMoney,         // X  box5MedicareWages
    CellAsMoney,         // Y  box6MedicareTax
    CellAsMoney,         // Z  box7SocialSecurityTips
    CellAsMoney,         // AA box8AllocatedTips
    CellAsMoney,         // AB box9Amount
    CellAsMoney,         // AC box10DependentCare
    CellAsMoney,         // AD box11Amount1
    CellAsMoney,         // AE box11Amount2
    CellAsGeneral,       // AF box12aCode
    CellAsMoney,         // AG box12aAmount
    CellAsWholeNumber,   // AH box12bCode
    CellAsMoney,         // AI box12bAmount
    CellAsWholeNumber,   // AJ box12cCode
    CellAsMoney,         // AK box12cAmount
    CellAsWholeNumber,   // AL box12dCode
    CellAsMoney,         // AM box12dAmount
    CellAsFlag,          // AN box13StatutoryEmployee
    CellAsFlag,          // AO box13RetirementPlan
    CellAsFlag,          // AP box13ThirdPartySickPay
    CellAsBox14Amount,   // AQ box14Line1
    CellAsBox14Amount,   // AR box14Line2
    CellAsBox14Amount,   // AS box14Line3
    CellAsBox14Amount,   // AT box14Line4
    CellAsUpper,         // AU state1Code
    CellAsWholeNumber,   // AV state1EmployerStateId
    CellAsMoney,         // AW state1Wages
    CellAsMoney,         // AX state1IncomeTax
    CellAsMoney,         // AY local1Wages
    CellAsMoney,         // AZ local1IncomeTax
    CellAsWholeNumber,   // BA local1Name
    CellAsUpper,         // BB state2Code
    CellAsWholeNumber,   // BC state2EmployerStateId
    CellAsMoney,         // BD state2Wages
    CellAsMoney,         // BE state2IncomeTax
    CellAsMoney,         // BF local2Wages
    CellAsMoney,         // BG local2IncomeTax
    CellAsWholeNumber,   // BH local2Name
};
static_assert(std::size(ColumnReaders) == W2FieldCount, "one reader for each of columns A to BH");

// A select rather than a branch, so that the compiler blanks many characters at a time.
void BlankSeparators(std::u16string& s) {
  for (char16_t& c : s) c = c == RecordSeparator || c == FieldSeparator ? u' ' : c;
}

}  // namespace

bool RowToW2Record(const Sheet& sheet, int row, W2Record& record) {
  // The row's cells in one call, where a sheet that holds the row answers them all at once.
  std::array<CellValue, ImportColumnCount> cells;
  sheet.cells(row, cells);
  for (int col = 0; col < W2FieldCount; ++col) {
    const CellValue& cell = cells[static_cast<size_t>(col)];
    ColumnReaders[col](cell, record[col]);
    // Only a text cell's characters reach a field: no number's or boolean's form holds a
    // separator, nor does printable ASCII.
    if (cell.kind == CellKind::Text && !cell.printableAscii) BlankSeparators(record[col]);
  }
  // Codes are three-digit numbers, typed as a number or as text ("102 305").
  const CellValue& codesCell = cells[Box14bColumn];
  if (codesCell.kind == CellKind::Empty) return true;
  std::u16string codes;
  CellAsWholeNumber(codesCell, codes);
  if (codesCell.kind == CellKind::Text) BlankSeparators(codes);
  if (codes.empty()) return true;
  for (int index : Box14LineFields) {
    if (formats::text::WithoutEndWhiteSpace(record[index]).empty()) {
      record[index] = Box14bLine(codes);
      return true;
    }
  }
  return false;
}

W2Record RowToW2Record(const Sheet& sheet, int row) {
  W2Record record;
  (void)RowToW2Record(sheet, row, record);
  return record;
}

}  // namespace w2forms::import
