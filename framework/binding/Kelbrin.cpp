/*
 * Supplies the release's fixed version, date and contact values and joins some of them into longer
 * texts. The values are literals, so the date text and its separate year, month and day must be
 * changed together.
 */
#include "framework/binding/Kelbrin.h"

namespace Kelbrin
{
std::string compileDate() { return "Mar 13 2020"; }
std::string compileTime() { return "11:37:13"; }
int compileYearDate() { return 2020; }
int compileMonthDate() { return 2; }
int compileDayDate() { return 13; }

int compileDateAsInt()
{
  // Each month takes 31 slots, so later dates give larger numbers: (20 * 12 + 2) * 31 + 13 = 7515.
  return ((compileYearDate() - 2000) * 12 + compileMonthDate()) * 31 + compileDayDate();
}

int compileSWMajorRevisionInt() { return 10; }
int compileSWMinorRevisionInt() { return 0; }
int compileSWPatchLevelInt() { return 0; }
std::string compileSWMajorRevision() { return std::to_string(compileSWMajorRevisionInt()); }
std::string compileSWMinorRevision() { return std::to_string(compileSWMinorRevisionInt()); }
std::string compileSWPatchLevel() { return std::to_string(compileSWPatchLevelInt()); }
std::string compileSWVersion() { return "10.0"; }
std::string compileSWRCLevel() { return "SR7"; }
std::string compileRepositoryRevision() { return "2020-03-13"; }
int expectedNextReleaseMonth() { return 9; }
int expectedNextReleaseYear() { return 2020; }
std::string companyName() { return "Korvid Visualisation Group, Plug-in Team"; }
std::string companyInfo() { return "https://korvid.example.org"; }
std::string companyContact() { return "korvid-support@example.org"; }

std::string fullSWVersion(const std::string& rcLevel)
{
  // An empty level leaves out its part: 10.0_linux64_gcc-4.4. The three named levels also get the
  // repository revision, as in 10.0_DEV_ followed by the revision; SR7 does not.
  std::string text = compileSWVersion();
  if (!rcLevel.empty())
  {
    text += "_" + rcLevel;
    if (rcLevel == "NIGHTLY" || rcLevel == "STABLE" || rcLevel == "DEV")
      text += "_" + compileRepositoryRevision();
  }
  text += "_linux64_gcc-4.4";
  return text;
}

std::string fullSWVersion() { return fullSWVersion(compileSWRCLevel()); }

std::string compileSWVersionDateTime()
{
  return compileSWVersion() + " " + compileDate() + " " + compileTime();
}
}
