#include "standin/host/CommandLine.h"

namespace korvStandin
{
bool CommandLineRegistry::registerSwitch(std::string const& name, std::string const& description)
{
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

const CommandLineRegistry::Entry* CommandLineRegistry::find(const std::string& name) const
{
  for (const Entry& e : entries_)
  {
    if (e.name == name)
      return &e;
  }
  return nullptr;
}

ParsedArguments::ParsedArguments(const std::vector<std::string>& args, const CommandLineRegistry& registry,
                                 std::vector<std::string>* ignored)
{
  for (std::size_t i = 0; i < args.size(); ++i)
  {
    const std::string& arg = args[i];
    std::string name;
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
        value = args[++i];
        all_.push_back(value);
      }
    }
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
  auto it = options_.find(name);
  return it == options_.end() ? std::string() : it->second;
}
}
