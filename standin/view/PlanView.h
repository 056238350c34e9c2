#ifndef KORV_STANDIN_VIEW_PLANVIEW_H
#define KORV_STANDIN_VIEW_PLANVIEW_H

// The plan view as a FOX window: an OpenGL canvas that fills its parent, with a
// status line below it (the cursor's latitude and longitude, the scale, the
// scenario time). About 30 times a second while it is shown it looks whether what
// it would draw changed (the scenario at the clock's time, to the pixel; the view;
// the shapes; a plug-in's request to redraw; the mouse or a key in the view) and
// draws a frame, with the plug-ins' draw hooks, only then (and when the window
// system asks for its picture), so that a view with nothing moving costs nothing.
// A look reads the scene only when something it is read from may have changed since
// the last read: a served call that may change the host's models (Host::changes), a
// zone (their revision), a redraw request, the view (its size, centre or scale, a
// camera a plug-in moves or tethers), the mouse or a key in the view, or the clock's
// time beyond the time until which the last read holds (SceneReader::holdsUntil: the
// next point of a platform that stands at its last one, the oldest trail point's
// leaving, a status change, ...). Else it only sets the status line's time.
// A look that cost more than half a tick is followed by twice its time without one
// (frameSpacingMilliseconds), nine times while the host's loop has work waiting (a
// burst: frames then take a tenth of the loop), until the mouse or a key in the view.
// What a frame fills is kept for the next (the marks, the trails' layout, the symbols'
// and labels' lists, the prints, what lies under the pixels), so that a steady scene
// allocates nothing; once a burst is over, the room it made them take goes: when the
// platforms of the looks have stayed under a quarter of the most since the room last
// went, over 15 looks in a row and 2 s (BurstRoom), every holder gives back what it
// holds beyond what the last frame needed, once; a burst that comes back makes it grow
// again once. A scene that stays large, or wobbles, keeps its room.
// It turns the canvas's mouse and keys into the controller's events:
//   left drag  pan (unless a plug-in consumed the press)     wheel  zoom about the cursor
//   left double click, or "c"  centre on the cursor          arrows  pan
//   "+" / "-"  zoom in / out                                  Home or "w"  the whole earth
//   right click  the platform's menu (the host's right-click menu the plug-ins build),
//                unless a plug-in consumed the press; shown where it has entries
// The mouse's state word passes on as FOX gives it (bit 0 shift, bit 2 control).
//
// The header keeps FOX and GL out of its includers.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin/host/data/ShrinkTable.h"
#include "standin/view/PlanViewController.h"
#include "standin/view/PlanRenderer.h"

namespace korvStandin
{
class Host;
struct Menu;
struct MenuEntry;
}

namespace korvStandinView
{
class PlanCanvas;

class PlanView
{
public:
  // Builds the view in `parent` (an FX::FXWindow* that is a composite, such as the
  // host's main window, created or not: the view's windows are created when it is),
  // on the host's models, reaching the plug-ins through `plugins`. A parent that is
  // not a composite gets no view. Coastlines come from Coastlines::defaultFile().
  PlanView(korvStandin::Host& host, void* parent, PluginList plugins);
  ~PlanView();
  PlanView(const PlanView&) = delete;
  PlanView& operator=(const PlanView&) = delete;

  // The time from the end of a look that took `lookMilliseconds` to the next: the
  // usual tick (33 ms), or twice the look's time for a costly one, up to 250 ms; while
  // the host's loop has work waiting (`loopBusy`: each of its turns since the last look
  // went straight on to the next, Host::loopStraightOn), nine times the look's time, up
  // to a second.
  static unsigned frameSpacingMilliseconds(double lookMilliseconds, bool loopBusy = false);

  PlanViewController& controller() { return controller_; }
  // The renderer (null until the canvas is made), for tests.
  PlanRenderer* renderer() { return renderer_.get(); }
  // The canvas (FX::FXGLCanvas*), for tests that send it FOX events.
  void* canvas() const;
  // Whether the coastlines were read; why not, when they were not.
  bool hasCoastlines() const { return coastlinesRead_; }
  const std::string& coastlineProblem() const { return coastlineProblem_; }

