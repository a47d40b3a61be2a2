// A cell of type "d" holds an ISO 8601 date and time; the sheet interface answers with the
// serial day number that Excel would have stored, in the workbook's own date system.
//
// 1900 system (the default): serial 1 is 1900-01-01, and serial 60 is 1900-02-29, a day
// that never was (Lotus 1-2-3 took 1900 for a leap year and Excel kept it). So from
// 1900-03-01 on, the serial counts days from 1899-12-30; before it, from 1899-12-31.
// 1904 system (workbookPr date1904, old Mac workbooks): serial 0 is 1904-01-01.
// A time of day is the fraction of 86,400 seconds. A zone designator ("Z", "+02:00") is
// read and ignored: serials carry no zone, and a writer's zone says nothing about the value.
#pragma once

#include <optional>
#include <string_view>

namespace w2forms::formats {

enum class DateSystem { Excel1900, Excel1904 };

// "2024-03-15", "2024-03-15T10:30:00", "2024-03-15T10:30:00.5Z", or a time alone
// ("10:30:00", "T10:30"). Nothing when the text is not a real date or time.
std::optional<double> IsoDateToSerial(std::string_view text, DateSystem system);

}  // namespace w2forms::formats
