#ifndef KORV_PLUGINS_EMITCHECK_TESTS_EMITCHECKTESTSUPPORT_H
#define KORV_PLUGINS_EMITCHECK_TESTS_EMITCHECKTESTSUPPORT_H

// Test support of the validation plug-in: a temporary directory, report files
// written into it, the committed test data, and a stand-in host whose scenario
// counts its times from a reference year.

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/ScopedLocale.h"
#include "framework/data/PIDataScenario.h"
#include "standin/host/testing/HostFixture.h"

namespace emitcheckTest
{
// A directory of its own, removed with everything in it.
class TempDir
{
public:
  TempDir()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-emitcheck-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
  }
  ~TempDir()
  {
    std::error_code ignored;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes the bytes to the file `name` and answers its path.
  std::string write(const std::string& name, const std::string& bytes) const
  {
    const std::string p = file(name);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    return p;
  }

private:
  std::string path_;
};

using korvTest::ScopedLocale;

// The Turkish locale: the C library's toupper('i') is 'i' and tolower('I') is 'I'
// there, so a keyword folded through it is not found.
constexpr const char* kTurkish = "tr_TR.UTF-8";

// A file of the committed test data.
inline std::string dataFile(const std::string& name)
{
  const char* dir = std::getenv("KORV_EMITCHECK_TESTDATA");
  return (std::filesystem::path(dir ? dir : "plugins/emitcheck/tests/data") / name).string();
}

// The bytes of a file; empty when it cannot be read.
inline std::string slurp(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text joined with line feeds (each line ended by one).
inline std::string lines(const std::vector<std::string>& text)
{
  std::string out;
  for (const std::string& line : text)
    out += line + "\n";
  return out;
}

// A stand-in host with reference year 2020 and a temporary directory.
class ReportTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    korvStandin::HostFixture::SetUp();
    PIData::setReferenceYear(2020);
  }

  std::string write(const std::string& name, const std::string& bytes) { return dir.write(name, bytes); }

  TempDir dir;
};

constexpr double kDay = 86400.0;
// Scenario time range of a whole year 2020.
constexpr double kYearBegin = 0.0;
constexpr double kYearEnd = 366 * kDay;
}

#endif
