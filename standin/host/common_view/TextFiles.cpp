/*
 * Reads and writes whole text files and converts between lists of fields and single lines. Reading
 * collects the content in a local string first, and writing is handed to korvCore::writeFileWhole.
 * joinFields and splitFields are inverses for a list of at least one field: raw tabs only
 * separate, since those inside a field are escaped.
 */
#include "standin/host/common_view/TextFiles.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "core/FileRead.h"
#include "core/FileWrite.h"

namespace korvStandin
{
bool readTextFile(const std::string& path, std::string& text, std::string& error, std::size_t maxBytes,
                  korvCore::FileReadRecord* record)
{
  if (path.empty())
  {
    error = "no file name given";
    return false;
  }
  korvCore::InputFile in(path);
  if (!in.isOpen())
  {
    error = "cannot open \"" + path + "\": " + in.reason();
    return false;
  }
  std::string content;
  char buffer[8192];
  // The last block can be short and end the read as failed, so gcount decides whether bytes still
  // came: 10000 bytes arrive as 8192 and then 1808.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
  {
    content.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Checked after each block, so an oversized file costs at most one buffer beyond the limit;
    // exactly maxBytes is accepted.
    if (content.size() > maxBytes)
    {
      error = "\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes";
      return false;
    }
  }
  if (in.bad() || !in.record().taken)
  {
    error = "cannot read \"" + path + "\"";
    return false;
  }
  // Reached only on success: after a failure neither the record nor text has been touched.
  if (record != nullptr)
    *record = in.record();
  text.swap(content);
  return true;
}

bool writeTextFile(const std::string& path, const std::string& text, std::string& error)
{
  return korvCore::writeFileWhole(path, text, error);
}

bool writeFileWith(const std::string& path, const std::function<void(std::ostream&)>& write, std::string& error)
{
  return korvCore::writeFileWhole(path, write, error);
}

std::string joinFields(const std::vector<std::string>& fields)
{
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i)
  {
    if (i > 0)
      line += '\t';
    for (char c : fields[i])
    {
      switch (c)
      {
      case '\\': line += "\\\\"; break;
      case '\t': line += "\\t"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      default: line += c; break;
      }
    }
  }
  return line;
}

bool splitFields(const std::string& line, std::vector<std::string>& fields)
{
  // Starts with one field, so n tabs give n + 1 fields and an empty line gives one empty field.
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < line.size(); ++i)
  {
    const char c = line[i];
    if (c == '\t')
    {
      out.emplace_back();
      continue;
    }
    if (c != '\\')
    {
      out.back() += c;
      continue;
    }
    // Steps onto the character after the backslash; a backslash at the end of the line has none.
    if (++i == line.size())
      return false;
    switch (line[i])
    {
    case '\\': out.back() += '\\'; break;
    case 't': out.back() += '\t'; break;
    case 'n': out.back() += '\n'; break;
    case 'r': out.back() += '\r'; break;
    default: return false;
    }
  }
  fields.swap(out);
  return true;
}

std::vector<std::string> splitLines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
  {
    // getline removes only the "\n". Dropping a "\r" here loses no field data, because joinFields
    // writes a carriage return as an escape.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}
}
