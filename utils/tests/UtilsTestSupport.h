#ifndef KORV_UTILS_TESTS_UTILSTESTSUPPORT_H
#define KORV_UTILS_TESTS_UTILSTESTSUPPORT_H

// Test support of the utility library: environment variables set for one scope,
// standard error captured around a call, temporary directories, small files and
// the test data folder.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>
#include "core/tests/ScopedEnv.h"

namespace utilsTest
{
using korvTest::ScopedEnv;

// Runs the call and returns its result together with everything it wrote to
// standard error.
template <class Call>
auto withStderr(Call call) -> std::pair<decltype(call()), std::string>
{
  testing::internal::CaptureStderr();
  auto result = call();
  return {std::move(result), testing::internal::GetCapturedStderr()};
}

// A fresh directory under the system's temporary directory, removed with all it
// holds (links are not followed) when the object goes.
class TempDir
{
public:
  TempDir()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-utils-XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr)
      throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir()
  {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

private:
  std::string path_;
};

// Writes the bytes to the file, replacing it.
inline void writeFile(const std::string& path, const std::string& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The whole file, or "" when it cannot be read.
inline std::string readFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Polls until the path exists or the time is up.
inline bool waitForFile(const std::string& path, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!std::filesystem::exists(path))
  {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The folder of committed test data (KORV_UTILS_TESTDATA, set by CTest).
inline std::string testDataDir()
{
  const char* dir = std::getenv("KORV_UTILS_TESTDATA");
  return dir ? dir : "utils/tests/data";
}

// What the call wrote to standard error.
template <class Call>
std::string stderrOf(Call call)
{
  testing::internal::CaptureStderr();
  call();
  return testing::internal::GetCapturedStderr();
}
}

#endif
