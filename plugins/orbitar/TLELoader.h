#ifndef KORV_PLUGINS_ORBITAR_TLELOADER_H
#define KORV_PLUGINS_ORBITAR_TLELOADER_H

#include <string>

#include "framework/binding/PIApplication.h"

// Entry class of the real-time two-line element propagator. Loads in every
// application.
class TLELoader : public PIApp::PIApplication_v1_24
{
public:
  TLELoader();
  ~TLELoader() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  void closeLocation() override;
  void openLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol) override;
  void findNetworkLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol) override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;
};

#endif
