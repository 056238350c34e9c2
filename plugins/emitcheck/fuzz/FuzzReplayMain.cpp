// Without libFuzzer: runs every file named on the command line (or found in a named
// directory) through the entry point once.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "plugins/emitcheck/fuzz/FuzzSupport.h"

namespace
{
void runOne(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
}

int main(int argc, char** argv)
{
  std::size_t count = 0;
  for (int i = 1; i < argc; ++i)
  {
    const std::filesystem::path arg(argv[i]);
    std::error_code error;
    if (std::filesystem::is_directory(arg, error))
    {
      for (const auto& entry : std::filesystem::directory_iterator(arg, error))
        if (entry.is_regular_file())
        {
          runOne(entry.path());
          ++count;
        }
    }
    else
    {
      runOne(arg);
      ++count;
    }
  }
  std::cout << "ran " << count << " inputs" << std::endl;
  return 0;
}
