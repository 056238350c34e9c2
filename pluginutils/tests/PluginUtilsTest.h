#ifndef KORV_PLUGINUTILS_TESTS_PLUGINUTILSTEST_H
#define KORV_PLUGINUTILS_TESTS_PLUGINUTILSTEST_H

// Test support of the plug-in utilities: a temporary directory, the committed
// test data, and files read back whole.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <stdlib.h>

namespace puTest
{
// A fresh directory removed with everything in it.
class TempDir
{
public:
  TempDir()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-pluginutils-XXXXXX").string();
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
  bool ok() const { return !path_.empty(); }

private:
  std::string path_;
};

// A file of the committed test data (KORV_PLUGINUTILS_TESTDATA).
inline std::string dataFile(const std::string& name)
{
  const char* dir = std::getenv("KORV_PLUGINUTILS_TESTDATA");
  return (std::filesystem::path(dir ? dir : "pluginutils/tests/data") / name).string();
}

inline std::string readFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes)
{
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}
}

#endif
