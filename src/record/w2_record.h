// W2Record: one employee's Form W-2 as 60 text fields, and the name of every field index.
#pragma once

#include <array>
#include <string>

namespace w2forms {

inline constexpr int W2FieldCount = 60;

// A field is addressed by its index; worksheet column i feeds field i. An empty string
// means the value is absent. No field holds a packed-text separator.
using W2Record = std::array<std::u16string, W2FieldCount>;

namespace field {
enum : int {
  voidFlag = 0,  // the form's Void box; never printed on employee copies
  employeeSsn,   // box a
  employerEin,   // box b
  employerName,  // box c
  employerAddress1,
  employerAddress2,
  employerCity,
  employerState,
  employerZip,
  controlNumber,  // box d
  employeeFirstName,  // box e
  employeeInitial,
  employeeLastName,
  employeeSuffix,
  employeeAddress1,  // box f
  employeeAddress2,
  employeeCity,
  employeeState,
  employeeZip,
  box1Wages,
  box2FederalTax,
  box3SocialSecurityWages,
  box4SocialSecurityTax,
  box5MedicareWages,
  box6MedicareTax,
  box7SocialSecurityTips,
  box8AllocatedTips,
  box9Amount,  // never printed
  box10DependentCare,
  box11Amount1,
  box11Amount2,
  box12aCode,
  box12aAmount,
  box12bCode,
  box12bAmount,
  box12cCode,
  box12cAmount,
  box12dCode,
  box12dAmount,
  box13StatutoryEmployee,
  box13RetirementPlan,
  box13ThirdPartySickPay,
  box14Line1,
  box14Line2,
  box14Line3,
  box14Line4,
  // Boxes 15 to 20, first state row: state, employer's state ID, state wages, state
  // income tax, local wages, local income tax, locality name.
  state1Code,
  state1EmployerStateId,
  state1Wages,
  state1IncomeTax,
  local1Wages,
  local1IncomeTax,
  local1Name,
  state2Code,  // second state row, same seven fields
  state2EmployerStateId,
  state2Wages,
  state2IncomeTax,
  local2Wages,
  local2IncomeTax,
  local2Name,
};
static_assert(local2Name == W2FieldCount - 1);
}  // namespace field

}  // namespace w2forms
