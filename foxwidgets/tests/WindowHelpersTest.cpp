/*
 * Exercises the FOX window helpers: finding which side of a rectangle a position falls on,
 * dragging that side, escaping text, asking for a window to stay on top and telling whether a
 * window's top level is shown. The geometry and text tests compare tables of inputs with wanted
 * outputs and use no window. The on-top test sends requests over the application's connection and
 * reads them back over RootWatcher's own, so each send is flushed before the watcher looks.
 */
#include <random>

#include "foxwidgets/FUFoxUtils.h"
#include "foxwidgets/tests/FoxTestHarness.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace
{
using UTILS::RectangleSide_t;

TEST(GrabRegions, SidesOfARectangle)
{
  // The y axis points up: bottom is 0 and top is 50 in the unswapped rows. The corner length is
  // inclusive: with 10, at y = 52, x = 10 is still the top left corner and x = 11 is plain top.
  struct Case
  {
    double x, y;
    double left, right, bottom, top, corner;
    RectangleSide_t want;
  } cases[] = {
      {0, 25, 0, 100, 0, 50, 10, UTILS::SIDE_LEFT},
      {-3, 25, 0, 100, 0, 50, 10, UTILS::SIDE_LEFT},
      {-4, 25, 0, 100, 0, 50, 10, UTILS::SIDE_NONE},
      {2, 45, 0, 100, 0, 50, 10, UTILS::SIDE_TOP_LEFT},
      {2, 53, 0, 100, 0, 50, 10, UTILS::SIDE_TOP_LEFT},
      {2, 54, 0, 100, 0, 50, 10, UTILS::SIDE_NONE},
      {5, 45, 0, 100, 0, 50, 10, UTILS::SIDE_INSIDE},
      {10, 52, 0, 100, 0, 50, 10, UTILS::SIDE_TOP_LEFT},
      {11, 52, 0, 100, 0, 50, 10, UTILS::SIDE_TOP},
      {90, 52, 0, 100, 0, 50, 10, UTILS::SIDE_TOP_RIGHT},
      {50, -3, 0, 100, 0, 50, 10, UTILS::SIDE_BOTTOM},
      {50, -4, 0, 100, 0, 50, 10, UTILS::SIDE_NONE},
      {97, 5, 0, 100, 0, 50, 10, UTILS::SIDE_BOTTOM_RIGHT},
      {50, 25, 0, 100, 0, 50, 10, UTILS::SIDE_INSIDE},
      {150, 25, 0, 100, 0, 50, 10, UTILS::SIDE_NONE},
      // A corner length of 30 is cut to 25, half the height: the bottom end wins the tie.
      {3, 25, 0, 100, 0, 50, 30, UTILS::SIDE_BOTTOM_LEFT},
      {3, 26, 0, 100, 0, 50, 30, UTILS::SIDE_TOP_LEFT},
      // Swapped x bounds: "right" is now the bound at 0.
      {2, 25, 100, 0, 0, 50, 10, UTILS::SIDE_RIGHT},
      {98, 25, 100, 0, 0, 50, 10, UTILS::SIDE_LEFT},
      // Swapped y bounds.
      {2, 45, 0, 100, 50, 0, 10, UTILS::SIDE_BOTTOM_LEFT},
  };
  // The fixed 3 is the reach of an edge to both sides, so x = -3 hits the left edge and x = -4
  // hits nothing. The corner length counts only along an edge that was hit: (5, 45) lies within 10
  // of two edges but within 3 of neither, so it is inside.
  for (const Case& c : cases)
    EXPECT_EQ(UTILS::getSideFromPosition(c.x, c.y, c.left, c.right, c.bottom, c.top, 3, c.corner), c.want)
        << "(" << c.x << ", " << c.y << ") corner " << c.corner << " bounds " << c.left << ".." << c.right << " x "
        << c.bottom << ".." << c.top;
}

TEST(GrabRegions, DraggingMovesAndResizes)
{
  // Each row starts from x 10, y 20, w 100, h 50. Dragging the left or bottom side changes
  // position and size together, which holds the opposite side still: dx = 5 on the left gives x 15
  // and w 95, so the right side stays at 110.
  struct Case
  {
    RectangleSide_t side;
    double dx, dy;
    // Without the minimum, a left drag of 150 turns the width into -50 and x into 160. With it the
    // width stops at 1 and x keeps its old value. Refusing moves blocks a drag of the inside.
    bool allowMove, minimum;
    double x, y, w, h;
    bool changed;
  } cases[] = {
      {UTILS::SIDE_LEFT, 150, 0, true, true, 10, 20, 1, 50, true},
      {UTILS::SIDE_LEFT, 150, 0, true, false, 160, 20, -50, 50, true},
      {UTILS::SIDE_INSIDE, 5, 6, false, true, 10, 20, 100, 50, false},
      {UTILS::SIDE_INSIDE, 5, 6, true, true, 15, 26, 100, 50, true},
      {UTILS::SIDE_TOP_LEFT, 5, 6, true, false, 15, 20, 95, 56, true},
      {UTILS::SIDE_TOP, 5, 6, true, false, 10, 20, 100, 56, true},
      {UTILS::SIDE_TOP_RIGHT, 5, 6, true, false, 10, 20, 105, 56, true},
      {UTILS::SIDE_RIGHT, 5, 6, true, false, 10, 20, 105, 50, true},
      {UTILS::SIDE_BOTTOM_LEFT, 5, 6, true, false, 15, 26, 95, 44, true},
      {UTILS::SIDE_BOTTOM, 5, 6, true, false, 10, 26, 100, 44, true},
      {UTILS::SIDE_BOTTOM_RIGHT, 5, 6, true, false, 10, 26, 105, 44, true},
      {UTILS::SIDE_BOTTOM, 0, 60, true, true, 10, 20, 100, 1, true},
      {UTILS::SIDE_NONE, 5, 6, true, true, 10, 20, 100, 50, false},
  };
  for (const Case& c : cases)
  {
    // updatePosition writes through the pointers, so each row needs fresh values.
    double x = 10, y = 20, w = 100, h = 50;
    EXPECT_EQ(UTILS::updatePosition(c.side, c.dx, c.dy, &x, &y, &w, &h, c.allowMove, c.minimum), c.changed) << c.side;
    EXPECT_EQ(x, c.x) << c.side;
    EXPECT_EQ(y, c.y) << c.side;
    EXPECT_EQ(w, c.w) << c.side;
    EXPECT_EQ(h, c.h) << c.side;
  }
  double x = 0, y = 0, w = 1;
  // A null height refuses the whole update, even for a right side drag that would change only the
  // width.
  EXPECT_FALSE(UTILS::updatePosition(UTILS::SIDE_RIGHT, 5, 0, &x, &y, &w, nullptr, true, true));
  EXPECT_EQ(w, 1);

  // Integers round half away from zero.
  int ix = 10, iy = 20, iw = 100, ih = 50;
  EXPECT_FALSE(UTILS::updatePosition(UTILS::SIDE_INSIDE, 0.4, 0, &ix, &iy, &iw, &ih, true, true));
  EXPECT_EQ(ix, 10);
  // 9.5 rounds back to 10, so the call reports no change although the offset was not zero.
  EXPECT_FALSE(UTILS::updatePosition(UTILS::SIDE_INSIDE, -0.5, 0, &ix, &iy, &iw, &ih, true, true));
  EXPECT_EQ(ix, 10);
  // x goes to 10.5 and becomes 11, while y goes to 19.5 and returns to 20. One changed value is
  // enough for true.
  EXPECT_TRUE(UTILS::updatePosition(UTILS::SIDE_INSIDE, 0.5, -0.5, &ix, &iy, &iw, &ih, true, true));
  EXPECT_EQ(ix, 11);
  EXPECT_EQ(iy, 20);
  int nx = -10;
  EXPECT_TRUE(UTILS::updatePosition(UTILS::SIDE_INSIDE, -0.5, 0, &nx, &iy, &iw, &ih, true, true));
  EXPECT_EQ(nx, -11);
}

// The length is passed explicitly, but the result comes back as a C string and would end at a zero
// byte.
std::string enc(const std::string& s) { return UTILS::encodeHTML(FX::FXString(s.c_str(), static_cast<FX::FXint>(s.size()))).text(); }
std::string dec(const std::string& s) { return UTILS::decodeHTML(FX::FXString(s.c_str(), static_cast<FX::FXint>(s.size()))).text(); }

TEST(HtmlText, EncodesAndDecodes)
{
  struct Case
  {
    std::string text, encoded;
  } cases[] = {
      {"a<b & c>d", "a&lt;b &amp; c&gt;d"},
      {"say \"hi\"", "say &quot;hi&quot;"},
      {"one\ntwo", "one\\n\ntwo"},
      {"45\xC2\xB0", "45&#176;"},
      {"a\\nb", "a\\nb"},
      {"\xE2\x80\xB0", "\xE2\x80\xB0"},  // per mille: a 0xB0 inside another character stays
      {"&#176;", "&amp;#176;"},
      {"", ""},
  };
  // Every row is checked in both directions, so a row must be a text that survives the round trip.
  for (const Case& c : cases)
  {
    EXPECT_EQ(enc(c.text), c.encoded) << c.text;
    EXPECT_EQ(dec(c.encoded), c.text) << c.encoded;
  }
  // A lone 0xB0 byte encodes like the UTF-8 sign but decodes to the two-byte form, so it cannot be
  // a table row.
  EXPECT_EQ(enc("45\xB0"), "45&#176;") << "a lone Latin-1 degree sign";
  EXPECT_EQ(dec("45&#176;"), "45\xC2\xB0");
  // Decoding is a single pass: the ampersand it produces does not start another entity.
  EXPECT_EQ(dec("&amp;lt;"), "&lt;");
  EXPECT_EQ(dec("a\\nb"), "a\\nb") << "a literal backslash-n stays";
  EXPECT_EQ(dec("a\\n\nb"), "a\nb");
}

TEST(HtmlText, DecodingUndoesEncodingForRandomTexts)
{
  const std::vector<std::string> pieces{"&", "<", ">", "\"", "\n", "\\", "n", "\xC2\xB0", "a", "&amp;", "\\n"};
  // A fixed seed repeats the same texts in each run, so a failing round number can be reproduced.
  // The pieces include ready-made entities and split backslash-n pairs, which could be mistaken
  // for encoder output.
  std::mt19937 random(20240611);
  for (int round = 0; round < 2000; ++round)
  {
    std::string text;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i)
      text += pieces[random() % pieces.size()];
    EXPECT_EQ(dec(enc(text)), text) << "round " << round;
  }
}

