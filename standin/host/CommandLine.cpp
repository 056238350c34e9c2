/*
 * Collects the switches and options plug-ins register, then sorts a list of typed arguments
 * against them. The registry has to be filled first, because parsing asks it whether a name is
 * known and whether a value belongs to it. Each argument is tried as an addressed option first and
 * as a plain dashed one after that. What is accepted ends up both in a map for lookup by name and
 * in a flat list in the order given.
 */
#include "standin/host/CommandLine.h"

namespace korvStandin
{
bool CommandLineRegistry::registerSwitch(std::string const& name, std::string const& description)
{
  // Switches and options share one list, so a name taken by either is refused to both.
  if (name.empty() || find(name) != nullptr)
    return false;
  entries_.push_back(Entry{name, description, false});
  return true;
}

bool CommandLineRegistry::registerOption(std::string const& name, std::string const& description)
{
  if (name.empty() || find(name) != nullptr)
    return false;
  entries_.push_back(Entry{name, description, true});
  return true;
}

// Matches case exactly. The pointer leads into entries_ and holds only until the next
// registration.
const CommandLineRegistry::Entry* CommandLineRegistry::find(const std::string& name) const
{
  for (const Entry& e : entries_)
  {
    if (e.name == name)
      return &e;
  }
  return nullptr;
}

namespace
{
bool isNameCharacter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '+' || c == '-';
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool sameName(const std::string& a, const std::string& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
  {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y)
      return false;
  }
  return true;
}
}

bool splitAddressedOption(const std::string& arg, std::string& plugin, std::string& option)
{
  const std::size_t colon = arg.find(':');
  if (colon == std::string::npos || colon == 0 || arg[0] == '-')
    return false;
  // This is what turns "/tmp/a:b" away: '/' cannot be part of a plug-in name.
  for (std::size_t i = 0; i < colon; ++i)
  {
    if (!isNameCharacter(arg[i]))
      return false;
  }
  std::size_t start = colon + 1;
  // Skips two dashes at most; a third one is then no letter and fails the test below, as does the
  // 8 of "host:8080".
  while (start < arg.size() && start < colon + 3 && arg[start] == '-')
    ++start;
  if (start >= arg.size() || !isLetter(arg[start]))
    return false;
  // The outputs are written only on success.
  plugin = arg.substr(0, colon);
  option = arg.substr(start);
  return true;
}

ParsedArguments::ParsedArguments(const std::vector<std::string>& args, const CommandLineRegistry& registry,
                                 std::vector<std::string>* ignored, const std::vector<std::string>& names,
                                 std::vector<std::string>* refused)
{
  for (std::size_t i = 0; i < args.size(); ++i)
  {
    const std::string& arg = args[i];
    std::string plugin;
    std::string addressed;
    if (splitAddressedOption(arg, plugin, addressed))
    {
      // Settled, like name and value, before the look-ahead below, which overwrites plugin and
      // addressed when the next argument is itself an addressed option.
      bool mine = false;
      for (const std::string& n : names)
        mine = mine || sameName(n, plugin);
      const std::size_t eq = addressed.find('=');
      const std::string name = addressed.substr(0, eq);
      const CommandLineRegistry::Entry* entry = mine ? registry.find(name) : nullptr;
      std::string value = eq == std::string::npos ? std::string() : addressed.substr(eq + 1);
      // The value of an option that takes one may be the next argument.
      const bool valueFollows = eq == std::string::npos && i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0 &&
                                !splitAddressedOption(args[i + 1], plugin, addressed);
      // With no entry to ask, a plain word that follows is taken for the value: in "other:speed 5"
      // the 5 is skipped with its option and not listed as ignored.
      const bool takesValue = entry != nullptr ? entry->takesValue : eq == std::string::npos && valueFollows;
      if (takesValue && eq == std::string::npos && valueFollows)
        value = args[++i];
      if (!mine)
        continue;
      if (entry == nullptr || (!entry->takesValue && eq != std::string::npos))
      {
        if (refused)
          refused->push_back(arg);
        continue;
      }
      // Rewritten in the plain form: "kestrix:range=5" is listed as "--range" and "5".
      all_.push_back("--" + name);
      if (entry->takesValue)
        all_.push_back(value);
      options_[name] = entry->takesValue ? value : std::string();
      continue;
    }
    std::string name;
    // A bare "--" gives an empty name, which the registry never holds, so it ends up ignored.
    if (arg.rfind("--", 0) == 0)
      name = arg.substr(2);
    else if (arg.size() > 1 && arg[0] == '-')
      name = arg.substr(1);
    else
    {
      if (ignored)
        ignored->push_back(arg);
      continue;
    }
    std::string value;
    bool inlineValue = false;
    const std::size_t eq = name.find('=');
    if (eq != std::string::npos)
    {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    const CommandLineRegistry::Entry* entry = registry.find(name);
    if (entry == nullptr)
    {
      if (ignored)
        ignored->push_back(arg);
      // An unknown option's value is not taken for an argument of its own.
      if (!inlineValue && i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0)
      {
        if (ignored)
          ignored->push_back(args[i + 1]);
        ++i;
      }
      continue;
    }
    all_.push_back(arg);
    if (entry->takesValue && !inlineValue)
    {
      if (i + 1 < args.size())
      {
        // Unlike for an addressed option, the next argument is taken even when it starts with a
        // dash, so "--offset -5" yields "-5".
        value = args[++i];
        all_.push_back(value);
      }
    }
    // A repeated option keeps its last value here, while all_ lists every occurrence.
    options_[name] = entry->takesValue ? value : std::string();
  }
}

ParsedArguments::ParsedArguments(std::map<std::string, std::string> options, std::vector<std::string> all)
    : options_(std::move(options)), all_(std::move(all))
{
}

bool ParsedArguments::isOptionSet(std::string const& name) const { return options_.count(name) != 0; }

std::string ParsedArguments::optionValue(std::string const& name) const
{
  // An unset option and a set one without a value both give "", so only isOptionSet tells them
  // apart.
  auto it = options_.find(name);
  return it == options_.end() ? std::string() : it->second;
}
}
