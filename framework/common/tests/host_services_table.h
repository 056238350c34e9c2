#ifndef KORV_FRAMEWORK_COMMON_TESTS_HOST_SERVICES_TABLE_H
#define KORV_FRAMEWORK_COMMON_TESTS_HOST_SERVICES_TABLE_H

// Table-driven checks of the common view wrappers against the stand-in host: each
// row calls one wrapper and names the one request the host must receive and what
// the wrapper answers, with the host and with no host bound. Rows of one table run
// in order against one host, so a row may rely on the rows before it.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/common/tests/wrapper_table.h"
#include "framework/gui/PIWindow.h"
#include "standin/host/common_view/CommonViewFamily.h"

namespace hostServicesTest
{
using commonTest::text;

// In an expected pointer list: any non-null address (a wrapper's own local).
inline const void* const kAnyAddress = reinterpret_cast<const void*>(1);

struct WrapperCase
{
  std::string name;
  std::function<std::string()> call;  // calls the wrapper, answers its result as text
  int id;
  korvStandin::RecordKind kind;
  std::vector<int> ints;
  std::vector<double> doubles;
  std::vector<std::string> strings;
  // Catch-all: the pointers list. Bare: one entry, the record pointer itself.
  std::vector<const void*> pointers;
  std::string answer;  // with the stand-in host
  std::string preset;  // with no host bound
  // Fixed records: what else the host must have received.
  std::function<void(const korvStandin::RecordSnapshot&)> check = nullptr;
};

// A row's call for a wrapper with no result: runs `f` and answers "".
template <class F>
std::function<std::string()> none(F f)
{
  return [f] {
    f();
    return std::string();
  };
}

// A plug-in's window proxy that already holds a host handle.
class ParentWindow : public PIGUI::PIWindow
{
public:
  explicit ParentWindow(void* handle)
  {
    hostObject = handle;
    ownsHostObject = false;
  }
};

inline std::string pointerText(const void* p) { return p == nullptr ? "null" : "set"; }

inline void expectPointers(const std::vector<void*>& sent, const std::vector<const void*>& expected)
{
  ASSERT_EQ(sent.size(), expected.size()) << "pointers sent";
  for (std::size_t i = 0; i < sent.size(); ++i)
  {
    if (expected[i] == kAnyAddress)
      EXPECT_NE(sent[i], nullptr) << "pointer " << i;
    else
      EXPECT_EQ(sent[i], expected[i]) << "pointer " << i;
  }
}

// A directory of its own for each test, removed with everything in it.
class TempDir
{
public:
  TempDir()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-host-services-XXXXXX").string();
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

  std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

class HostServicesTest : public commonTest::WrapperTableTest
{
protected:
  // The values with every NaN written as one fixed number, so that a NaN preset
  // compares equal to a NaN in a row (the number shows in a failure's message).
  static std::vector<double> nanAsNumber(std::vector<double> values)
  {
    for (double& v : values)
    {
      if (std::isnan(v))
        v = -123456789.25;
    }
    return values;
  }

  korvStandin::CommonViewFamily& view() { return *host().family<korvStandin::CommonViewFamily>(); }

  void expectRequests(const std::vector<WrapperCase>& rows)
  {
    WrapperTableTest::expectRequests(rows, [](const WrapperCase& row, const korvStandin::RecordSnapshot& sent) {
      EXPECT_EQ(sent.kind, row.kind);
      if (row.kind == korvStandin::RecordKind::CatchAll)
      {
        EXPECT_EQ(sent.ints, row.ints);
        EXPECT_EQ(nanAsNumber(sent.doubles), nanAsNumber(row.doubles));
        EXPECT_EQ(sent.strings, row.strings);
        expectPointers(sent.pointers, row.pointers);
      }
      else if (row.kind == korvStandin::RecordKind::Bare)
        expectPointers({sent.pointer}, row.pointers);
      if (row.check)
        row.check(sent);
    });
  }
};
}

#endif
