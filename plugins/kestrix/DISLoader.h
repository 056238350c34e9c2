#ifndef KORV_PLUGINS_KESTRIX_DISLOADER_H
#define KORV_PLUGINS_KESTRIX_DISLOADER_H

#include <string>

#include "framework/binding/PIApplication.h"

namespace DISPlugin
{
// Entry class of the DIS plug-in: receives ES, Emission, Weapon Fire and
// Detonation PDUs from a DIS network.
class DISLoader : public PIApp::PIApplication_v1_24
{
public:
  static constexpr const char* DIS_ARG_AUTO_START = "autoStart";
  static constexpr const char* DIS_ARG_CONFIG_FILE = "configFile";
  static constexpr const char* DIS_ARG_MODEL_FILE = "modelFile";

  DISLoader();
  ~DISLoader() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  void closeLocation() override;
  void openLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol) override;
  void findNetworkLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol) override;
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;
};
}

#endif
