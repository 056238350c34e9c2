// Fuzz entry point of the time-late configuration reader (.tlml): any bytes, read as a
// configuration document on the process's stand-in host (its problems are collected in
// the configuration).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzHost.h"
#include "plugins/lagwatch/TimeLateConfig.h"
#include "plugins/lagwatch/TimeLateDialog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  TimeLate::TimeLateConfig config;
  config.settings.goodColor = TimeLate::GOOD_COLOR;
  std::string error;
  TimeLate::readTimeLateConfig(in, config, error);
  return 0;
}
