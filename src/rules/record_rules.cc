// The rules of one record, column by column, then the rules between columns.
#include "rules/record_rules.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "formats/text/ascii.h"
#include "formats/text/white_space.h"
#include "import/cell_readers.h"
#include "pdf/copy_overlay.h"
#include "pdf/field_format.h"
#include "record/box14.h"
#include "platform/text_conversion.h"
#include "rules/reference_columns.h"
#include "rules/shown_value.h"
#include "rules/tax_year.h"

namespace w2forms::rules {
namespace {

using formats::text::AsciiLower;
using formats::text::AsciiUpper;
using formats::text::IsAsciiDigit;
using platform::Utf16ToUtf8;

// The USPS codes that name a state or territory in an address as well as in box 15 are the
// form's own state table; these name none for box 15: Palau and the armed forces' post
// offices.
constexpr std::u16string_view AddressOnlyCodes[] = {u"PW", u"AA", u"AE", u"AP"};

std::u16string Trim(std::u16string_view s) { return formats::text::TrimWhiteSpace(s); }

std::u16string Upper(std::u16string_view view) {
  std::u16string s(view);
  for (char16_t& c : s) c = AsciiUpper(c);
  return s;
}
std::u16string Lower(std::u16string_view view) {
  std::u16string s(view);
  for (char16_t& c : s) c = AsciiLower(c);
  return s;
}

bool AllDigits(std::u16string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsAsciiDigit);
}

// The nine digits of an SSN or EIN, its hyphens left out.
struct NineDigits {
  std::array<char16_t, 9> digits;
  std::u16string_view view() const { return {digits.data(), digits.size()}; }
};

// The value without its hyphens when that is nine digits: the test of every SSN and EIN,
// made without a copy of the value.
std::optional<NineDigits> DigitsWithoutHyphens(std::u16string_view s) {
  NineDigits n{};
  size_t count = 0;
  for (const char16_t c : s) {
    if (c == u'-') continue;
    if (!IsAsciiDigit(c) || count == n.digits.size()) return std::nullopt;
    n.digits[count++] = c;
  }
  if (count != n.digits.size()) return std::nullopt;
  return n;
}

// True when the hyphens stand exactly at the given places, or there are none.
bool HasHyphensAt(std::u16string_view s, std::initializer_list<size_t> at) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'-' && std::find(at.begin(), at.end(), i) == at.end()) return false;
    count += s[i] == u'-';
  }
  return count == 0 || count == at.size();
}

bool IsStateTableCode(std::u16string_view code) {
  // The table's codes as a set of letter pairs, looked up for every state of every record.
  static const auto pairs = [] {
    std::array<bool, 26 * 26> set{};
    for (const std::u16string_view c : pdf::StateCodeTable) {
      if (c.size() == 2) set[static_cast<size_t>((c[0] - u'A') * 26 + (c[1] - u'A'))] = true;
    }
    return set;
  }();
  const auto letter = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
  return code.size() == 2 && letter(code[0]) && letter(code[1]) &&
         pairs[static_cast<size_t>((code[0] - u'A') * 26 + (code[1] - u'A'))];
}

bool IsZipShaped(std::u16string_view s) {
  if (s.size() == 10 && s[5] == u'-') return AllDigits(s.substr(0, 5)) && AllDigits(s.substr(6));
  return (s.size() == 5 || s.size() == 9) && AllDigits(s);
}

// An amount in cents, when the text is one the form accepts: digits, at most two decimals.
std::optional<int64_t> Cents(std::u16string_view s) {
  if (s.empty() || s.size() > 15) return std::nullopt;
  // One pass: the digits before a point, then at most two after it.
  int64_t whole = 0;
  size_t i = 0;
  for (; i < s.size() && IsAsciiDigit(s[i]); ++i) whole = whole * 10 + (s[i] - u'0');
  if (i == 0) return std::nullopt;  // no digit before the point, or none at all
  int64_t cents = whole * 100;
  if (i == s.size()) return cents;
  if (s[i] != u'.' || s.size() - i - 1 > 2) return std::nullopt;
  int64_t scale = 10;
  for (++i; i < s.size(); ++i, scale /= 10) {
    if (!IsAsciiDigit(s[i])) return std::nullopt;
    cents += (s[i] - u'0') * scale;
  }
  return cents;
}

