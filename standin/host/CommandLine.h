#ifndef KORV_STANDIN_HOST_COMMANDLINE_H
#define KORV_STANDIN_HOST_COMMANDLINE_H

// The host's command-line objects handed to plug-ins: the registration a plug-in
// fills with its switches and options, and the parsed arguments it reads at start-up.

#include <map>
#include <string>
#include <vector>

#include "framework/binding/PIApplication.h"

namespace korvStandin
{
class CommandLineRegistry : public PIApp::CommandLineRegistration
{
public:
  bool registerSwitch(std::string const& name, std::string const& description) override;
  bool registerOption(std::string const& name, std::string const& description) override;

  struct Entry
  {
    std::string name;
    std::string description;
    bool takesValue;
  };
  const std::vector<Entry>& entries() const { return entries_; }
  const Entry* find(const std::string& name) const;

private:
  std::vector<Entry> entries_;
};

// An option addressed to one plug-in: "PLUGIN:OPTION" or "PLUGIN:OPTION=VALUE" (the
// option may keep its dashes: "kestrix:--autoStart"). PLUGIN is letters, digits and
// "_.+-", not starting with "-"; OPTION starts with a letter after its dashes. True
// when `arg` has that form, with the plug-in's name and the rest ("OPTION[=VALUE]",
// dashes removed) in the two outputs. Texts such as "/tmp/a:b", "C:\\x" or "host:8080"
// are not of that form.
bool splitAddressedOption(const std::string& arg, std::string& plugin, std::string& option);

class ParsedArguments : public PIApp::CommandLineArguments
{
public:
  // Keeps, of `args`, only what `registry` registered: "--name value" or
  // "-name value" for an option, "--name" for a switch ("--name=value" also works).
  // Anything else is listed in `ignored`. Options addressed to a plug-in
  // (splitAddressedOption) are taken when the plug-in is one of `names` (compared
  // without regard to case) and registered the option; those addressed to it that it
  // did not register go to `refused`, and those addressed to others are passed over.
  // The value of an addressed option is after "=" or, without one, the next argument.
  ParsedArguments(const std::vector<std::string>& args, const CommandLineRegistry& registry,
                  std::vector<std::string>* ignored = nullptr, const std::vector<std::string>& names = {},
                  std::vector<std::string>* refused = nullptr);
  // Options given directly, for tests.
  explicit ParsedArguments(std::map<std::string, std::string> options, std::vector<std::string> all = {});

  bool isOptionSet(std::string const& name) const override;
  std::string optionValue(std::string const& name) const override;
  std::size_t argumentCount() const override { return all_.size(); }
  std::vector<std::string> argumentList() const override { return all_; }

private:
  std::map<std::string, std::string> options_;  // a switch maps to ""
  std::vector<std::string> all_;
};
}

#endif
