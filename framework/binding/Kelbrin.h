#ifndef KORV_FRAMEWORK_BINDING_KELBRIN_H
#define KORV_FRAMEWORK_BINDING_KELBRIN_H

#include <string>

// Identity of the software release the plug-ins belong to. Fixed at build time.
namespace Kelbrin
{
std::string compileDate();         // "Mar 13 2020"
std::string compileTime();         // "11:37:13"
int compileYearDate();             // 2020
int compileMonthDate();            // months counted from 0: March is 2
int compileDayDate();              // 13
int compileDateAsInt();            // ((y - 2000) * 12 + m) * 31 + d
int compileSWMajorRevisionInt();
int compileSWMinorRevisionInt();
int compileSWPatchLevelInt();
std::string compileSWMajorRevision();
std::string compileSWMinorRevision();
std::string compileSWPatchLevel();
std::string compileSWVersion();    // "10.0"
std::string compileSWRCLevel();    // "SR7"
std::string compileRepositoryRevision();
int expectedNextReleaseMonth();
int expectedNextReleaseYear();
std::string companyName();
std::string companyInfo();
std::string companyContact();
std::string fullSWVersion();             // 10.0_SR7_linux64_gcc-4.4
std::string compileSWVersionDateTime();  // 10.0 Mar 13 2020 11:37:13

// The full version text for a given release-candidate level; fullSWVersion() uses
// the release's own level.
std::string fullSWVersion(const std::string& rcLevel);
}

#endif