// cents is never negative: the amounts are digits, and the taxes due are rates of them.
std::string Money(int64_t cents) {
  const std::string whole = std::to_string(cents / 100);
  std::string out = "$";
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  const int64_t rest = cents % 100;
  out += '.';
  out += static_cast<char>('0' + rest / 10);
  out += static_cast<char>('0' + rest % 10);
  return out;
}

// A rate of basis points applied to cents, rounded to the nearest cent.
int64_t AtRate(int64_t cents, int64_t basisPoints) { return (cents * basisPoints + 5000) / 10000; }

std::string Inches(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return std::string(text, result.ptr);
}

// A problem's sentence, given as text or as a function that builds it, built only when asked.
template <class Text>
std::string Sentence(Text&& text) {
  if constexpr (std::is_invocable_v<Text>) {
    return std::forward<Text>(text)();
  } else {
    return std::string(std::forward<Text>(text));
  }
}

std::string Box(int column) { return std::string(ReferenceColumns()[static_cast<size_t>(column)].box); }

class Checker {
 public:
  Checker(int record, const W2Record& fields, const RowCells* cells, pdf::FitCheck& fit,
          pdf::CopyTextList& texts, std::vector<Problem>& out, bool wantTexts)
      : record_(record), fields_(fields), cells_(cells), fit_(fit), texts_(texts), out_(out),
        first_(out.size()), wantTexts_(wantTexts) {}

  void Run() {
    SurveyCharacters();
    if (IsTemplateExample()) {
      Add(Severity::Error, RuleCode::TemplateExample, field::employeeSsn,
          "this is the template's example employee (Jose M Nunez), left in place, so it would "
          "print as a W-2 of its own",
          "the row deleted, or overwritten with a real employee");
    }
    CheckVoid();
    CheckSsn();
    CheckEin();
    Required(field::employerName, Severity::Error, "the employer's name");
    Required(field::employeeFirstName, Severity::Error, "the employee's first name");
    Required(field::employeeLastName, Severity::Error, "the employee's last name");
    Required(field::employeeAddress1, Severity::Warning, "the employee's address");
    const auto columns = ReferenceColumns();
    for (int c = 0; c < W2FieldCount; ++c) {
      switch (columns[static_cast<size_t>(c)].kind) {
        case ValueKind::State: CheckState(c); break;
        case ValueKind::Zip: CheckZip(c); break;
        case ValueKind::Amount: CheckAmount(c); break;
        case ValueKind::Box9: CheckAmount(c), CheckBox9(c); break;
        case ValueKind::CheckBox: CheckBox13(c); break;
        default: break;
      }
    }
    for (int pair = 0; pair < 4; ++pair) CheckBox12(field::box12aCode + 2 * pair);
    CheckBox14b();
    CheckSocialSecurity();
    CheckMedicare();
    CheckStateRow(field::state1Code);
    CheckStateRow(field::state2Code);
    CheckNumberCells();
    CheckFormulaCells();
    CheckCharacters();
    CheckPrintedTexts();
    // Most records' problems come in column order already, and a sort would take a buffer.
    const auto byColumn = [](const Problem& a, const Problem& b) { return a.column < b.column; };
    const auto first = out_.begin() + static_cast<std::ptrdiff_t>(first_);
    if (!std::is_sorted(first, out_.end(), byColumn)) std::stable_sort(first, out_.end(), byColumn);
  }

 private:
  const std::u16string& Raw(int c) const { return fields_[c]; }
  // A view: most values are good, and looking at them copies nothing.
  std::u16string_view Value(int c) const { return formats::text::WithoutEndWhiteSpace(Raw(c)); }
  std::string Quoted(int c, std::u16string_view s) const {
    std::string quoted = "'";
    // A sentence quotes the value its problem shows, as a rule: Add has shown it already.
    if (shown_.value && c == shown_.column && s.data() == shown_.text.data() && s.size() == shown_.text.size()) {
      quoted += *shown_.value;
    } else {
      quoted += Shown(c, s);
    }
    quoted += '\'';
    return quoted;
  }

