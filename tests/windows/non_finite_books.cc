#include "windows/non_finite_books.h"

#include <cstdint>

#include "formats/biff/biff_builders.h"
#include "support/test_support.h"

namespace w2win {
namespace {

using namespace w2test::biff;

// The two-decimal form of the largest double, of the largest an RK holds (its low 32 bits
// zero) and of that RK divided by 100, each exact and computed outside the library.
const std::string Largest =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
    "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
    "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
    "168738177180919299881250404026184124858368.00";
const std::string LargestRk =
    "17976897060347729116738781558288677416121831824469091150267569915760839729316460315314927"
    "94989263149984455130495760597406518057089279252009523534791329917340233741675186966909009"
    "10686126858732123576542857551176871350951207720342324713351217243420962697337244406299012"
    "270597880804725103420854977539042845917184.00";
const std::string LargestRkHundredth =
    "17976897060347728742518723520528712730551948130061860012620458584112550697588852358337698"
    "22446186916516493277508841201981347178760669966185040322508950036201374270457346377778009"
    "00049343573088653193315149370575903875907311700484837218081613891788983530733616066216216"
    "9447461804126825253414327989821478273024.00";

struct Case {
  const char* name;
  uint64_t bits;
  std::string box1;
};

// Eight bytes of a NUMBER or of a formula's cached number; FORMULA's "not a number" marker
// (0xFFFF in the last two bytes) is not among them.
const std::vector<Case> DoubleCases = {
    {"signalling NaN", 0x7FF4'0000'0000'0000, ""},
    {"signalling NaN, low payload", 0x7FF0'0000'0000'0001, ""},
    {"quiet NaN", 0x7FF8'0000'0000'0000, ""},
    {"negative quiet NaN", 0xFFF8'0000'0000'0000, ""},
    {"infinity", 0x7FF0'0000'0000'0000, ""},
    {"negative infinity", 0xFFF0'0000'0000'0000, ""},
    {"largest double", 0x7FEF'FFFF'FFFF'FFFF, Largest},
    {"most negative double", 0xFFEF'FFFF'FFFF'FFFF, "-" + Largest},
    {"smallest denormal", 0x0000'0000'0000'0001, "0.00"},
    {"negative denormal", 0x8000'0000'0000'0001, "-0.00"},
    {"ten to the 19th", 0x43E1'58E4'6091'3D00, "10000000000000000000.00"},
    {"nine-digit number", 0x41CA'D35E'E100'0000, "900120002.00"},  // 900120002
};

// RK values: the top 30 bits of a double (bit 1 clear), bit 0 asking for a hundredth.
const std::vector<Case> RkCases = {
    {"signalling NaN", 0x7FF4'0000, ""},
    {"signalling NaN, a hundredth", 0x7FF4'0001, ""},
    {"quiet NaN", 0x7FF8'0000, ""},
    {"infinity", 0x7FF0'0000, ""},
    {"negative infinity", 0xFFF0'0000, ""},
    {"largest RK double", 0x7FEF'FFFC, LargestRk},
    {"largest RK double, a hundredth", 0x7FEF'FFFD, LargestRkHundredth},
    {"denormal", 0x0000'0004, "0.00"},
    {"integer 900120002 cannot be an RK; 536870911 can", (536870911u << 2) | 2, "536870911.00"},
};

Rec LabelRec(uint16_t row, uint16_t col, const std::string& text) {
  Bytes b = CellHead(row, col);
  const Bytes s = XlString(std::u16string(text.begin(), text.end()), false);
  b.insert(b.end(), s.begin(), s.end());
  return {0x0204, b};
}

Bytes Eight(uint64_t bits) {
  Bytes b;
  Put32(b, static_cast<uint32_t>(bits));
  Put32(b, static_cast<uint32_t>(bits >> 32));
  return b;
}

enum class Kind { Number, Rk, Formula };

NonFiniteBook Write(const std::filesystem::path& folder, const wchar_t* file, Kind kind,
                    const std::vector<Case>& cases) {
  constexpr uint16_t FirstName = 10, Box1 = 19;
  NonFiniteBook book{file, {}, {}};
  std::vector<Rec> cells = {LabelRec(0, FirstName, "First name"), LabelRec(0, Box1, "Wages")};
  uint16_t row = 1;
  for (const Case& c : cases) {
    cells.push_back(LabelRec(row, FirstName, c.name));
    if (kind == Kind::Number) {
      Bytes body = CellHead(row, Box1);
      const Bytes eight = Eight(c.bits);
      body.insert(body.end(), eight.begin(), eight.end());
      cells.push_back({0x0203, body});
    } else if (kind == Kind::Rk) {
      cells.push_back(RkRec(row, Box1, static_cast<uint32_t>(c.bits)));
    } else {
      cells.push_back(FormulaRec(row, Box1, Eight(c.bits)));
    }
    book.names.push_back(c.name);
    book.box1.push_back(c.box1);
    ++row;
  }
  const Bytes xls = XlsFile(WorkbookStream({}, {{u"Employees", cells}}));
  w2test::WriteFile(folder / file, std::string(xls.begin(), xls.end()));
  return book;
}

}  // namespace

std::vector<NonFiniteBook> WriteNonFiniteBooks(const std::filesystem::path& folder) {
  return {Write(folder, L"number.xls", Kind::Number, DoubleCases),
          Write(folder, L"rk.xls", Kind::Rk, RkCases),
          Write(folder, L"formula.xls", Kind::Formula, DoubleCases)};
}

}  // namespace w2win
