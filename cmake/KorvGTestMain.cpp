// The main of the project's GoogleTest programs. The process takes the locale of
// its environment first, as a host's Qt application does when it starts: the
// test command runs the readers and writers of numbers once more under a
// comma-decimal locale (LC_ALL=de_DE.UTF-8), where a conversion that follows the
// process locale reads and writes "1,5" for 1.5.

#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  std::setlocale(LC_ALL, "");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
