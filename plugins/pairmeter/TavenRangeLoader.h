#ifndef KORV_PLUGINS_PAIRMETER_TAVENRANGELOADER_H
#define KORV_PLUGINS_PAIRMETER_TAVENRANGELOADER_H

#include <string>

#include "framework/binding/PIApplication.h"

class PIObject;
class TavenPrefs;
class TavenRangeDialog;

// Entry class of the Range Data Tool: range calculations between pairs of
// entities. One menu item; no command-line options, actions or periodic work.
class TavenRangeLoader : public PIApp::PIApplication_v1_24
{
public:
  TavenRangeLoader();
  ~TavenRangeLoader() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  bool LoadInQuembra() override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

  // The menu item: shows the range list, built anew when the on-top preference changed.
  int onCmdRangeBearingDialog(PIObject* sender, void* data);

  TavenRangeDialog* rangeDialog() const { return dialog_; }
  TavenPrefs* prefs() const { return prefs_; }

private:
  TavenRangeDialog* dialog_ = nullptr;
  TavenPrefs* prefs_ = nullptr;
};

#endif
