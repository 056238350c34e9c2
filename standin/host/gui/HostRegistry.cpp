#include "standin/host/gui/HostRegistry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/String.h"

namespace korvStandin
{
namespace
{
const char kHeader[] = "korvid-standin registry 1";

std::string escape(const std::string& text)
{
  std::string out;
  out.reserve(text.size());
  for (char c : text)
  {
    switch (c)
    {
    case '\\': out += "\\\\"; break;
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    default: out += c;
    }
  }
  return out;
}

// Undoes escape(); false for a lone backslash or an unknown escape.
bool unescape(const std::string& text, std::string& out, std::string& fault)
{
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i)
  {
    if (text[i] != '\\')
    {
      out += text[i];
      continue;
    }
    if (++i == text.size())
    {
      fault = "a backslash ends the text";
      return false;
    }
    switch (text[i])
    {
    case '\\': out += '\\'; break;
    case 't': out += '\t'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    default: fault = std::string("unknown escape \\") + text[i]; return false;
    }
  }
  return true;
}

std::string folderOf(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// What reading the registry file found.
enum class FileState
{
  Missing,
  Read,
  Refused  // there, but not a registry file that can be read: `error` says why
};

// Read as every file is read (korvCore::readFileWhole: a named pipe or a device in the
// file's place is refused by name at once, never waited on); `record` says what was read.
FileState readFile(const std::string& path, std::map<std::string, std::string>& values, std::string& error,
                   korvCore::FileReadRecord* record = nullptr)
{
  std::string text, why;
  switch (korvCore::readFileWhole(path, text, why, record))
  {
  case korvCore::FileReadFailure::NONE: break;
  case korvCore::FileReadFailure::MISSING:
    if (why == "no such file")
      return FileState::Missing;
    error = "cannot open registry file " + path + ": " + why;
    return FileState::Refused;
  case korvCore::FileReadFailure::NOT_A_FILE:
    error = "registry file " + path + " " + why.substr(why.compare(0, 3, "it ") == 0 ? 3 : 0);
    return FileState::Refused;
  case korvCore::FileReadFailure::UNREADABLE:
    error = "cannot read registry file " + path + ": " + why;
    return FileState::Refused;
  }
  std::string fault;
  if (!HostRegistry::parse(text, values, fault))
  {
    error = "registry file " + path + ": " + fault;
    return FileState::Refused;
  }
  return FileState::Read;
}

// An exclusive lock of the registry file's folder while it is read and written
// again, so that runs sharing the file take turns. The lock is a courtesy between
// runs: where the folder cannot be locked (or another run holds it for more than a
// few seconds) the write goes on without it.
class FolderLock
{
public:
  explicit FolderLock(const std::string& folder)
  {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
      return;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
    {
      if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp)
      {
        ::close(fd_);
        fd_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~FolderLock()
  {
    if (fd_ >= 0)
    {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

private:
  int fd_ = -1;
};
}

std::string HostRegistry::value(const std::string& key) const
{
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

void HostRegistry::setValue(const std::string& key, const std::string& value)
{
  // Such a key would make the file one that no later run reads.
  if (key.find('\0') != std::string::npos)
  {
    tell_("the registry key \"" + korvCore::quotedForMessage(key) + "\" holds a NUL byte; its value is not stored");
    return;
  }
  values_[key] = value;
  if (path_.empty())
    return;
  changed_.insert(key);
  unwritten_ = true;
  if (!putOff_)
    flush();
}

bool HostRegistry::flush(bool retry)
{
  if (path_.empty() || !(unwritten_ || (retry && writeFailed_)))
    return true;
  std::string error;
  return save(error);
}

void HostRegistry::tell_(const std::string& text) const
{
  if (reporter_)
    reporter_(text);
  else
    std::cerr << "korvid-standin: " << text << std::endl;
}

std::string HostRegistry::format(const std::map<std::string, std::string>& values)
{
  std::string out = std::string(kHeader) + "\n";
  for (const auto& entry : values)
    out += escape(entry.first) + "\t" + escape(entry.second) + "\n";
  return out;
}

bool HostRegistry::parse(const std::string& given, std::map<std::string, std::string>& values, std::string& error)
{
  std::map<std::string, std::string> read;
  std::string text = given;
  korvCore::stripByteOrderMark(text);
  if (text.empty())
  {
    values.swap(read);
    return true;
  }
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size())
  {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    // A carriage return is always written escaped: one at a line's end is a line end.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (lineNumber == 1)
    {
      if (line != kHeader)
      {
        error = std::string("line 1 is not \"") + kHeader + "\"";
        return false;
      }
      continue;
    }
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos)
    {
      error = "line " + std::to_string(lineNumber) + " is not a key and a value separated by one tab";
      return false;
    }
    std::string key, value, fault;
    if (!unescape(line.substr(0, tab), key, fault) || !unescape(line.substr(tab + 1), value, fault))
    {
      error = "line " + std::to_string(lineNumber) + ": " + fault;
      return false;
    }
    // A NUL byte is no part of a key a plug-in asks for: "Preci\0sion" would be another
    // key than the "Precision" an editor seems to show, and both would be written back.
    if (key.find('\0') != std::string::npos)
    {
      error = "line " + std::to_string(lineNumber) + ": the key \"" + korvCore::quotedForMessage(key) +
              "\" holds a NUL byte";
      return false;
    }
    read[key] = value;
  }
  values.swap(read);
  return true;
}

bool HostRegistry::attachFile(const std::string& path, std::string& error)
{
  if (path.empty())
  {
    error = "no registry file given";
    return false;
  }
  std::map<std::string, std::string> read;
  FileState state;
  {
    FolderLock lock(folderOf(path));
    state = readFile(path, read, error);
    if (state == FileState::Refused)
      return false;
    if (state == FileState::Missing)
    {
      // A new file: its folder must be there, and the file is written at once so a
      // path that cannot be written is known now, not at the first stored value.
      struct stat folderStat;
      if (::stat(folderOf(path).c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode))
      {
        error = "the folder of registry file " + path + " does not exist";
        return false;
      }
      if (!korvCore::writeFileWhole(path, format(read), error))
        return false;
    }
  }
  values_.swap(read);
  changed_.clear();
  path_ = path;
  writeFailed_ = false;
  unwritten_ = false;
  return true;
}

bool HostRegistry::write_(const std::map<std::string, std::string>& ours, std::string& error) const
{
  FolderLock lock(folderOf(path_));
  // The file as the other runs left it, with this run's keys put over it. A run that
  // writes without the lock (one that waited too long for it) between the reading and
  // the rename is seen by the writer: the file is read and merged again.
  for (int attempt = 0; attempt < 4; ++attempt)
  {
  std::map<std::string, std::string> merged;
  std::string why;
  korvCore::FileReadRecord seen;
  switch (readFile(path_, merged, why, &seen))
  {
  case FileState::Refused:
    error = why + "; it is kept as it is, and this run's registry values are not written to it";
    return false;
  case FileState::Missing: merged = ours; break;
  case FileState::Read:
    for (const std::string& key : changed_)
    {
      const auto it = ours.find(key);
      if (it != ours.end())
        merged[key] = it->second;
    }
    break;
  }
  if (beforeReplace_)
    beforeReplace_();
  korvCore::FileWriteOptions options;
  options.readBefore = &seen;
  const korvCore::FileWriteResult result = korvCore::writeFileWhole(path_, format(merged), options);
  error = result.error;
  if (result.failure != korvCore::FileWriteFailure::CHANGED_ON_DISK)
    return result.written();
  }
  error = "cannot write \"" + path_ + "\": another run keeps changing it";
  return false;
}

bool HostRegistry::save(std::string& error)
{
  if (path_.empty())
  {
    error = "the registry is not attached to a file";
    return false;
  }
  if (!write_(values_, error))
  {
    // Told once; the next changes are tried again, quietly, until one is written.
    if (!writeFailed_)
      tell_(error + " (the registry's values are kept in memory; this is said once)");
    writeFailed_ = true;
    unwritten_ = false;
    return false;
  }
  if (writeFailed_)
    tell_("the registry file " + path_ + " is written again");
  // The file holds this run's keys now: a later write puts over it only what this run
  // sets from here on, so it does not take back what another run stored since.
  changed_.clear();
  writeFailed_ = false;
  unwritten_ = false;
  return true;
}
}
