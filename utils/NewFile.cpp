/*
 * Creates files without taking over a name already in use, and picks the folder and time-stamped
 * names for them. Exclusive creation claims the name first, and the text is then written through
 * the whole-file writer. A name already taken is reported apart from other failures, which lets
 * the time-stamped form try the next number.
 */
#include "utils/NewFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/FileWrite.h"
#include "core/String.h"

namespace UTILS
{
Created createNewFile(const std::string& path, const std::string& text, std::string& reason)
{
  std::FILE* file = std::fopen(path.c_str(), "wx");
  if (file == nullptr)
  {
    if (errno == EEXIST)
      return Created::EXISTS;
    reason = std::strerror(errno);
    return Created::FAILED;
  }
  std::fclose(file);
  std::string error;
  if (korvCore::writeFileWhole(path, text, error))
    return Created::OK;
  // Removes the file claimed above, so a failed write does not leave the name occupied.
  std::remove(path.c_str());
  // "cannot write "PATH": REASON": the path is said by the caller.
  const std::size_t colon = error.find("\": ");
  // The 3 skips the quote, colon and blank that were searched for.
  reason = colon == std::string::npos ? error : error.substr(colon + 3);
  return Created::FAILED;
}

std::string keptWorkFolder()
{
  std::string folder = korvCore::getEnvVar("KORVID_HOME");
  if (folder.empty())
    folder = korvCore::getEnvVar("HOME");
  // "/home/x//" becomes "/home/x", while a lone "/" is kept.
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  return folder;
}

Created createTimeStampedFile(const std::string& folder, const std::string& stem, const std::string& extension,
                              const std::string& text, std::string& path, std::string& reason, std::time_t when)
{
  char stamp[32] = "";
  std::tm local{};
  if (localtime_r(&when, &local) != nullptr)
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string base = folder;
  while (!base.empty() && base.back() == '/')
    base.pop_back();
  base += "/" + stem + stamp;
  Created created = Created::EXISTS;
  // The second try appends "-2", the third "-3". Success or a real failure ends the loop at once,
  // and path keeps the last name tried.
  for (int n = 1; n <= TIME_STAMPED_NAME_TRIES && created == Created::EXISTS; ++n)
  {
    path = base + (n == 1 ? std::string() : "-" + std::to_string(n)) + extension;
    created = createNewFile(path, text, reason);
  }
  return created;
}
}
