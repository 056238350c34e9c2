#ifndef KORV_PLUGINS_PANEKEYS_VPHKPLUGIN_H
#define KORV_PLUGINS_PANEKEYS_VPHKPLUGIN_H

#include <string>

#include "framework/binding/PIApplication.h"

// Entry class of the viewport hot keys: ten hot-key actions configured from a
// file given on the command line.
class VPHKPlugin : public PIApp::PIApplication_v1_24
{
public:
  VPHKPlugin();
  ~VPHKPlugin() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  bool LoadInKorvid() override;
  bool LoadInTavlix() override;
  bool LoadInFerlin() override;
  bool LoadInQuembra() override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

private:
  std::string currentViewport_;
  std::string configFileName_;
};

#endif