  // Draws a frame now, when the canvas exists; with `pixels` also reads the frame
  // back (RGBA, the top row first) before it is shown. Answers what was drawn.
  RenderStats paint(std::vector<std::uint8_t>* pixels = nullptr);
  // The platforms' labels the last frame drew (none before a frame).
  const std::vector<LabelBox>& labelsShown() const;
  // One of the regular looks: draws a frame when what it would draw changed since the
  // last one (see above). True when it drew (not when the frame could not be drawn).
  bool frameIfChanged();
  // How many frames were drawn so far, and how many times the scene was read (by a
  // look or a frame).
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  std::uint64_t scenesRead() const { return scenesRead_; }
  int width() const;
  int height() const;
  // Stops (or starts again) the regular frames; tests draw when they choose.
  void setAnimated(bool on);
  // The milliseconds to the next regular look, -1 when none is due; for tests.
  int nextLookMilliseconds() const;
  // For tests: the next `paints` paints find that the GL context cannot be made
  // current, as when the window system refuses it.
  void refuseContextForTests(int paints) { refusedContexts_ = paints; }
  // The status line's text.
  std::string statusText() const;
  // The right-click menu's pane (FX::FXMenuPane*) while it is on the screen, else
  // null; for tests, which choose its entries.
  void* menuPane() const;
  // For tests: the room each holder keeps from frame to frame, and the clock (seconds)
  // the looks are timed on to know a burst is over (none: the steady clock).
  HeldRoom heldRoom() const;
  void setClockForTests(std::function<double()> seconds) { clockForTests_ = std::move(seconds); }

private:
  friend class PlanCanvas;
  // Shows the host's menu for a right click at (x, y) in the canvas, (rootX, rootY)
  // on the screen, in place of the menu shown before.
  void openMenu_(int x, int y, int rootX, int rootY);
  void fillMenu_(void* pane, const korvStandin::Menu& menu);
  void closeMenu_();
  // The person chose the menu item `sender` (an FX::FXMenuCommand*).
  void menuChosen_(void* sender);
  korvStandin::Host& host_;
  PlanViewController controller_;
  std::unique_ptr<PlanRenderer> renderer_;
  std::shared_ptr<Coastlines> coastlines_;
  bool coastlinesRead_ = false;
  std::string coastlineProblem_;
  void* frame_ = nullptr;   // FX::FXVerticalFrame*, owned
  PlanCanvas* canvas_ = nullptr;
  void* status_ = nullptr;  // FX::FXLabel*
  void* visual_ = nullptr;  // FX::FXGLVisual*, owned
  bool animated_ = true;
  int refusedContexts_ = 0;
  SceneReader reader_;
  SceneSnapshot scene_;
  // What the last frame drew, as a number (fingerprint_; none when it drew platforms
  // come or gone without printing them) and its platforms' count, and whether the
  // mouse or a key came since (the plug-ins may draw after them).
  std::optional<std::uint64_t> drawn_;
  std::size_t drawnPlatforms_ = 0;
  bool inputSinceFrame_ = true;
  std::uint64_t framesDrawn_ = 0;
  std::uint64_t scenesRead_ = 0;
  // What the last read of the scene was read from, to know whether it still holds.
  struct ReadFrom
  {
    bool valid = false;
    std::uint64_t changes = 0;  // Host::changes
    std::uint64_t zones = 0;    // the zones' revision
    int redraws = 0;            // the plug-ins' redraw requests
    double time = 0.0, until = 0.0;
    int width = 0, height = 0;
    double centreLat = 0.0, centreLon = 0.0, scale = 0.0;
  };
  ReadFrom readFrom_;
  // Whether every turn of the host's loop since the last call went straight on to the
  // next (Host::loopStraightOn; the loop's counts as the last look saw them).
  bool loopBusySinceLastLook_();
  std::uint64_t loopTurnsSeen_ = 0;
  std::uint64_t loopStraightSeen_ = 0;
  ReadFrom readingNow_() const;
  bool readStillHolds_() const;
  // Each platform's trail as whole pixels, kept while its points (its revision) and
  // the view's pixel grid stay as they were: a look does not place every point again.
  struct TrailPrint
  {
    std::uint64_t id = 0;
    std::uint64_t revision = 0;
    double scale = 0.0;
    long long centreLat = 0, centreLon = 0;
    std::uint64_t print = 0;
  };
  mutable std::vector<TrailPrint> trailPrints_;
  std::uint64_t fingerprint_() const;
  // A look's say on whether a burst is over: the holders give back their room once it is.
  void lookAtRoom_();
  korvStandin::BurstRoom room_;
  std::function<double()> clockForTests_;
  // Whether a look has just read the scene for the frame it draws, and its
  // fingerprint (none: platforms came or went, not printed).
  bool readByLook_ = false;
  std::optional<std::uint64_t> printOfRead_;
  void readScene_();
  // The right-click menu: its panes (FX::FXMenuPane*, owned; the menu's first, then
  // its submenus'), the host's entry of each item, and the host menu it shows
  // (UserInterface::menuSerial).
  std::vector<void*> menuPanes_;
  std::vector<std::pair<void*, const korvStandin::MenuEntry*>> menuItems_;
  std::uint64_t menuSerial_ = 0;
};
}

#endif
