// Export of icon-list rows as GOG overlay text or as a delimited text table.

#include <ostream>
#include <vector>

#include "core/FileWrite.h"
#include "foxwidgets/FUFoxUtils.h"

#include <fox-1.6/fx.h>

namespace UTILS
{
namespace
{
bool streamFailed(const std::ostream& out) { return (out.rdstate() & (std::ios::badbit | std::ios::failbit)) != 0; }

bool hasLineBreak(const FX::FXString& text) { return text.find('\n') >= 0 || text.find('\r') >= 0; }

// One GOG position: the first and second coordinate and the altitude, as text.
struct Position
{
  FX::FXString first, second, altitude;
};

// A field of a delimited table, quoted when it holds the separator, a double quote
// or a line break (RFC 4180: inner quotes doubled).
std::string tableField(const std::string& field, const std::string& separator)
{
  if (field.find(separator) == std::string::npos && field.find_first_of("\"\r\n") == std::string::npos)
    return field;
  std::string quoted = "\"";
  for (char c : field)
  {
    if (c == '"')
      quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string tableLine(const FX::FXString& label, const std::string& separator)
{
  std::string line;
  const char* text = label.text();
  const FX::FXint length = label.length();
  FX::FXint begin = 0;
  for (;;)
  {
    FX::FXint end = begin;
    while (end < length && text[end] != '\t')
      ++end;
    line += tableField(std::string(text + begin, static_cast<std::size_t>(end - begin)), separator);
    if (end >= length)
      break;
    line += separator;
    begin = end + 1;
  }
  return line;
}
}

int exportListToGOG(std::ostream& out, FX::FXIconList* list, bool relative, bool twoDimensional,
                    const FX::FXString& platformName, UnitType_t altitudeUnits)
{
  if (list == nullptr || streamFailed(out))
    return 1;
  // Only distance units have a GOG altitude keyword value (feet is the default).
  if (altitudeUnits < UNITS_METERS || altitudeUnits > UNITS_KILOFEET)
    return 1;
  const char* unitLabel = unitsGetTypeAbbrevString(altitudeUnits);
  if (unitLabel == nullptr || hasLineBreak(platformName))
    return 1;

  // Every cell is checked before anything is written: a line break would start a
  // GOG line of its own, a double quote would end a quoted coordinate early.
  std::vector<Position> positions;
  for (FX::FXint i = 0; i < list->getNumItems(); ++i)
  {
    const FX::FXString label = list->getItemText(i);
    if (label.contains('\t') <= 2)
      continue;
    Position p{label.section('\t', 1), label.section('\t', 2), label.section('\t', 3)};
    if (hasLineBreak(p.first) || hasLineBreak(p.second) || (!twoDimensional && hasLineBreak(p.altitude)))
      return 1;
    if (!relative && (p.first.find('"') >= 0 || p.second.find('"') >= 0))
      return 1;
    positions.push_back(p);
  }

  if (!platformName.empty())
  {
    out << "#" << std::endl;
    out << "# Generated from KORVID platform: " << platformName.text() << std::endl;
    out << "#" << std::endl;
  }
  if (altitudeUnits != UNITS_FEET)
    out << "altitudeUnits " << unitLabel << std::endl;
  out << "start" << std::endl;
  out << "line" << std::endl;
  const char* keyword = relative ? (twoDimensional ? "xy" : "xyz") : (twoDimensional ? "ll" : "lla");
  for (const Position& p : positions)
  {
    out << keyword;
    if (relative)
      out << ' ' << p.first.text() << ' ' << p.second.text();
    else
      out << " \"" << p.first.text() << "\" \"" << p.second.text() << '"';
    if (!twoDimensional)
      out << ' ' << p.altitude.text();
    out << std::endl;
  }
  out << "end" << std::endl;
  return 0;
}

int exportListToFile(std::ostream& out, FX::FXIconList* list, const std::string& separator, bool writeHeader,
                     const std::string& title)
{
  if (streamFailed(out) || list == nullptr || separator.empty())
    return 1;
  if (!title.empty())
    out << title << std::endl;
  if (writeHeader)
  {
    FX::FXHeader* header = list->getHeader();
    out << '#';
    for (FX::FXint c = 0; c < header->getNumItems(); ++c)
    {
      if (c > 0)
        out << separator;
      out << tableField(header->getItemText(c).text(), separator);
    }
    out << "\n";
  }
  for (FX::FXint i = 0; i < list->getNumItems(); ++i)
    out << tableLine(list->getItemText(i), separator) << "\n";
  return 0;
}

int exportListToPath(const std::string& path, const std::function<int(std::ostream&)>& write, std::string& error)
{
  int result = 1;
  // A refused export leaves the stream failed, so that nothing replaces the old file.
  const bool written = korvCore::writeFileWhole(
      path,
      [&](std::ostream& out) {
        result = write(out);
        if (result != 0)
          out.setstate(std::ios::failbit);
      },
      error);
  if (result != 0)
  {
    error = "nothing was written to \"" + path +
            "\": the list cannot be exported in this form (a cell holds a line break or a quote, or the unit "
            "is not a distance)";
    return 1;
  }
  return written ? 0 : 1;
}

int exportListToPath(FX::FXWindow* owner, const std::string& path, const std::function<int(std::ostream&)>& write)
{
  std::string error;
  if (exportListToPath(path, write, error) == 0)
    return 0;
  // The text goes in as an argument, never as the format.
  FX::FXMessageBox::error(owner, FX::MBOX_OK, "Export Failed", "%s", error.c_str());
  return 1;
}
}
