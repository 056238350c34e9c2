/*
 * Answers questions about files and directories, takes path texts apart, and reads, writes and
 * searches files. Failure is mostly reported by value, as false, -1 or an empty string, so callers
 * must check results. Creating paths, finding free names and probing a directory all rest on the
 * same stat-based type tests. Nothing is remembered between calls: an answer describes the file
 * system at the moment of asking.
 */
#include "utils/FileBase.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <ctime>
#include <fstream>

#include "core/FileRead.h"
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Constants.h"
#include "core/FileWrite.h"
#include "core/String.h"
#include "utils/FileNameText.h"

namespace UTILS
{
namespace
{
// access() follows symbolic links, so a link whose target is gone counts as absent.
bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// stat() follows links too, so a link to a directory has the directory's type.
bool hasType(const std::string& path, mode_t type)
{
  if (path.empty() || !exists(path))
    return false;
  struct stat info;
  return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

std::string forwardSlashes(const std::string& path)
{
  std::string text = path;
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A line counts as empty when nothing but blanks, tabs and carriage returns is
// left of it (what getStrippedLine removes from its end).
bool isBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string stripTrailing(std::string line)
{
  const std::size_t last = line.find_last_not_of(korvCore::STR_WHITE_SPACE_CHARS);
  // When the line is all white space, nothing is found and the erase starts at 0, leaving an empty
  // string.
  line.erase(last == std::string::npos ? 0 : last + 1);
  return line;
}

bool endsWith(const std::string& text, const char* suffix, bool ignoreCase)
{
  const std::size_t length = std::char_traits<char>::length(suffix);
  if (text.size() < length)
    return false;
  const char* tail = text.c_str() + text.size() - length;
  return ignoreCase ? korvCore::caseEqual(tail, suffix) : std::char_traits<char>::compare(tail, suffix, length) == 0;
}

using DirectoryId = std::pair<dev_t, ino_t>;

// Searches depth first and appends matches in the order readdir() gives them, unsorted. openPath
// holds the device and inode of each directory from the start down to the current one, so only
// loops are cut: a directory reachable by two separate routes is searched twice.
template <class Container>
void searchDirectory(const std::string& directory, const char* extension, Container* found, bool fullPaths,
                     bool ignoreCase, bool recursive, std::vector<DirectoryId>& openPath)
{
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr)
    return;
  struct stat self;
  if (fstat(dirfd(dir), &self) == 0)
    openPath.emplace_back(self.st_dev, self.st_ino);
  else
    openPath.emplace_back(0, 0);
  // A null entry ends the loop, whether the directory is exhausted or reading it failed.
  while (const struct dirent* entry = readdir(dir))
  {
    const std::string name = entry->d_name;
    const std::string full = directory + "/" + name;
    struct stat info;
    if (stat(full.c_str(), &info) != 0)
      continue;
    if (S_ISDIR(info.st_mode))
    {
      // The dot test drops "." and ".." along with hidden directories. Hidden files are still
      // matched below.
      if (!recursive || name.empty() || name[0] == '.')
        continue;
      const DirectoryId id(info.st_dev, info.st_ino);
      if (std::find(openPath.begin(), openPath.end(), id) != openPath.end())
        continue;  // a link back into the current path
      searchDirectory(full, extension, found, fullPaths, ignoreCase, recursive, openPath);
    }
    else if (endsWith(full, extension, ignoreCase))
      found->push_back(fullPaths ? full : name);
  }
  openPath.pop_back();
  closedir(dir);
}
}

// Only an explicit dot prefix counts. "a/b" gives false here and in fileIsAbsolute() as well, so
// the two are not opposites.
bool fileIsRelative(const std::string& path)
{
  for (const char* prefix : {"./", "../", ".\\", "..\\"})
    if (path.compare(0, std::char_traits<char>::length(prefix), prefix) == 0)
      return true;
  return false;
}

bool fileIsAbsolute(const std::string& path)
{
  if (path.empty())
    return false;
  // Accepts drive forms such as "C:\x" by looking only for ':' as the second character.
  return path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':');
}

int fileRemove(const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : -1; }

// Deletes outright; there is no recycle folder to restore from.
int fileRecycle(const std::string& path) { return fileRemove(path); }

bool fileIsFile(const std::string& path) { return hasType(path, S_IFREG); }

bool fileIsDirectory(const std::string& path) { return hasType(path, S_IFDIR); }

std::string fileUnreadableReason(const std::string& path) { return korvCore::fileReadRefusal(path); }

// The first variable that is set wins, even when its value is empty. A non-empty result ends in
// '/', so a name can be appended directly: "/var/tmp" becomes "/var/tmp/".
std::string fileTempDir()
{
  std::string dir = "/tmp";
  for (const char* name : {"TMPDIR", "TMP", "TEMP"})
    if (const char* value = std::getenv(name))
    {
      dir = value;
      break;
    }
  if (!dir.empty())
    dir += "/";
  return dir;
}

std::string fileNormalize(const std::string& path)
{
  std::string text = path;
  // The size test keeps the root "/" from becoming empty.
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  return text;
}

std::string filePlaceOf(const std::string& path)
{
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
  if (failed)
    return path;
  // Resolves links in the part of the path that exists and tidies the rest as text, so a file that
  // is yet to be created also gets a place.
  const std::filesystem::path place = std::filesystem::weakly_canonical(absolute, failed);
  return failed ? absolute.lexically_normal().string() : place.string();
}

std::string fileGetLine(const std::string& path, const int& lineNumber)
{
  if (path.empty() || lineNumber < 1)
    return std::string();
  korvCore::InputFile in(path);
  if (!in)
    return std::string();
  std::string line;
  // Lines count from 1 and are read from the start each time. A number past the end gives the same
  // empty string as an empty line.
  for (int n = 1; korvCore::getStrippedLine(in, line); ++n)
    if (n == lineNumber)
      return line;
  return std::string();
}

// Reads from the end, so the cost depends on the last line and what trails it, not on the file's
// size. blockSize changes only the number of reads, never the result.
std::string fileGetLastNonEmptyLine(const std::string& path, const int& blockSize)
{
  if (path.empty() || blockSize < 1)
    return std::string();
  korvCore::InputFile in(path);
  if (!in)
    return std::string();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0)
    return std::string();

