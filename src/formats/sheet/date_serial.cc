// ISO 8601 to Excel serial day numbers.
#include "formats/sheet/date_serial.h"

#include <cstdint>

#include "formats/text/ascii.h"

namespace w2forms::formats {
namespace {

// Days from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(unsigned y, unsigned m) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

class Cursor {
 public:
  explicit Cursor(std::string_view t) : t_(t) {}
  bool Done() const { return i_ == t_.size(); }
  bool Peek(char c) const { return i_ < t_.size() && t_[i_] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++i_;
    return true;
  }
  // Exactly `count` digits.
  bool Digits(int count, unsigned& value) {
    value = 0;
    for (int k = 0; k < count; ++k, ++i_) {
      if (i_ >= t_.size() || !text::IsAsciiDigit(static_cast<unsigned char>(t_[i_]))) return false;
      value = value * 10 + static_cast<unsigned>(t_[i_] - '0');
    }
    return true;
  }
  // The digits of a decimal fraction, as a value below one.
  double Fraction() {
    double value = 0, scale = 0.1;
    while (i_ < t_.size() && text::IsAsciiDigit(static_cast<unsigned char>(t_[i_]))) {
      value += (t_[i_++] - '0') * scale;
      scale /= 10;
    }
    return value;
  }

 private:
  std::string_view t_;
  size_t i_ = 0;
};

// hh:mm[:ss[.fff]] then an optional zone, as a fraction of a day.
std::optional<double> ParseTime(Cursor& c) {
  unsigned h = 0, m = 0, s = 0;
  if (!c.Digits(2, h) || !c.Take(':') || !c.Digits(2, m)) return std::nullopt;
  double seconds = 0;
  if (c.Take(':')) {
    if (!c.Digits(2, s)) return std::nullopt;
    seconds = s;
    if (c.Take('.') || c.Take(',')) seconds += c.Fraction();
  }
  // 24:00:00 is the end of a day, which ISO 8601 allows.
  if (h > 24 || m > 59 || s > 59 || (h == 24 && (m || seconds > 0))) return std::nullopt;
  if (c.Take('+') || c.Take('-')) {
    unsigned zh = 0, zm = 0;
    if (!c.Digits(2, zh) || (c.Take(':') && !c.Digits(2, zm)) || zh > 23 || zm > 59)
      return std::nullopt;
  } else {
    c.Take('Z');
  }
  if (!c.Done()) return std::nullopt;
  return (h * 3600.0 + m * 60.0 + seconds) / 86400.0;
}

}  // namespace

std::optional<double> IsoDateToSerial(std::string_view text, DateSystem system) {
  Cursor c(text);
  if (text.size() >= 3 && (text[0] == 'T' || text[2] == ':')) {
    c.Take('T');
    return ParseTime(c);
  }
  unsigned y = 0, m = 0, d = 0;
  if (!c.Digits(4, y) || !c.Take('-') || !c.Digits(2, m) || !c.Take('-') || !c.Digits(2, d))
    return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
  double time = 0;
  if (c.Take('T') || c.Take(' ')) {
    const auto t = ParseTime(c);
    if (!t) return std::nullopt;
    time = *t;
  } else if (!c.Done()) {
    return std::nullopt;
  }
  const int64_t days = DaysFromCivil(y, m, d);
  int64_t serial = 0;
  switch (system) {
    case DateSystem::Excel1900:
      serial = days - DaysFromCivil(1899, 12, days >= DaysFromCivil(1900, 3, 1) ? 30 : 31);
      break;
    case DateSystem::Excel1904:
      serial = days - DaysFromCivil(1904, 1, 1);
      break;
  }
  return static_cast<double>(serial) + time;
}

}  // namespace w2forms::formats
