#include "formats/sheet/date_serial.h"

#include <gtest/gtest.h>

namespace w2forms::formats {
namespace {

// Serials as Excel shows them for these dates (Format Cells > General): 1900-01-01 is 1,
// 1900-02-28 is 59, 1900-03-01 is 61 (60 being the 29 February that 1900 did not have),
// 2024-01-01 is 45292. The 1904 system is 1462 days behind from 1904-01-01 on.
TEST(IsoDateToSerial, Excel1900System) {
  const struct {
    const char* text;
    double serial;
  } cases[] = {
      {"1900-01-01", 1},
      {"1900-02-28", 59},
      {"1900-03-01", 61},
      {"1899-12-31", 0},
      {"2024-01-01", 45292},
      {"2024-02-29", 45351},
      {"2024-03-15T12:00:00", 45366.5},
      {"2024-03-15T06:00", 45366.25},
      {"2024-03-15T18:00:00.000Z", 45366.75},
      {"2024-03-15T18:00:00+02:00", 45366.75},
      {"2024-03-15 00:00:00", 45366},
      {"2024-03-15T24:00:00", 45367},
      {"12:00:00", 0.5},
      {"T06:00:00", 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto serial = IsoDateToSerial(c.text, DateSystem::Excel1900);
    ASSERT_TRUE(serial.has_value());
    EXPECT_DOUBLE_EQ(*serial, c.serial);
  }
}

TEST(IsoDateToSerial, Excel1904System) {
  const struct {
    const char* text;
    double serial;
  } cases[] = {
      {"1904-01-01", 0},
      {"1904-01-02", 1},
      {"2024-01-01", 45292 - 1462},
      {"2024-03-15T12:00:00", 45366.5 - 1462},
      {"1903-12-31", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto serial = IsoDateToSerial(c.text, DateSystem::Excel1904);
    ASSERT_TRUE(serial.has_value());
    EXPECT_DOUBLE_EQ(*serial, c.serial);
  }
}

TEST(IsoDateToSerial, RefusesWhatIsNoDate) {
  for (const char* text : {"", "2024", "2024-13-01", "2023-02-29", "1900-02-29", "2024-04-31",
                           "2024-00-10", "2024-03-15T25:00", "2024-03-15T12:60", "2024-3-5",
                           "2024-03-15T", "2024-03-15x", "15/03/2024", "45366"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(IsoDateToSerial(text, DateSystem::Excel1900).has_value());
  }
}

}  // namespace
}  // namespace w2forms::formats