  // problem and expected: a text, or a function that builds it, for a sentence that costs
  // its building (most problems of a large sheet are only counted).
  template <class ProblemText, class ExpectedText>
  void Add(Severity severity, RuleCode code, int column, ProblemText&& problem, ExpectedText&& expected) {
    Problem p;
    p.severity = severity;
    p.code = code;
    p.record = record_;
    p.column = column;
    if (wantTexts_) {
      if (column >= 0) {
        p.value = Shown(column, Raw(column));
        shown_ = {column, Raw(column), &p.value};
      }
      p.problem = Sentence(std::forward<ProblemText>(problem));
      p.expected = Sentence(std::forward<ExpectedText>(expected));
      shown_ = {};
    }
    out_.push_back(std::move(p));
  }

  bool IsTemplateExample() const {
    static constexpr int Fields[] = {field::employeeSsn, field::employerName,
                                     field::employeeFirstName, field::employeeLastName};
    static const auto examples = [] {
      std::array<std::u16string, std::size(Fields)> e;
      for (size_t i = 0; i < e.size(); ++i) {
        e[i] = platform::Utf8ToUtf16(ReferenceColumns()[static_cast<size_t>(Fields[i])].example);
      }
      return e;
    }();
    for (size_t i = 0; i < examples.size(); ++i) {
      if (formats::text::WithoutEndWhiteSpace(Raw(Fields[i])) != examples[i]) return false;
    }
    return true;
  }

  void CheckVoid() {
    const std::u16string v = Lower(Value(field::voidFlag));
    if (v.empty() || v == u"0" || v == u"false" || v == u"no") return;
    Add(Severity::Warning, RuleCode::VoidMarked, field::voidFlag,
        [&] {
          return Quoted(field::voidFlag, Value(field::voidFlag)) +
                 " marks the W-2 void, but the employee copies never show the Void mark: this "
                 "record prints like any other";
        },
        "a blank or 0; leave a voided W-2 out of the worksheet");
  }

  // A text cell of 7 or 8 characters that the import's reader padded with zeros to `digits`.
  bool Padded(int c, size_t digits) const {
    if (cells_ == nullptr || (*cells_)[c].kind != import::CellKind::Text) return false;
    const size_t typed = formats::text::WithoutEndWhiteSpace((*cells_)[c].text).size();
    return typed + 1 == digits || typed + 2 == digits;
  }

  std::string PaddedSentence(int c, size_t digits, std::u16string_view padded) const {
    return "the text " + Quoted(c, Trim((*cells_)[c].text)) + " is short of " + std::to_string(digits) +
           " digits; the import pads it with zeros to " + Quoted(c, padded) + ", which hides a digit left out";
  }

  void CheckSsn() {
    const int c = field::employeeSsn;
    const std::u16string_view v = Value(c);
    // The sentences' constant parts are literals, so that a good value builds no string.
    const char* const expected = "9 digits, as NNN-NN-NNNN or NNNNNNNNN";
    if (v.empty()) return Add(Severity::Error, RuleCode::SsnMissing, c, "no social security number", expected);
    if (Padded(c, 9)) {
      return Add(Severity::Error, RuleCode::SsnPadded, c,
                 [&] { return PaddedSentence(c, 9, v); },
                 expected);
    }
    const std::optional<NineDigits> nine = DigitsWithoutHyphens(v);
    if (!nine) {
      return Add(Severity::Error, RuleCode::SsnNotNineDigits, c, [&] { return Quoted(c, v) + " is not 9 digits"; },
                 expected);
    }
    const std::u16string_view digits = nine->view();
    if (!HasHyphensAt(v, {3, 6})) {
      Add(Severity::Warning, RuleCode::SsnHyphens, c, [&] { return Quoted(c, v) + " has its hyphens out of place"; },
          expected);
    }
    const std::u16string_view area = digits.substr(0, 3);
    const char* const ssaRule = "a number the SSA issues: area not 000, 666 or 900 to 999, group "
                                "not 00, serial not 0000";
    if (area == u"000" || area == u"666") {
      return Add(Severity::Error, RuleCode::SsnNeverIssued, c,
                 [&] { return Quoted(c, v) + " has the area number " + Utf16ToUtf8(area) + ", which the SSA never issues"; },
                 ssaRule);
    }
    if (area[0] == u'9') {
      Add(Severity::Warning, RuleCode::SsnExampleRange, c,
          [&] {
            return Quoted(c, v) + " lies in the 900 to 999 range, which the SSA never issues: right for "
                   "examples and tests, never on a real W-2";
          },
          ssaRule);
    }
    if (digits.substr(3, 2) == u"00") {
      Add(Severity::Error, RuleCode::SsnNeverIssued, c,
          [&] { return Quoted(c, v) + " has the group number 00, which the SSA never issues"; }, ssaRule);
    }
    if (digits.substr(5) == u"0000") {
      Add(Severity::Error, RuleCode::SsnNeverIssued, c,
          [&] { return Quoted(c, v) + " has the serial number 0000, which the SSA never issues"; }, ssaRule);
    }
  }

