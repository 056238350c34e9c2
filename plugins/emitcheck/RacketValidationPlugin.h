#ifndef KORV_PLUGINS_EMITCHECK_RACKETVALIDATIONPLUGIN_H
#define KORV_PLUGINS_EMITCHECK_RACKETVALIDATIONPLUGIN_H

#include <string>

#include "framework/binding/PIApplication.h"

// Entry class of the Racket report validation. Starts through the plain
// StartUp(): the host's command-line start-up reaches it through the base.
class RacketValidationPlugin : public PIApp::PIApplication_v1_24
{
public:
  RacketValidationPlugin() = default;
  ~RacketValidationPlugin() override = default;

  std::string Name() override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp() override;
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
};

#endif
