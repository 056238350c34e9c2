/*
 * Translates accelerator text to a key code and back through shared name tables.
 * parseAcceleratorText peels modifiers off the front with modifierNamed and hands the rest to
 * keyNamed; unparseAcceleratorCode reverses this with keyName. Both directions refuse what they do
 * not know, with 0 or an empty string, instead of giving a partial result.
 */
#include "standin/host/common_view/Accelerators.h"

#include <cctype>
#include <cstdlib>

#include "core/String.h"

namespace korvStandin
{
namespace
{
struct Named
{
  const char* name;
  unsigned int value;
};

// The first name of each value is the one written back.
const Named kModifiers[] = {{"Ctrl", kAccelCtrl},   {"Ctl", kAccelCtrl}, {"Control", kAccelCtrl},
                            {"Alt", kAccelAlt},     {"Shift", kAccelShift}, {"Meta", kAccelMeta}};
// Sets the order of modifiers in written text and also which bits count as known, so a new
// modifier has to be added here as well as to kModifiers.
const unsigned int kModifierOrder[] = {kAccelCtrl, kAccelAlt, kAccelShift, kAccelMeta};

// Where two names share a value, the first is written back, so "Del" is read but "Delete" is
// written.
const Named kKeys[] = {
    {"Space", 0x0020},    {"Tab", 0xFF09},    {"Return", 0xFF0D}, {"Enter", 0xFF0D},  {"Escape", 0xFF1B},
    {"Esc", 0xFF1B},      {"BackSpace", 0xFF08}, {"Delete", 0xFFFF}, {"Del", 0xFFFF}, {"Insert", 0xFF63},
    {"Ins", 0xFF63},      {"Home", 0xFF50},   {"End", 0xFF57},    {"PageUp", 0xFF55}, {"PgUp", 0xFF55},
    {"PageDown", 0xFF56}, {"PgDn", 0xFF56},   {"Left", 0xFF51},   {"Right", 0xFF53},  {"Up", 0xFF52},
    {"Down", 0xFF54}};
const unsigned int kF1 = 0xFFBE;
const int kFunctionKeys = 35;

bool sameText(const std::string& a, const char* b)
{
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
  {
    if (korvCore::asciiLower(a[i]) != korvCore::asciiLower(b[i]))
      return false;
  }
  // Both texts must end together; otherwise "Ctr" would match "Ctrl".
  return i == a.size() && b[i] == '\0';
}

unsigned int modifierNamed(const std::string& name)
{
  for (const Named& m : kModifiers)
  {
    if (sameText(name, m.name))
      return m.value;
  }
  return 0;
}

unsigned int keyNamed(const std::string& name)
{
  if (name.size() == 1)
  {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    // A space is outside this range and has to be spelled "Space".
    if (c < 0x21 || c > 0x7E)
      return 0;
    // "X" and "x" give the same code, and the capital does not imply Shift.
    return static_cast<unsigned int>(static_cast<unsigned char>(korvCore::asciiLower(static_cast<char>(c))));
  }
  for (const Named& k : kKeys)
  {
    if (sameText(name, k.name))
      return k.value;
  }
  // Single letters were handled above, so at least one digit position follows the F. "F3" gives
  // 0xFFBE + 2 = 0xFFC0; "F0", "F03" and "F36" are refused.
  if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3)
  {
    int number = 0;
    for (std::size_t i = 1; i < name.size(); ++i)
    {
      if (!std::isdigit(static_cast<unsigned char>(name[i])))
        return 0;
      number = number * 10 + (name[i] - '0');
    }
    if (name[1] != '0' && number >= 1 && number <= kFunctionKeys)
      return kF1 + static_cast<unsigned int>(number - 1);
  }
  return 0;
}

std::string keyName(unsigned int key)
{
  if (key >= 0x21 && key <= 0x7E)
  {
    // Parsing never yields these codes, and their text would read back as a different, lower-case
    // code.
    if (key >= 'A' && key <= 'Z')
      return std::string();  // letters are always lower case
    return std::string(1, static_cast<char>(key));
  }
  if (key >= kF1 && key < kF1 + kFunctionKeys)
    return "F" + std::to_string(key - kF1 + 1);
  for (const Named& k : kKeys)
  {
    if (k.value == key)
      return k.name;
  }
  return std::string();
}
}

unsigned int parseAcceleratorText(const std::string& text)
{
  unsigned int modifiers = 0;
  std::size_t start = 0;
  // A '-' that ends the text, or stands first, is the minus key itself.
  for (std::size_t dash = text.find('-', 1); dash != std::string::npos && dash + 1 < text.size();
       dash = text.find('-', start + 1))
  {
    // "Ctrl-Alt-Del" yields 0x4, then 0x8, and leaves "Del": 0xCFFFF. In "Ctrl--" the search
    // resumes past the second dash, so that dash remains as the key: 0x4002D.
    const unsigned int modifier = modifierNamed(text.substr(start, dash - start));
    if (modifier == 0 || (modifiers & modifier) != 0)
      return 0;
    modifiers |= modifier;
    start = dash + 1;
  }
  const unsigned int key = keyNamed(text.substr(start));
  if (key == 0)
    return 0;
  return (modifiers << 16) | key;
}

std::string unparseAcceleratorCode(unsigned int code)
{
  const unsigned int modifiers = code >> 16;
  unsigned int known = 0;
  std::string text;
  for (unsigned int m : kModifierOrder)
  {
    // Gathered before the test so that known ends up holding every listed bit, whether or not this
    // code uses it.
    known |= m;
    if ((modifiers & m) == 0)
      continue;
    for (const Named& n : kModifiers)
    {
      if (n.value == m)
      {
        text += std::string(n.name) + "-";
        break;
      }
    }
  }
  // A stray bit makes the whole code unwritable; dropping it would produce the text of another
  // code.
  if ((modifiers & ~known) != 0)
    return std::string();
  const std::string key = keyName(code & 0xFFFF);
  return key.empty() ? std::string() : text + key;
}
}
