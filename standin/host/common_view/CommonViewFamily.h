#ifndef KORV_STANDIN_HOST_COMMON_VIEW_COMMONVIEWFAMILY_H
#define KORV_STANDIN_HOST_COMMON_VIEW_COMMONVIEWFAMILY_H

#include <string>

#include "standin/host/Host.h"
#include "standin/host/common_view/Actions.h"
#include "standin/host/common_view/FileDialogs.h"
#include "standin/host/common_view/Handlers.h"
#include "standin/host/common_view/HostWindows.h"
#include "standin/host/common_view/OverlayTexts.h"
#include "standin/host/common_view/Preferences.h"
#include "standin/host/common_view/UserFeedback.h"
#include "standin/host/common_view/Viewports.h"

namespace korvStandin
{
// Common host services around the view and the user interface:
//   310-315, 320  viewports                    308  overlay texts
//   318 cursor, 316 redraw, 327 draw priority, 324 toasts, 306 message box
//   10-14  the host's toolkit objects          163  file dialogs and stored directories
//   319  actions, hot keys, accelerators, hot-key files
//   321  preference files                      500, 501  file and network handlers
//   323  file delegates (sub-operations 0, 3, 4, 5; 1 and 2 are recording's)
// The family decodes the records; the models below hold the state.
class CommonViewFamily : public ServiceFamily
{
public:
  const char* name() const override { return "common view"; }
  void install(Host& host) override;

  Viewports& viewports() { return viewports_; }
  OverlayTexts& overlayTexts() { return overlayTexts_; }
  UserFeedback& feedback() { return feedback_; }
  HostWindows& windows() { return windows_; }
  Preferences& preferences() { return preferences_; }
  FileDialogs& fileDialogs() { return fileDialogs_; }
  Actions& actions() { return actions_; }
  Handlers& handlers() { return handlers_; }

  // The program at start: opens the host's FOX application and main window on
  // `display` (DISPLAY when empty). False, with the reason, when there is none; the
  // windows then stay null and nothing else changes.
  bool openHostWindows(const std::string& display, std::string& error);
  // The program's main loop, beside the timeouts: handles due window events.
  void pumpEvents() { windows_.pumpEvents(); }
  // Before a plug-in is unloaded: drops what holds its code (action callbacks,
  // file delegates, handlers).
  void forgetPlugin(void* plugin) override;

private:
  void serveViewports(Host& host);
  void serveOverlayTexts(Host& host);
  void serveFeedback(Host& host);
  void serveWindows(Host& host);
  void serveFileDialogs(Host& host);
  void serveActions(Host& host);
  void servePreferenceFiles(Host& host);
  void serveHandlers(Host& host);

  Viewports viewports_;
  OverlayTexts overlayTexts_;
  UserFeedback feedback_;
  Preferences preferences_;
  FileDialogs fileDialogs_{preferences_};
  Actions actions_;
  Handlers handlers_;
  // Last: closed first, before anything a window might still point at.
  HostWindows windows_;
};
}

#endif
