#ifndef KORV_PLUGINS_KINDTAGGER_PLUGIN_H
#define KORV_PLUGINS_KINDTAGGER_PLUGIN_H

#include <cstdint>
#include <set>
#include <string>

#include "framework/binding/PIApplication.h"

namespace ModelInCD
{
// Entry class of the model-name tagging: adds each platform's model name as
// category data, in live mode only.
class Plugin : public PIApp::PIApplication_v1_24
{
public:
  Plugin();
  ~Plugin() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

private:
  // Platforms already tagged.
  std::set<std::uint64_t> trackedPlatforms_;
};
}

#endif