// A second connection to the display watches what reaches the root window. It listens
// for substructure notifications only: redirecting would hold back the windows that
// other programs on the same display map meanwhile.
class RootWatcher
{
public:
  RootWatcher() : display_(XOpenDisplay(nullptr))
  {
    if (display_ != nullptr)
    {
      XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
      // Waits until the server has handled the event selection; a request sent before that could
      // be missed.
      XSync(display_, False);
    }
  }
  ~RootWatcher()
  {
    if (display_ != nullptr)
      XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }
  // The client messages about `window` that arrived within `ms` milliseconds (other
  // programs sharing the display send theirs too).
  std::vector<XClientMessageEvent> messages(Window window, int ms = 300)
  {
    std::vector<XClientMessageEvent> out;
    // The predicate is never true, so this runs the application for the full time. The XSync after
    // it brings in events the server has already sent.
    foxtest::pumpUntil([] { return false; }, ms);
    XSync(display_, False);
    while (XPending(display_) > 0)
    {
      XEvent event;
      // Events for other windows are taken off the queue too and dropped, so the next call sees
      // only later ones.
      XNextEvent(display_, &event);
      if (event.type == ClientMessage && event.xclient.window == window)
        out.push_back(event.xclient);
    }
    return out;
  }
  std::string atomName(long atom)
  {
    char* name = XGetAtomName(display_, static_cast<Atom>(atom));
    std::string text = name != nullptr ? name : "";
    XFree(name);
    return text;
  }

private:
  Display* display_;
};