  // Walk backwards block by block: first to the last byte of a non-empty line,
  // then on to the start of that line.
  std::vector<char> block(static_cast<std::size_t>(blockSize));
  std::streamoff end = size;  // bytes before `end` are still unread
  std::streamoff contentAt = -1;
  std::streamoff lineStart = -1;
  while (end > 0 && lineStart < 0)
  {
    const std::streamoff begin = std::max<std::streamoff>(0, end - blockSize);
    in.clear();
    in.seekg(begin);
    if (!in.read(block.data(), end - begin))
      return std::string();
    // For "ab\ncd\n\n" the scan passes the two newlines, sets contentAt to 4 at 'd', and meets the
    // newline at 2, so lineStart is 3 and the line is "cd". Both values outlive a block, so a line
    // may span several.
    for (std::streamoff i = end - 1; i >= begin; --i)
    {
      const char c = block[static_cast<std::size_t>(i - begin)];
      if (contentAt < 0)
      {
        if (!isBlankByte(c))
          contentAt = i;
      }
      else if (c == '\n')
      {
        lineStart = i + 1;
        break;
      }
    }
    end = begin;
  }
  if (contentAt < 0)
    return std::string();
  // No newline came before the content, so the line begins at the first byte.
  if (lineStart < 0)
    lineStart = 0;
  std::string line(static_cast<std::size_t>(contentAt - lineStart + 1), '\0');
  in.clear();
  in.seekg(lineStart);
  if (!in.read(&line[0], static_cast<std::streamsize>(line.size())))
    return std::string();
  return stripTrailing(line);
}

bool readFileIntoBuffer(const std::string& path, const unsigned long& size, char* buffer)
{
  if (path.empty() || size == 0 || buffer == nullptr)
    return false;
  korvCore::InputFile in(path);
  if (!in)
    return false;
  // The cap keeps a huge unsigned size from turning negative as a streamsize.
  in.read(buffer, static_cast<std::streamsize>(std::min<unsigned long>(size, LONG_MAX)));
  return true;
}

bool writeBufferToFile(const std::string& path, const unsigned long& size, const char* buffer)
{
  std::string ignored;
  return writeBufferToFile(path, size, buffer, ignored);
}

bool writeBufferToFile(const std::string& path, const unsigned long& size, const char* buffer, std::string& error)
{
  error.clear();
  if (path.empty() || size == 0 || buffer == nullptr)
  {
    error = path.empty() ? "cannot write a file without a name" : "cannot write \"" + path + "\": nothing to write";
    return false;
  }
  // The explicit length keeps zero bytes inside the data from ending it early.
  return korvCore::writeFileWhole(path, std::string(buffer, static_cast<std::size_t>(size)), error);
}

// Picks a name but creates no file. Each attempt shifts the seed by one to get another random
// part, and after the last attempt the name comes back without one.
std::string getTempFileName(const std::string& prefix, const std::string& suffix)
{
  const std::string stem = prefix.empty() ? std::string("tmpfile") : prefix;
  const std::string dir = fileTempDir();
  const unsigned int seedBase = static_cast<unsigned int>(std::clock()) + 1u;
  constexpr unsigned int kAttempts = 62 * 62 * 62;
  for (unsigned int attempt = 0; attempt < kAttempts; ++attempt)
  {
    const std::string candidate = dir + stem + generateRandomString(8, seedBase + attempt) + suffix;
    if (!exists(candidate))
      return candidate;
  }
  return dir + stem + suffix;
}

