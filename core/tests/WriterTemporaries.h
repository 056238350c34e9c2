#ifndef KORV_CORE_TESTS_WRITERTEMPORARIES_H
#define KORV_CORE_TESTS_WRITERTEMPORARIES_H

// The temporaries the whole-file writer (core/FileWrite.h) makes beside the file it
// writes, ".NAME.korv-tmp-PID-N" (the temporary of a long name carries the same mark):
// what a test looks for to tell that a write, done or refused, left none behind.
//
//   EXPECT_EQ(korvTest::writerTemporaries(folder), std::vector<std::string>{});

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace korvTest {

// The names of the writer's temporaries in `folder`, sorted. A folder that cannot be
// listed answers one line that says so, so that a test expecting none fails there
// rather than passing on a folder it never looked into.
inline std::vector<std::string> writerTemporaries(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.find(".korv-tmp-") != std::string::npos) {
      found.push_back(name);
    }
  }
  if (error) {
    return {"(cannot list " + folder + ": " + error.message() + ")"};
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace korvTest

#endif