  void CheckEin() {
    const int c = field::employerEin;
    const std::u16string_view v = Value(c);
    const char* const expected = "9 digits, as NN-NNNNNNN, with a prefix the IRS assigns";
    if (v.empty()) return Add(Severity::Error, RuleCode::EinMissing, c, "no employer identification number", expected);
    if (Padded(c, 9)) {
      return Add(Severity::Error, RuleCode::EinPadded, c,
                 [&] { return PaddedSentence(c, 9, v); },
                 expected);
    }
    const std::optional<NineDigits> nine = DigitsWithoutHyphens(v);
    if (!nine) {
      return Add(Severity::Error, RuleCode::EinNotNineDigits, c, [&] { return Quoted(c, v) + " is not 9 digits"; },
                 expected);
    }
    const std::u16string_view digits = nine->view();
    if (!HasHyphensAt(v, {2})) {
      Add(Severity::Warning, RuleCode::EinHyphen, c, [&] { return Quoted(c, v) + " has its hyphen out of place"; },
          expected);
    }
    const std::u16string_view prefix = digits.substr(0, 2);
    if (prefix == u"00") {
      Add(Severity::Warning, RuleCode::EinExamplePrefix, c,
          [&] {
            return Quoted(c, v) + " has the prefix 00, which the IRS never assigns: right for examples "
                   "and tests, never on a real W-2";
          },
          expected);
    } else if (EinPrefixes.find(prefix) == std::u16string_view::npos) {
      Add(Severity::Error, RuleCode::EinUnassignedPrefix, c,
          [&] { return Quoted(c, v) + " has the prefix " + Utf16ToUtf8(prefix) + ", which the IRS does not assign"; },
          expected);
    }
  }

  void Required(int c, Severity severity, const char* what) {
    if (Value(c).empty()) {
      Add(severity, RuleCode::ValueMissing, c, [&] { return std::string(what) + " is missing"; },
          "a value; the copies print one here");
    }
  }

  // The copy prints NormalizeStateCode of the field: a number indexes the form's table,
  // anything else gives its first two letters in capitals.
  void CheckState(int c) {
    const std::u16string_view v = Value(c);
    if (v.empty()) return;
    const bool address = c == field::employerState || c == field::employeeState;
    const char* const expected = address ? "a two-letter USPS state or territory code such as IL"
                                         : "the two-letter USPS code of a state or territory such as IL";
    const std::u16string printed = pdf::NormalizeStateCode(v);
    if (AllDigits(v)) {
      if (IsStateTableCode(printed)) return;
      return Add(Severity::Error, RuleCode::StateUnknown, c,
                 [&] { return Quoted(c, v) + " names no state, so nothing prints"; }, expected);
    }
    const bool known = IsStateTableCode(printed) ||
                       (address && std::find(std::begin(AddressOnlyCodes), std::end(AddressOnlyCodes),
                                             printed) != std::end(AddressOnlyCodes));
    if (v.size() == 2 && known) return;
    Add(Severity::Error, RuleCode::StateUnknown, c,
        [&] { return Quoted(c, v) + " is not a USPS code; the copy prints its first two letters, " + Quoted(c, printed); },
        expected);
  }