// Judges by the first line alone: getline() removes the '\n' but leaves a '\r' before it.
bool hasWindowsLineEndings(const std::string& path)
{
  korvCore::InputFile in(path);
  if (!in)
    return false;
  std::string line;
  std::getline(in, line);
  return line.find('\r') != std::string::npos;
}

std::string fileBaseName(const std::string& path)
{
  // Backslashes count as separators, so "a\b.txt" gives "b.txt". A path ending in a separator
  // gives an empty name.
  const std::string text = forwardSlashes(path);
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string filePath(const std::string& path)
{
  const std::string text = forwardSlashes(path);
  // A path of slashes only is returned whole, as cutting at the last slash would turn "/" into an
  // empty string.
  if (text.find_first_not_of('/') == std::string::npos)
    return text;
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? text : text.substr(0, slash);
}

std::string getCurrentDirectory()
{
  char buffer[4096];
  // A directory path that does not fit the buffer makes getcwd() fail and gives an empty string.
  return getcwd(buffer, sizeof(buffer)) != nullptr ? std::string(buffer) : std::string();
}

std::string validBaseName(const std::string& name)
{
  const std::size_t first = name.find_first_not_of(korvCore::STR_WHITE_SPACE_CHARS);
  if (first == std::string::npos)
    return std::string();
  const std::size_t last = name.find_last_not_of(korvCore::STR_WHITE_SPACE_CHARS);
  // Trimming comes first, so that outer blanks do not become underscores: " a b/c?.txt " gives
  // "a_b-c.txt".
  std::string text = name.substr(first, last - first + 1);
  std::replace(text.begin(), text.end(), '/', '-');
  std::replace(text.begin(), text.end(), ' ', '_');
  static const std::string removed = "\\:*?<>|()&;#\"";
  text.erase(std::remove_if(text.begin(), text.end(),
                            [](char c) { return removed.find(c) != std::string::npos; }),
             text.end());
  return text;
}

int makePath(const std::string& path)
{
  if (fileIsDirectory(path))
    return 0;
  if (path.empty())
    return -1;
  // The added slash makes the loop treat the full path as its last prefix. Starting the search at
  // 1 skips a leading slash, so "/a/b" tries "/a" and then "/a/b".
  const std::string text = korvCore::toNativeSeparators(path) + "/";
  for (std::size_t slash = text.find('/', 1); slash != std::string::npos; slash = text.find('/', slash + 1))
  {
    const std::string prefix = fileNormalize(text.substr(0, slash));
    // Prefixes that already exist are passed over. On a failure, the directories made so far
    // remain.
    if (!fileIsDirectory(prefix) && mkdir(prefix.c_str(), 0775) != 0)
      return -1;
  }
  return 0;
}

std::string fileFindNewFileName(const std::string& base, const std::string& joiner)
{
  // With base "log" and joiner "_" the first candidate is "log_1". An empty result means that all
  // 9999 names are taken.
  for (int n = 1; n <= 9999; ++n)
  {
    const std::string candidate = base + joiner + std::to_string(n);
    if (!fileIsDirectory(candidate) && !fileIsFile(candidate))
      return candidate;
  }
  return std::string();
}

// Finds out by creating a file and deleting it again, which also covers read-only file systems.
// The first name tried is "temp.txt1".
bool fileIsDirectoryWriteable(const std::string& directory)
{
  if (directory.empty())
    return false;
  const std::string base = directory + (directory.back() == '/' ? "" : "/") + "temp.txt";
  const std::string probe = fileFindNewFileName(base, "");
  if (probe.empty())
    return false;
  // O_EXCL: the probe never opens (or truncates) something that appeared meanwhile.
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0)
    return false;
  const bool writeable = fileIsFile(probe);
  close(fd);
  fileRemove(probe);
  return writeable;
}

template <class Container>
void findByExtension(const char* directory, const char* extension, Container* found, bool fullPaths,
                     bool ignoreCase, bool recursive)
{
  if (directory == nullptr || extension == nullptr || found == nullptr)
    return;
  // Starts empty for each search; searchDirectory() adds the starting directory itself.
  std::vector<DirectoryId> openPath;
  searchDirectory(directory, extension, found, fullPaths, ignoreCase, recursive, openPath);
}

// The template's body is visible only in this source file, so another container type needs its own
// instantiation here to link.
template void findByExtension<std::vector<std::string>>(const char*, const char*, std::vector<std::string>*, bool,
                                                        bool, bool);
}
