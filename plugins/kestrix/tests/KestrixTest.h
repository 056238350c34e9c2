#ifndef KORV_KESTRIX_TESTS_KESTRIXTEST_H
#define KORV_KESTRIX_TESTS_KESTRIXTEST_H

// Test support for the plug-in side of the DIS plug-in: a temporary folder, the
// committed test data, standard output captured, a fixed system clock, and the
// stand-in host's notifications, registry and scenario.

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/ScopedLocale.h"
#include "core/SystemTimeSource.h"
#include "standin/host/Host.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/gui/GuiFamily.h"

namespace kestrixTest
{
// A file of the committed test data.
inline std::string dataPath(const std::string& name)
{
  const char* dir = std::getenv("KORV_KESTRIX_TESTDATA");
  EXPECT_NE(nullptr, dir) << "KORV_KESTRIX_TESTDATA is not set";
  return dir != nullptr ? std::string(dir) + "/" + name : name;
}

// A temporary folder, removed with everything in it.
class TempDir
{
public:
  TempDir()
  {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("kestrix-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir()
  {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Writes a file in the folder (bytes as given) and answers its path.
  std::string write(const std::string& name, const std::string& content) const
  {
    const std::string file = path(name);
    std::ofstream out(file, std::ios::binary);
    out << content;
    return file;
  }
  std::string path(const std::string& name) const { return (path_ / name).string(); }
  std::string path() const { return path_.string(); }

private:
  std::filesystem::path path_;
};

using korvTest::ScopedLocale;

// Everything written to std::cout while it lives.
class StdoutCapture
{
public:
  StdoutCapture() : previous_(std::cout.rdbuf(text_.rdbuf())) {}
  ~StdoutCapture() { std::cout.rdbuf(previous_); }
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;
  std::string text() const { return text_.str(); }

private:
  std::ostringstream text_;
  std::streambuf* previous_;
};

// The system clock fixed at a time the test moves by hand (seconds since 1970). The
// reception thread may read it while the test moves it.
class FixedClock
{
public:
  explicit FixedClock(double now)
      : now_(std::make_shared<std::atomic<double>>(now)), source_([n = now_] {
          return korvCore::SystemClockReading::fromSeconds(n->load());
        })
  {
  }
  void set(double now) { now_->store(now); }
  void advance(double seconds) { now_->store(now_->load() + seconds); }
  double now() const { return now_->load(); }

private:
  std::shared_ptr<std::atomic<double>> now_;
  korvCore::ScopedSystemTimeSource source_;
};

inline korvStandin::NotificationLog& notifications(korvStandin::Host& host)
{
  return host.family<korvStandin::CommonCoreFamily>()->notifications();
}

// The texts of the notifications of one severity, in order.
inline std::vector<std::string> notices(korvStandin::Host& host, int severity)
{
  std::vector<std::string> texts;
  for (const auto& n : notifications(host).notifications())
  {
    if (n.severity == severity)
      texts.push_back(n.text);
  }
  return texts;
}

// Every notification text, in order.
inline std::vector<std::string> allNotices(korvStandin::Host& host)
{
  std::vector<std::string> texts;
  for (const auto& n : notifications(host).notifications())
    texts.push_back(n.text);
  return texts;
}

inline korvStandin::HostRegistry& registry(korvStandin::Host& host)
{
  return host.family<korvStandin::GuiFamily>()->registry();
}
}

#endif