  void CheckZip(int c) {
    const std::u16string_view v = Value(c);
    const char* const expected = "5 digits, or ZIP+4 as NNNNN-NNNN";
    if (v.empty()) {
      if (c == field::employeeZip && !Value(field::employeeAddress1).empty()) {
        Add(Severity::Warning, RuleCode::ZipMissing, c, "no ZIP code", expected);
      }
      return;
    }
    if (Padded(c, 5)) {
      return Add(Severity::Error, RuleCode::ZipPadded, c,
                 [&] { return PaddedSentence(c, 5, v); },
                 expected);
    }
    if (!IsZipShaped(v)) {
      Add(Severity::Warning, RuleCode::ZipNotUs, c, [&] { return Quoted(c, v) + " is not a US ZIP code"; }, expected);
    }
  }

  void CheckAmount(int c) {
    const std::u16string& raw = Raw(c);
    if (const auto cents = Cents(raw)) {  // before the trimmed copy: almost every amount is one
      cents_[static_cast<size_t>(c)] = cents;
      return;
    }
    const std::u16string v = Trim(raw);
    if (v.empty()) return;
    const char* const expected = "digits with at most two decimals after a point, such as 1234.50: "
                                 "no $, no thousands separators, not negative";
    const auto why = [&] {
      const size_t dot = v.find(u'.');
      if (v.find(u'$') != std::u16string::npos) return Quoted(c, raw) + " holds a dollar sign";
      if (v.find(u',') != std::u16string::npos) return Quoted(c, raw) + " holds a comma";
      if (v[0] == u'-' || v[0] == u'(') return Quoted(c, raw) + " is negative";
      if (v != raw) return Quoted(c, raw) + " has blanks around it";
      if (dot != std::u16string::npos && AllDigits(v.substr(dot + 1)) && Cents(v.substr(0, dot + 3))) {
        return Quoted(c, raw) + " has more than two decimals";
      }
      return Quoted(c, raw) + " is not an amount the copy can print";
    };
    Add(Severity::Error, RuleCode::AmountInvalid, c, why, expected);
  }

  void CheckBox9(int c) {
    if (Value(c).empty()) return;
    Add(Severity::Warning, RuleCode::Box9Ignored, c,
        [&] { return "box 9 holds " + Quoted(c, Value(c)) + ", but the employee copies never print box 9"; },
        [] { return "a blank: box 9 is left empty on the " + std::to_string(TaxYear) + " form"; });
  }

  void CheckBox13(int c) {
    const std::u16string v = Lower(Value(c));
    // The copies tick the box for 1, true and on only, whatever the case.
    if (v.empty() || v == u"1" || v == u"true" || v == u"on") return;
    if (v == u"0" || v == u"false" || v == u"off" || v == u"no" || v == u"n") return;
    Add(Severity::Error, RuleCode::Box13Unclear, c,
        [&] { return Quoted(c, Value(c)) + " is neither checked nor blank: the copies leave the box empty"; },
        "1, true or on to tick the box (in a workbook also yes, y, x or TRUE); blank, 0 or "
        "false to leave it empty");
  }

  void CheckBox12(int codeColumn) {
    const int amountColumn = codeColumn + 1;
    const std::u16string_view code = Value(codeColumn);
    const bool hasAmount = !Value(amountColumn).empty();
    if (code.empty() && !hasAmount) return;
    if (code.empty()) {
      if (hasAmount) {
        Add(Severity::Error, RuleCode::Box12NoCode, amountColumn,
            [&] { return "box " + Box(codeColumn) + " has an amount but no code"; },
            [&] { return "a box 12 code in column " + ColumnLetters(codeColumn) + ", or no amount"; });
      }
      return;
    }
    const std::u16string upper = Upper(code);
    const bool known = std::find(Box12Codes.begin(), Box12Codes.end(), upper) != Box12Codes.end();
    if (!known) {
      Add(Severity::Error, RuleCode::Box12UnknownCode, codeColumn,
          [&] { return Quoted(codeColumn, code) + " is not a box 12 code"; },
          [] {
            return "a " + std::to_string(TaxYear) + " box 12 code: A to H, J to N, P to T, V, W, Y, Z, AA, BB, "
                   "DD to HH, II, TA, TP or TT";
          });
    } else if (upper != code) {
      Add(Severity::Warning, RuleCode::Box12LowerCase, codeColumn,
          [&] { return Quoted(codeColumn, code) + " prints in small letters"; },
          [&] { return "the code in capitals, " + Quoted(codeColumn, upper); });
    }
    if (!hasAmount) {
      Add(Severity::Error, RuleCode::Box12NoAmount, codeColumn,
          [&] { return "box " + Box(codeColumn) + " has the code " + Quoted(codeColumn, code) + " but no amount"; },
          [&] { return "its amount in column " + ColumnLetters(amountColumn); });
    }
  }

