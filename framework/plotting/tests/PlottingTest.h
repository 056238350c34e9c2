#ifndef KORV_FRAMEWORK_PLOTTING_TESTS_PLOTTINGTEST_H
#define KORV_FRAMEWORK_PLOTTING_TESTS_PLOTTINGTEST_H

// Shared by the plotting tests: the stand-in host standing in for Tavlix, and the
// table of one family's requests. Each case calls one wrapper and names the one
// request the host must receive (its lists as the wrapper pushed them), what the
// wrapper answers with the stand-in host and with no host bound. Cases of one table
// run in order against one host, so a case may rely on the cases before it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/common/tests/wrapper_table.h"
#include "framework/plotting/PITavlixRequests.h"
#include "framework/plotting/PITavlixTypes.h"
#include "standin/host/plotting/PlottingFamily.h"

namespace plottingTest
{
using commonTest::text;

inline UTILS::UnitType_t unit(int code) { return static_cast<UTILS::UnitType_t>(code); }
const UTILS::UnitType_t kNoUnit = unit(0);
const UTILS::UnitType_t kSeconds = unit(1);
const UTILS::UnitType_t kDegrees = unit(11);
const UTILS::UnitType_t kMetres = unit(20);
const UTILS::UnitType_t kKilometres = unit(21);
const UTILS::UnitType_t kMetresPerSecond = unit(40);

// An expected element of the pointer list: a value, the value a variable holds when
// the request is checked (a handle an earlier case kept), or any non-null address
// (the wrapper's own copy of an argument, or its result variable).
struct Ptr
{
  const void* value = nullptr;
  void* const* slot = nullptr;
  bool own = false;
};
inline Ptr is(const void* p) { return Ptr{p, nullptr, false}; }
inline Ptr held(void* const* slot) { return Ptr{nullptr, slot, false}; }
inline Ptr own() { return Ptr{nullptr, nullptr, true}; }
const Ptr null = is(nullptr);

struct RequestCase
{
  std::string name;
  PITavlix::Request request;
  std::function<std::string()> call;  // calls the wrapper, answers its result as text
  int id;
  std::vector<int> ints;
  std::vector<double> doubles;
  std::vector<std::string> strings;
  std::vector<Ptr> pointers;
  std::string answer;  // with the stand-in host as Tavlix
  std::string preset;  // with no host bound
};

// A case's call of a wrapper with no result: runs `f` and answers "".
template <class F>
std::function<std::string()> none(F f)
{
  return [f] {
    f();
    return std::string();
  };
}

// Keeps a handle the host answered in `slot`; answers "handle" or "null".
inline std::string keep(void*& slot, void* answer)
{
  slot = answer;
  return answer != nullptr ? "handle" : "null";
}

// The handles of `list` named by the variables that hold them ("?" for another).
inline std::string handles(const std::vector<void*>& list, const std::vector<std::pair<const char*, void*>>& names)
{
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i)
  {
    std::string name = "?";
    for (const auto& n : names)
    {
      if (n.second == list[i])
        name = n.first;
    }
    out += (i ? "," : "") + name;
  }
  return out + "]";
}

template <class T>
std::string join(const std::vector<T>& list)
{
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i)
    out += (i ? "," : "") + text(list[i]);
  return out + "]";
}

// A file of its own for each test, removed at the end.
class TempFile
{
public:
  explicit TempFile(const std::string& content)
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-plotting-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0)
    {
      path_ = pattern;
      std::FILE* f = ::fdopen(fd, "w");
      std::fputs(content.c_str(), f);
      std::fclose(f);
    }
  }
  ~TempFile()
  {
    if (!path_.empty())
      std::remove(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

class PlottingTest : public commonTest::WrapperTableTest
{
protected:
  void SetUp() override
  {
    WrapperTableTest::SetUp();
    host().setApplication(korvStandin::Application::Tavlix);
  }

  korvStandin::PlottingFamily& plotting() { return *host().family<korvStandin::PlottingFamily>(); }
  korvStandin::PlotModel& model() { return plotting().model(); }

  void expectRequests(const std::vector<RequestCase>& rows)
  {
    WrapperTableTest::expectRequests(rows, [](const RequestCase& row, const korvStandin::RecordSnapshot& sent) {
      EXPECT_EQ(sent.kind, korvStandin::RecordKind::CatchAll);
      EXPECT_EQ(sent.ints, row.ints);
      EXPECT_EQ(sent.doubles, row.doubles);
      EXPECT_EQ(sent.strings, row.strings);
      EXPECT_EQ(sent.options, (std::vector<int>{0, 0, 2, 2, 2, 2, 2, 2, 0}));
      ASSERT_EQ(sent.pointers.size(), row.pointers.size()) << "pointers sent";
      for (std::size_t i = 0; i < sent.pointers.size(); ++i)
      {
        const Ptr& p = row.pointers[i];
        if (p.own)
          EXPECT_NE(sent.pointers[i], nullptr) << "pointer " << i;
        else
          EXPECT_EQ(sent.pointers[i], p.slot != nullptr ? *p.slot : p.value) << "pointer " << i;
      }
    });
  }
};

// The cases of each family of requests, for the check that every request has one.
std::vector<RequestCase> dataObjectCases();
std::vector<RequestCase> arrayCases();
std::vector<RequestCase> plotCases();
std::vector<RequestCase> pairCases();
std::vector<RequestCase> overlayCases();
std::vector<RequestCase> tabCases();
std::vector<RequestCase> eventCases();
}

#endif
