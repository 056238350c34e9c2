#include "fuzz/FuzzHost.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "framework/binding/PIBase.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/data/DataFamily.h"

namespace korvFuzz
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
    // In memory where the system has a folder for it: inputs are written many times a second.
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
    std::string pattern = (base / "korv-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
      folder = pattern;
  }
  ~Session()
  {
    g_FunctionMap = nullptr;
    g_This = nullptr;
    std::error_code ignored;
    if (!folder.empty())
      std::filesystem::remove_all(folder, ignored);
  }
  std::unique_ptr<korvStandin::Host> host;
  std::string folder;
  int token = 0;
};

Session& session()
{
  static Session s;
  return s;
}
}

korvStandin::Host& boundHost()
{
  Session& s = session();
  g_FunctionMap = s.host.get();
  g_This = &s.token;
  // The notices of the input before are forgotten: the host keeps no more per input than
  // the reader leaves it (and libFuzzer's leak check sees no growth).
  if (auto* core = s.host->family<korvStandin::CommonCoreFamily>())
    core->notifications().clear();
  return *s.host;
}

std::string inputFile(const std::uint8_t* data, std::size_t size, const std::string& name)
{
  const std::string path = session().folder + "/" + name;
  if (std::FILE* f = std::fopen(path.c_str(), "wb"))
  {
    if (size > 0)
      std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}
}