  // A box 14 line that carries box 14b holds one or two Treasury tipped occupation codes.
  void CheckBox14b() {
    for (int c : Box14LineFields) {
      const std::optional<std::u16string_view> codes = Box14bText(Raw(c));
      if (!codes) continue;
      const char* why = nullptr;
      switch (CheckTippedOccupationCodes(*codes)) {
        case TippedOccupationCodes::Valid: continue;
        case TippedOccupationCodes::NotThreeDigits: why = " are not codes of three digits each"; break;
        case TippedOccupationCodes::MoreThanTwo: why = " are more than two codes"; break;
      }
      Add(Severity::Error, RuleCode::Box14bCodes, c, [&] { return "box 14b's " + Quoted(c, *codes) + why; },
          "one or two Treasury tipped occupation codes of three digits, such as 102 or 102 305");
    }
  }

  std::optional<int64_t> Amount(int c) const {
    // An amount without blanks around it was read by its own column's check.
    if (const auto& read = cents_[static_cast<size_t>(c)]) return read;
    const std::u16string_view v = Value(c);
    if (v.empty()) return 0;
    return Cents(v);
  }

  void CheckSocialSecurity() {
    const auto b3 = Amount(field::box3SocialSecurityWages), b4 = Amount(field::box4SocialSecurityTax),
               b7 = Amount(field::box7SocialSecurityTips);
    if (!b3 || !b7) return;
    if (*b3 + *b7 > WageBaseCents) {
      Add(Severity::Error, RuleCode::WageBaseExceeded, field::box3SocialSecurityWages,
          [&] {
            return "box 3 plus box 7 is " + Money(*b3 + *b7) + ", more than the " + std::to_string(TaxYear) +
                   " social security wage base";
          },
          [] { return "box 3 plus box 7 at most " + Money(WageBaseCents); });
    }
    if (!b4) return;
    const int64_t due = AtRate(std::min(*b3 + *b7, WageBaseCents), SocialSecurityRateBasisPoints);
    if (*b4 > due + TaxToleranceCents || *b4 + TaxToleranceCents < due) {
      Add(Severity::Warning, RuleCode::SocialSecurityTaxOff, field::box4SocialSecurityTax,
          [&] { return "box 4 is " + Money(*b4) + ", while 6.2 % of box 3 plus box 7 is " + Money(due); },
          "6.2 % of boxes 3 and 7, within a few cents");
    }
  }

  // Box 6 is 1.45 % of box 5, and 0.9 % more of the part above $200,000: both directions
  // count, since the employer's share (twice the rate) withheld by mistake passes the lower
  // bound.
  void CheckMedicare() {
    const auto b5 = Amount(field::box5MedicareWages), b6 = Amount(field::box6MedicareTax);
    if (!b5 || !b6 || (*b5 == 0 && *b6 == 0)) return;
    const int64_t above = std::max<int64_t>(0, *b5 - AdditionalMedicareThresholdCents);
    const int64_t due = AtRate(*b5, MedicareRateBasisPoints) + AtRate(above, AdditionalMedicareRateBasisPoints);
    if (*b6 > due + TaxToleranceCents || *b6 + TaxToleranceCents < due) {
      Add(Severity::Warning, RuleCode::MedicareTaxOff, field::box6MedicareTax,
          [&] {
            return "box 6 is " + Money(*b6) + ", while the Medicare tax on box 5 is " + Money(due) +
                   (above > 0 ? " (1.45 %, and 0.9 % more above $200,000)" : " (1.45 %)");
          },
          "1.45 % of box 5, and 0.9 % more of box 5 above $200,000, within a few cents");
    }
  }