TEST(AlwaysOnTop, SendsTheTwoWindowStateRequestsToTheRoot)
{
  RootWatcher watcher;
  if (!watcher.ok())
    GTEST_SKIP() << "cannot open a second connection to the display";
  foxtest::Stage stage;
  // Uncreated: nothing is sent.
  UTILS::setAlwaysOnTop(stage.window(), true);
  UTILS::setAlwaysOnTop(nullptr, true);
  foxtest::app()->flush(true);
  EXPECT_TRUE(watcher.messages(static_cast<Window>(stage.window()->id())).empty());

  stage.show();
  // Read after showing, because a FOX window gets its X id when it is created.
  const auto window = static_cast<Window>(stage.window()->id());
  EXPECT_TRUE(watcher.messages(window).empty()) << "showing sends no state request";

  for (bool onTop : {true, false})
  {
    UTILS::setAlwaysOnTop(stage.window(), onTop);
    foxtest::app()->flush(true);
    const auto got = watcher.messages(window);
    // Must stop the test on a mismatch, since the loop below indexes two messages.
    ASSERT_EQ(got.size(), 2u);
    const char* states[] = {"_NET_WM_STATE_STAYS_ON_TOP", "_NET_WM_STATE_ABOVE"};
    for (int i = 0; i < 2; ++i)
    {
      EXPECT_EQ(got[i].window, static_cast<Window>(stage.window()->id()));
      EXPECT_EQ(watcher.atomName(static_cast<long>(got[i].message_type)), "_NET_WM_STATE");
      EXPECT_EQ(got[i].format, 32);
      // In the window manager protocol 1 adds a state and 0 removes it. Each message names one
      // state, so the second property slot is 0.
      EXPECT_EQ(got[i].data.l[0], onTop ? 1 : 0);
      EXPECT_EQ(watcher.atomName(got[i].data.l[1]), states[i]);
      EXPECT_EQ(got[i].data.l[2], 0);
    }
  }
}

TEST(TopWindowShown, FollowsTheTopLevelWindow)
{
  auto* dialog = new FX::FXDialogBox(foxtest::mainWindow(), "Hidden dialog");
  auto* button = new FX::FXButton(dialog, "child");
  dialog->create();
  EXPECT_TRUE(button->shown()) << "children are shown with their parent";
  // The button's own flag is not enough while its dialog is hidden. The later hide shows the
  // reverse: a visible dialog does not make up for a hidden button.
  EXPECT_FALSE(UTILS::isTopWindowShown(button));
  dialog->show();
  EXPECT_TRUE(UTILS::isTopWindowShown(button));
  EXPECT_TRUE(UTILS::isTopWindowShown(dialog));
  button->hide();
  EXPECT_FALSE(UTILS::isTopWindowShown(button));
  EXPECT_FALSE(UTILS::isTopWindowShown(nullptr));
  delete dialog;
  // A shown window with no top-level ancestor: the root.
  EXPECT_TRUE(UTILS::isTopWindowShown(foxtest::app()->getRootWindow()));
}
}
