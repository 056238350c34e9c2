#ifndef KORV_UTILS_NEWFILE_H
#define KORV_UTILS_NEWFILE_H

// Files written under names of the writer's own making (quick-drawn shapes, the work a
// new scenario took away): each is a new file, never one that was there.

#include <ctime>
#include <string>

namespace UTILS
{
enum class Created
{
  OK,
  EXISTS,  // something is at the path: nothing was written
  FAILED
};

// Creates a new file holding the text; never replaces anything at the path. The name is
// taken first by an empty file made only where nothing is, which the whole text then
// replaces at once (no part of it is ever seen under the name); on failure the name is
// given back and `reason` says why (without the path).
Created createNewFile(const std::string& path, const std::string& text, std::string& reason);

// The folder where a plug-in keeps what a person would otherwise lose: KORVID_HOME, or
// HOME without it, without a trailing "/"; empty when neither is set.
std::string keptWorkFolder();

// How many names createTimeStampedFile tries.
constexpr int TIME_STAMPED_NAME_TRIES = 100;

// A new file in `folder` named `stem` + the local time of `when` (YYYYMMDD-HHMMSS) +
// `extension`; when that name is taken, with "-2", "-3", ... after the time, up to
// TIME_STAMPED_NAME_TRIES names. OK: `path` is the file written. EXISTS: every name
// was taken (`path` the last one tried). FAILED: `path` the name tried, `reason` why.
Created createTimeStampedFile(const std::string& folder, const std::string& stem, const std::string& extension,
                              const std::string& text, std::string& path, std::string& reason,
                              std::time_t when = std::time(nullptr));
}

#endif
