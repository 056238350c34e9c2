/*
 * Hands the fuzz entry points one process-wide session, built on the first call, that holds the
 * bound host and a temporary directory. Each call overwrites the same file there, so a report must
 * be read before the next input is written.
 */
#include "plugins/emitcheck/fuzz/FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "framework/binding/PIBase.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/data/DataFamily.h"

namespace emitcheckFuzz
{
namespace
{
struct Session
{
  Session()
  {
    host = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host->setReportGaps(false);
    korvStandin::installServiceFamilies(*host);
    host->family<korvStandin::DataFamily>()->scenario().setReferenceYear(2020);
    g_FunctionMap = host.get();
    g_This = this;
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-emitcheck-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
      path = pattern + "/input.csv";
  }
  // Runs at normal process exit. The globals are cleared here because the host member is destroyed
  // only after this body ends.
  ~Session()
  {
    g_FunctionMap = nullptr;
    g_This = nullptr;
    std::error_code ignored;
    if (!path.empty())
      std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ignored);
  }
  std::unique_ptr<korvStandin::Host> host;
  std::string path;
};
}

std::string inputFile(const std::uint8_t* data, std::size_t size)
{
  static Session session;
  if (std::FILE* f = std::fopen(session.path.c_str(), "wb"))
  {
    // An empty input skips the write, but opening with "wb" has already cut the file to zero
    // bytes, so nothing of the previous input remains.
    if (size > 0)
      std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return session.path;
}
}