  void CheckStateRow(int first) {
    const bool hasMoney = !Value(first + 2).empty() || !Value(first + 3).empty();
    if (!hasMoney) return;
    if (Value(first).empty()) {
      Add(Severity::Error, RuleCode::StateRowNoState, first, "state wages or tax without a state",
          [&] { return "the state's USPS code in column " + ColumnLetters(first); });
    }
    if (Value(first + 1).empty()) {
      Add(Severity::Error, RuleCode::StateRowNoStateId, first + 1,
          "state wages or tax without the employer's state ID number",
          [&] { return "the employer's ID number for that state in column " + ColumnLetters(first + 1); });
    }
  }

  // Text columns whose reader turns a number cell into a form of its own: the control number
  // gets two decimals, an employer's state ID loses its fraction.
  void CheckNumberCells() {
    if (cells_ == nullptr) return;
    for (int c : {field::controlNumber, field::state1EmployerStateId, field::state2EmployerStateId}) {
      const import::CellValue& cell = (*cells_)[c];
      if (cell.kind != import::CellKind::Number) continue;
      std::u16string exact;
      import::TwoDecimalForm(cell.number, exact);
      if (c == field::controlNumber) {
        Add(Severity::Warning, RuleCode::NumberWithDecimals, c,
            [&] { return "a number cell, which the copy prints with two decimals as " + Quoted(c, Raw(c)); },
            "the value as a text cell (format the column as Text, or type an apostrophe "
            "before it), so that it prints as typed");
      } else if (Raw(c) + u".00" != exact) {
        Add(Severity::Warning, RuleCode::NumberTruncated, c,
            [&] { return "the number " + Quoted(c, exact) + " prints without its fraction, as " + Quoted(c, Raw(c)); },
            "the ID as a text cell, so that it prints as typed");
      }
    }
  }

  // The spreadsheet shows the formula's result, but the file holds none (its writer never
  // calculated it), so the import reads the cell as empty: the copy would print the box
  // without what the clerk sees.
  void CheckFormulaCells() {
    if (cells_ == nullptr) return;
    for (int c = 0; c < W2FieldCount; ++c) {
      if (!(*cells_)[static_cast<size_t>(c)].formulaWithoutValue) continue;
      Add(Severity::Error, RuleCode::FormulaWithoutValue, c,
          "a formula whose result the workbook does not hold (the program that saved it never "
          "calculated it), so the import reads the cell as empty",
          "the workbook opened and saved again in Excel or LibreOffice, which store each "
          "formula's result, or the value typed in");
    }
  }

