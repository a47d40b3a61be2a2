// The facts of the 2026 tax year that the form's rules rest on, in one place: the checks
// read them here, and a new tax year changes this file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace w2forms::rules {

inline constexpr int TaxYear = 2026;

// The social security wage base for 2026 (SSA, October 2025), in cents.
inline constexpr int64_t WageBaseCents = 18'450'000;
// The employee's tax rates, in hundredths of a per cent: social security 6.2 %, Medicare
// 1.45 %, and the additional Medicare tax of 0.9 % that the employer withholds from the
// wages it pays above $200,000 in the year.
inline constexpr int64_t SocialSecurityRateBasisPoints = 620;
inline constexpr int64_t MedicareRateBasisPoints = 145;
inline constexpr int64_t AdditionalMedicareRateBasisPoints = 90;
inline constexpr int64_t AdditionalMedicareThresholdCents = 20'000'000;
// Payroll rounds the tax of each pay period, so the year's total may differ from the rate
// applied to the year's wages by a few cents.
inline constexpr int64_t TaxToleranceCents = 5;

// The box 12 codes of the 2026 Form W-2; TA, TP and TT are new that year.
inline constexpr std::array<std::u16string_view, 33> Box12Codes = {
    u"A",  u"B",  u"C",  u"D",  u"E",  u"F",  u"G",  u"H",  u"J",  u"K",  u"L",
    u"M",  u"N",  u"P",  u"Q",  u"R",  u"S",  u"T",  u"V",  u"W",  u"Y",  u"Z",
    u"AA", u"BB", u"DD", u"EE", u"FF", u"GG", u"HH", u"II", u"TA", u"TP", u"TT"};

// The EIN prefixes that IRS campuses, the online application and the SBA assign (the IRS's
// list of valid EIN prefixes). 00 is never assigned, so sample data uses it.
inline constexpr std::u16string_view EinPrefixes =
    u"01 02 03 04 05 06 10 11 12 13 14 15 16 20 21 22 23 24 25 26 27 30 31 32 33 34 35 36 37 "
    u"38 39 40 41 42 43 44 45 46 47 48 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 "
    u"68 71 72 73 74 75 76 77 80 81 82 83 84 85 86 87 88 90 91 92 93 94 95 98 99";

}  // namespace w2forms::rules
