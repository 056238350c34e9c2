/*
 * Pins the release strings and numbers that Kelbrin reports, and how the full version string
 * changes with the release level.
 */
#include <gtest/gtest.h>

#include "framework/binding/Kelbrin.h"

TEST(Kelbrin, ReleaseIdentity)
{
  EXPECT_EQ(Kelbrin::fullSWVersion(), "10.0_SR7_linux64_gcc-4.4");
  EXPECT_EQ(Kelbrin::compileSWVersionDateTime(), "10.0 Mar 13 2020 11:37:13");
  EXPECT_EQ(Kelbrin::compileDateAsInt(), 7515);
  EXPECT_EQ(Kelbrin::compileMonthDate(), 2);
  EXPECT_EQ(Kelbrin::compileSWMajorRevision(), "10");
  EXPECT_EQ(Kelbrin::compileSWMinorRevision(), "0");
  EXPECT_EQ(Kelbrin::compileSWPatchLevel(), "0");
  EXPECT_FALSE(Kelbrin::companyName().empty());
  EXPECT_NE(Kelbrin::companyContact().find('@'), std::string::npos);
}

TEST(Kelbrin, FullVersionByReleaseLevel)
{
  // Only the exact upper-case NIGHTLY, STABLE and DEV add the date, so "nightly" goes in like a
  // release name. An empty level drops its underscore too, giving "10.0_linux64" and not
  // "10.0__linux64".
  const std::pair<const char*, const char*> rows[] = {
      {"SR7", "10.0_SR7_linux64_gcc-4.4"},
      {"NIGHTLY", "10.0_NIGHTLY_2020-03-13_linux64_gcc-4.4"},
      {"STABLE", "10.0_STABLE_2020-03-13_linux64_gcc-4.4"},
      {"DEV", "10.0_DEV_2020-03-13_linux64_gcc-4.4"},
      {"nightly", "10.0_nightly_linux64_gcc-4.4"},
      {"", "10.0_linux64_gcc-4.4"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Kelbrin::fullSWVersion(r.first), r.second) << r.first;
}