  // One pass over the record's characters for what nearly every record lacks: characters
  // beyond ASCII, and control characters (a line break among them). Most values are a few
  // characters long, so they are taken four characters to a 64-bit word.
  void SurveyCharacters() {
    constexpr uint64_t Lanes = 0x0001'0001'0001'0001;  // 1 in each 16-bit lane
    uint64_t all = 0, low = 0;
    for (const std::u16string& f : fields_) {
      const char16_t* p = f.data();
      size_t n = f.size();
      for (; n >= 4; p += 4, n -= 4) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        all |= word;
        // The top bit of a lane is set where the lane is below 0x20, and the word has one
        // only if some lane is (the borrows never reach past such a lane).
        low |= (word - 0x20 * Lanes) & ~word & (0x8000 * Lanes);
      }
      for (; n > 0; ++p, --n) {
        all |= *p;
        low |= *p < 0x20;
      }
    }
    beyondAscii_ = (all & (0xFF80 * Lanes)) != 0;
    controls_ = low != 0;
  }

  void CheckCharacters() {
    // A record all in ASCII, as nearly every one is, has every character in the code page.
    if (!beyondAscii_) return;
    for (int c = 0; c < W2FieldCount; ++c) {
      const ValueKind kind = ReferenceColumns()[static_cast<size_t>(c)].kind;
      if (kind == ValueKind::VoidFlag || kind == ValueKind::Box9) continue;
      const std::u16string& raw = Raw(c);
      // ASCII is all in the code page. The test has no early exit, so that the compiler
      // looks at many characters at a time: nearly every value is ASCII.
      char16_t bits = 0;
      for (const char16_t ch : raw) bits |= ch;
      if (bits < 0x80) continue;
      const std::u16string_view value = Value(c);
      if (value.empty()) continue;
      // What the copy draws: the code page's bytes, with the best fit for what it lacks.
      const std::u16string printed = platform::AnsiToWide(platform::WideToAnsi(value));
      if (printed == value) continue;
      std::u16string which;
      for (size_t i = 0; i < value.size(); ++i) {
        std::u16string one(1, value[i]);
        if (value[i] >= 0xD800 && value[i] <= 0xDBFF && i + 1 < value.size()) one += value[++i];
        if (platform::AnsiToWide(platform::WideToAnsi(one)) != one && which.find(one) == std::u16string::npos) {
          which += one;
        }
      }
      Add(Severity::Warning, RuleCode::NotInCodePage, c,
          [&] {
            return Quoted(c, value) + " has characters the form's font cannot show (" + Quoted(c, which) +
                   "): the copy prints " + Quoted(c, printed);
          },
          "characters of Windows-1252 (Latin letters, accents included)");
    }
  }

  // Every text as the copy draws it, measured by the copy's own fitting.
  void CheckPrintedTexts() {
    pdf::CopyTexts(fields_, /*maskSsn=*/false, texts_);
    for (const pdf::CopyText& t : texts_.texts) {
      if (t.text.empty()) continue;
      // The copy's texts are the record's fields, joined by blanks and commas: only a record
      // with control characters has a text with a line break. Nearly every text is passed
      // here, by its length alone.
      const bool breaks = controls_ && std::any_of(t.text.begin(), t.text.end(), [](char16_t ch) {
                            return ch == u'\n' || ch == u'\r';
                          });
      if (!breaks && fit_.FitsByLength(*t.cell, t.text.size())) continue;
      const std::u16string_view inner = formats::text::WithoutEndWhiteSpace(t.text);
      if (inner.empty()) continue;
      const int c = t.field;
      const bool cityLine = c == field::employerCity || c == field::employeeCity;
      // Built only for a text that has a problem: almost every text has none.
      const auto quoted = [&] { return (cityLine ? "the line " : "") + Quoted(c, t.text); };
      if (breaks && std::any_of(inner.begin(), inner.end(), [](char16_t ch) { return ch == u'\n' || ch == u'\r'; })) {
        if (t.cell->primitive == pdf::layout::Primitive::Fit) {
          Add(Severity::Error, RuleCode::LineBreak, c,
              [&] {
                return quoted() + " holds a line break: the copy prints what follows it on a line of its "
                                  "own, over the box below";
              },
              "the value on one line");
        } else {
          Add(Severity::Warning, RuleCode::LineBreak, c,
              [&] { return quoted() + " holds a line break, which the copy prints as a space"; },
              "the value on one line");
        }
      }
      const pdf::FitVerdict verdict = fit_.Check(*t.cell, t.text);
      if (verdict.outcome == pdf::FitOutcome::Fits) continue;
      Add(Severity::Warning, RuleCode::TooLong, c,
          [&] {
            return quoted() + " is too long for box " + Box(c) + " even at 6 pt: " +
                   (verdict.outcome == pdf::FitOutcome::RunsOut ? "it runs out of its box to the left"
                                                                : "the copy cuts it at its end");
          },
          [&] { return "at most " + Inches(t.cell->width) + " inches of text at 6 pt"; });
    }
  }

  int record_;
  const W2Record& fields_;
  const RowCells* cells_;
  pdf::FitCheck& fit_;
  pdf::CopyTextList& texts_;
  std::vector<Problem>& out_;
  size_t first_;
  bool wantTexts_;
  bool beyondAscii_ = false, controls_ = false;  // of any field, by SurveyCharacters
  // The value the problem being added shows, while its sentences are built.
  struct ShownValue {
    int column = -1;
    std::u16string_view text;
    const std::string* value = nullptr;
  } shown_;
  std::array<std::optional<int64_t>, W2FieldCount> cents_{};  // the amounts read as they stand
};

}  // namespace

void RecordRules::Check(int record, const W2Record& fields, const RowCells* cells,
                        std::vector<Problem>& out, bool texts) {
  Checker(record, fields, cells, fit_, texts_, out, texts).Run();
}

}  // namespace w2forms::rules
