#ifndef KORV_PLUGINS_LAGWATCH_TIMELATEPLUGIN_H
#define KORV_PLUGINS_LAGWATCH_TIMELATEPLUGIN_H

#include <string>

#include "framework/binding/PIApplication.h"

namespace TimeLate
{
// The command-line option naming the .tlml configuration file.
inline constexpr const char* ARG_CONFIG_FILE = "configfile";

// Entry class of the time-late monitor.
class TimeLatePlugin : public PIApp::PIApplication_v1_24
{
public:
  TimeLatePlugin() = default;
  ~TimeLatePlugin() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  bool LoadInTavlix() override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  bool LoadInKorvid10() override;
  // Answers what the host's registration answered.
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

private:
  std::string configFile_;
};
}

#endif
