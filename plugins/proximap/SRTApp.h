#ifndef KORV_PLUGINS_PROXIMAP_SRTAPP_H
#define KORV_PLUGINS_PROXIMAP_SRTAPP_H

#include <string>

#include "framework/binding/PIApplication.h"

// Entry class of the Smart Range Tool: range associations between reference
// platforms and every platform within a given range.
class SRTApp : public PIApp::PIApplication_v1_24
{
public:
  SRTApp();
  ~SRTApp() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  bool LoadInKorvid() override;
  bool LoadInTavlix() override;
  bool LoadInFerlin() override;
  bool LoadInQuembra() override;
  void preDrawOnRefresh(int first, int second) override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  bool LoadInKorvid10() override;
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;
};

#endif
