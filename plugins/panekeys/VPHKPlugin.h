#ifndef KORV_PLUGINS_PANEKEYS_VPHKPLUGIN_H
#define KORV_PLUGINS_PANEKEYS_VPHKPLUGIN_H

#include <string>

#include "framework/binding/PIApplication.h"
#include "plugins/panekeys/VPHKActionFile.h"

class PIObject;

// Entry class of the viewport hot keys: ten host actions ("Viewport Action 1" to
// "Viewport Action 10", group "Viewport HotKeys") whose hot keys and steps come
// from the viewport action file named by the command-line option "file", read
// once at start-up; a status menu item lists the file and the bound hot keys.
// Progress goes to standard output ("[VPHotKey] ..."), file problems to standard
// error: a file that cannot be read is named with the reason, and a file with bad
// lines gets one line after their warnings naming it, with the lines dropped and
// the hot keys bound.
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
  // 1 when the host refuses the FOX release (nothing is registered then), else 0.
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

  // The actions' handlers: run action 1 to 10. Each answers 1.
  int onCmdHotKey1(PIObject* sender, void* data);
  int onCmdHotKey2(PIObject* sender, void* data);
  int onCmdHotKey3(PIObject* sender, void* data);
  int onCmdHotKey4(PIObject* sender, void* data);
  int onCmdHotKey5(PIObject* sender, void* data);
  int onCmdHotKey6(PIObject* sender, void* data);
  int onCmdHotKey7(PIObject* sender, void* data);
  int onCmdHotKey8(PIObject* sender, void* data);
  int onCmdHotKey9(PIObject* sender, void* data);
  int onCmdHotKey10(PIObject* sender, void* data);
  // The status menu item: a message box with the option, the file and the hot keys.
  int onCmdAbout(PIObject* sender, void* data);

private:
  // 0 when the file was read; 1 when it cannot be opened (the slots stay as they were).
  int loadFile_(const std::string& path);
  // Empties every slot.
  void reset_();
  // Runs the steps of slot `index` (0..9) and makes the chosen viewport current;
  // 1 (doing nothing) for an index out of range or a slot without steps.
  int activateAction_(int index);
  int runAction_(const IndividualAction& action);

  VPHotKey::ActionSlots actions_;
  // The viewport the running action makes current (empty outside an activation).
  std::string currentViewport_;
  // The file given, with " (not found)" when it could not be opened.
  std::string configFileName_;
};

#endif
