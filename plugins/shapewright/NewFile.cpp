/*
 * Claims a path with an exclusive create, then has the text written over the empty file, so an
 * existing file is reported instead of overwritten.
 */
#include "plugins/shapewright/NewFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/FileWrite.h"

namespace OverlayEditor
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
  // Only reached once the empty file was created here, so the removal frees a name this call took.
  std::remove(path.c_str());
  // "cannot write "PATH": REASON": the path is said by the caller.
  const std::size_t colon = error.find("\": ");
  reason = colon == std::string::npos ? error : error.substr(colon + 3);
  return Created::FAILED;
}
}
