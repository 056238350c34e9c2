#ifndef KORV_PLUGINS_KINDTAGGER_PLUGIN_H
#define KORV_PLUGINS_KINDTAGGER_PLUGIN_H

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "framework/binding/PIApplication.h"

namespace PUEntityStrings
{
class EntityStringsManager;
}

namespace ModelInCD
{
// Entry class of the model-name tagging: while the scenario is live (initialised,
// clock in free-wheel or simulation mode) every platform carries the category
// data "Model Name", the file name of its icon without folder and extension.
// Platforms are tagged at start-up, when live mode starts, when they are added
// and when the host lists them (event 17); a value is sent only when it changed.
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
  // The model name of an icon path: the part after the last '/' or '\', up to its
  // last '.' ("models/ship/frigate.png" -> "frigate").
  static std::string nameForFilename_(const std::string& path);
  // Whether the host's scenario is initialised and its clock in mode 2 or 3.
  bool scenarioInLiveMode_() const;
  // Tags one tracked platform (an id not tracked, or without a header, is passed over).
  void apply_(unsigned long id);
  // Tracks and tags every platform of the scenario.
  void applyToAll_();

  // The platforms tagged.
  std::set<std::uint64_t> trackedPlatforms_;
  // Sends the values without repeats; none before start-up and after Close.
  std::unique_ptr<PUEntityStrings::EntityStringsManager> entityStrings_;
  bool live_ = false;
};
}

#endif
