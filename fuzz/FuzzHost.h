#ifndef KORV_FUZZ_FUZZHOST_H
#define KORV_FUZZ_FUZZHOST_H

// What the fuzz entry points of plug-in readers share: a stand-in host (virtual clock at
// 0, reference year 2020) bound to the framework linked into the program, made once per
// process, and a scratch file for readers that take a path.

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvStandin
{
class Host;
}

namespace korvFuzz
{
// Binds the framework to the process's host (made on the first call), forgets the notices
// it has kept, and answers it.
korvStandin::Host& boundHost();

// Writes exactly the input bytes to a file named `name` in a temporary folder of this
// process and answers its path (the same path for the same name on every call).
std::string inputFile(const std::uint8_t* data, std::size_t size, const std::string& name = "input");
}

#endif
