#include "standin/host/gui/HostRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/stat.h>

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
}

std::string HostRegistry::value(const std::string& key) const
{
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

void HostRegistry::setValue(const std::string& key, const std::string& value)
{
  values_[key] = value;
  if (path_.empty())
    return;
  std::string error;
  if (!save(error))
  {
    writeFailed_ = true;
    std::cerr << "korvid-standin: " << error << std::endl;
  }
}

std::string HostRegistry::format(const std::map<std::string, std::string>& values)
{
  std::string out = std::string(kHeader) + "\n";
  for (const auto& entry : values)
    out += escape(entry.first) + "\t" + escape(entry.second) + "\n";
  return out;
}

bool HostRegistry::parse(const std::string& text, std::map<std::string, std::string>& values, std::string& error)
{
  std::map<std::string, std::string> read;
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
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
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
  struct stat st;
  if (::stat(path.c_str(), &st) == 0)
  {
    if (!S_ISREG(st.st_mode))
    {
      error = "registry file " + path + " is not a regular file";
      return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in.is_open())
      text << in.rdbuf();
    if (!in.is_open() || in.bad())
    {
      error = "cannot read registry file " + path;
      return false;
    }
    std::string fault;
    if (!parse(text.str(), read, fault))
    {
      error = "registry file " + path + ": " + fault;
      return false;
    }
  }
  else if (errno != ENOENT)
  {
    error = "cannot open registry file " + path + ": " + std::strerror(errno);
    return false;
  }
  else
  {
    // A new file: its folder must be there, and the file is written at once so a
    // path that cannot be written is known now, not at the first stored value.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat folderStat;
    if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode))
    {
      error = "the folder of registry file " + path + " does not exist";
      return false;
    }
    HostRegistry empty;
    empty.path_ = path;
    if (!empty.save(error))
      return false;
  }
  values_.swap(read);
  path_ = path;
  return true;
}

bool HostRegistry::save(std::string& error) const
{
  if (path_.empty())
  {
    error = "the registry is not attached to a file";
    return false;
  }
  const std::string temporary = path_ + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << format(values_);
    out.flush();
    if (!out)
    {
      error = "cannot write registry file " + temporary;
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path_.c_str()) != 0)
  {
    error = "cannot replace registry file " + path_ + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
}
