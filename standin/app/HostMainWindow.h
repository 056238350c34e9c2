#ifndef KORV_STANDIN_APP_HOSTMAINWINDOW_H
#define KORV_STANDIN_APP_HOSTMAINWINDOW_H

// What a person sees of the host: the contents of its FOX main window "Korvid
// (stand-in)" and the plug-ins' host-drawn windows.
//
// The main window is built in separate parts, top to bottom:
//   - the menu bar (buildMenuBar_): File (Open Scenario..., which reads a scenario
//     file as --scenario does, and Quit), Plug-ins (the plug-ins' menu items,
//     where the host puts them, and the host's plug-in menu pane), Actions (every
//     registered action by group, with its hot key; choosing one runs it);
//   - the host's tool bar (the plug-ins' toolbar buttons);
//   - the body (buildBody_): the rest of the window, where the view of the scenario
//     goes (body()).
// File > Quit and the main window's close button end the run also while a plug-in's
// modal dialog or box is open (it answers as cancelled).
// Hot keys registered with the host run their actions when the main window has the
// focus and none of its widgets takes the key. The host's file dialogs ask the
// person with a FOX file dialog (unless the command line gave a standing answer):
// a file offered opens in its folder with its name filled in, and a save whose
// request asks for it asks before a file of the chosen name is replaced; message
// boxes show in FOX message boxes. The plug-ins' host-drawn widgets are
// shown by a FoxWidgetView.
//
// Header free of FOX.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace korvStandin
{
class Host;
class FoxWidgetView;

class HostMainWindow
{
public:
  // Builds on the host's open FOX windows (CommonViewFamily::openHostWindows).
  explicit HostMainWindow(Host& host);
  // Takes down what it built; the host's windows stay.
  ~HostMainWindow();
  HostMainWindow(const HostMainWindow&) = delete;
  HostMainWindow& operator=(const HostMainWindow&) = delete;

  // Brings the screen in step with the host: the plug-ins' widgets, the Actions
  // menu, new message boxes. From the host's loop, never from inside a FOX handler.
  void update();

  // Keeps `path` up to date with FoxWidgetView::layout() (written whole, by rename),
  // followed by lines of the same form for the titles of the main window's menu bar
  // ("menu title", its caption without "&") and the host's message boxes on the
  // screen ("message box", its message with line breaks as blanks); empty: no file.
  // The file is written by reportLayout.
  void setLayoutFile(const std::string& path);
  // Writes the layout file when what it tells may have changed since it was last
  // written (a widget, a window event, a message box) and its text did: at once after
  // a quiet while, else at most ten times a second (a change is written within that
  // time). From the host's loop after the window events of a turn, so that it tells
  // where the toolkit laid out and drew what update() made; never from inside a FOX
  // handler.
  void reportLayout();
  // Whether the layout file's last write failed (it was told).
  bool layoutWriteFailed() const;
  // How often reportLayout worked the layout out (for tests).
  std::size_t layoutsWorkedOut() const;

  // Where a new window of another toolkit (a Qt plug-in's) of that size goes, as the
  // host's dialogs are placed; `open` answers later whether it is still open.
  void placeOtherWindow(int width, int height, std::function<bool()> open, int& x, int& y);
  FoxWidgetView& widgets();
  // The body of the main window (an FX::FXComposite*), where the view goes.
  void* body();
  // The main window's menu bar (an FX::FXMenuBar*).
  void* menuBar();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
}

#endif
