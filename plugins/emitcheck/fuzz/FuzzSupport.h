#ifndef KORV_PLUGINS_EMITCHECK_FUZZ_FUZZSUPPORT_H
#define KORV_PLUGINS_EMITCHECK_FUZZ_FUZZSUPPORT_H

// What the fuzz entry points share: a stand-in host (reference year 2020) bound to
// the framework once per process, and the input written to a report file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace emitcheckFuzz
{
// Binds the host on the first call. Answers the path of a ".csv" file in a
// temporary directory of this process that now holds exactly the input bytes.
std::string inputFile(const std::uint8_t* data, std::size_t size);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#endif
