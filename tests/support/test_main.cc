// The tests' main: adopts the environment's locale first, so that a run under a
// comma-decimal locale (LC_ALL=de_DE.UTF-8) shows that nothing depends on the locale.
#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
