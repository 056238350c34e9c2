#ifndef KORV_PLUGINS_ZONWARDEN_WRITTENNAME_H
#define KORV_PLUGINS_ZONWARDEN_WRITTENNAME_H

// A name as the alerts configuration gives it back once written: text that is not
// UTF-8 is written as its Windows-1252 letters (the suite's one rule: "Caf\xE9" is
// written "Café"), characters XML cannot hold are dropped, and a line break comes
// back as a carriage return. Two names of one written form are one name to the
// configuration (and to a person, who is shown both the same).

#include <string>

namespace GeoAlerts
{
// Whether the name is written as it stands (printable ASCII and tabs only): then
// writtenName gives it back unchanged, and nothing need be made. A byte is when it is
// one of those: a name's written form begins as the name up to its first other byte.
bool writtenAsItStands(const std::string& name);
inline bool writtenAsItStands(char c)
{
  const unsigned char b = static_cast<unsigned char>(c);
  return (b >= 0x20 || b == '\t') && b < 0x7F;
}
std::string writtenName(const std::string& name);
}

#endif
