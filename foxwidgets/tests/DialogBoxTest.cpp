/*
 * Checks how FUDialogBox remembers its geometry in the FOX registry, under a key made from the
 * constructor title with _x, _y, _w and _h added. Deleting a dialog writes the entries, the next
 * dialog of the same title opens from them, and clampDialogGeometry pulls the result onto the
 * screen. The registry is shared by the whole program, so the tests forget their keys when done.
 * That has to follow the last delete, which would otherwise write the entries again.
 */
#include "foxwidgets/FUDialogBox.h"
#include "foxwidgets/tests/FoxTestHarness.h"

namespace
{
using foxtest::app;
using foxtest::mainWindow;
using foxtest::pump;

// A FOX header that numbers these IDs differently stops the build here.
static_assert(FX::FXDialogBox::ID_CANCEL == 60, "FXDialogBox::ID_CANCEL");
static_assert(FX::FXDialogBox::ID_ACCEPT == 61, "FXDialogBox::ID_ACCEPT");

// The fallback is no value that these tests store, so a missing entry shows as a mismatch and not
// as a plausible 0.
int stored(const FX::FXString& key, const char* suffix, int fallback = -12345)
{
  return app()->reg().readIntEntry("WindowDimensions", (key + suffix).text(), fallback);
}

void forget(const FX::FXString& key)
{
  for (const char* suffix : {"_x", "_y", "_w", "_h"})
    app()->reg().deleteEntry("WindowDimensions", (key + suffix).text());
}

// Spaces become underscores one for one, so " two  spaces " gives "_two__spaces_". Without an
// owner "App__" goes in front, and an empty title is replaced by "UnknownWindow".
TEST(DialogBoxKey, ComesFromTheConstructorTitleWithAndWithoutOwner)
{
  struct Case
  {
    const char* title;
    bool owner;
    const char* key;
  } cases[] = {
      {"Message Block", true, "Message_Block"},
      {"Message Block", false, "App__Message_Block"},
      {"", true, "UnknownWindow"},
      {"", false, "App__UnknownWindow"},
      {" two  spaces ", true, "_two__spaces_"},
  };
  for (const Case& c : cases)
  {
    FUDialogBox* dialog = c.owner ? new FUDialogBox(mainWindow(), c.title) : new FUDialogBox(app(), c.title);
    EXPECT_STREQ(dialog->getRegistryKey().text(), c.key) << c.title << (c.owner ? " with owner" : " without");
    dialog->setTitle("Another title");
    EXPECT_STREQ(dialog->getRegistryKey().text(), c.key) << "setTitle leaves the key";
    EXPECT_STREQ(dialog->getClassName(), "FUDialogBox");
    delete dialog;
    forget(c.key);
  }
}

TEST(DialogBoxClamp, PullsStoredGeometryOntoTheScreen)
{
  struct Case
  {
    int x, y, w, h, screenW, screenH;
    // A wanted size of 0 means that the stored size is not to be applied in that dimension.
    int wantX, wantY, wantW, wantH;
  } cases[] = {
      // x 1900 with w 300 on a 1920 screen: free width 1620, pulled back to 1610.
      {1900, 100, 300, 200, 1920, 1080, 1610, 100, 300, 200},
      // Fits: unchanged.
      {10, 20, 300, 200, 1920, 1080, 10, 20, 300, 200},
      // Negative positions become 50.
      {-5, -1, 300, 200, 1920, 1080, 50, 50, 300, 200},
      // A size under 5 is not applied: the whole screen is free in that dimension.
      {1900, 100, 4, 200, 1920, 1080, 1900, 100, 0, 200},
      {1920, 100, 4, 200, 1920, 1080, 1910, 100, 0, 200},
      {100, 2000, 300, 0, 1920, 1080, 100, 1070, 300, 0},
      // Larger than the screen: cut to it; no free space left, so the position is 0
      // (never -10).
      {0, 0, 5000, 4000, 1920, 1080, 0, 0, 1920, 1080},
      {700, 300, 1920, 1080, 1920, 1080, 0, 0, 1920, 1080},
      // Free space under 10: 0 as well.
      {100, 100, 1915, 200, 1920, 1080, 0, 100, 1915, 200},
      // Exactly 5 is applied.
      {0, 0, 5, 5, 800, 600, 0, 0, 5, 5},
  };
  for (const Case& c : cases)
  {
    const UTILS::DialogPlacement p = UTILS::clampDialogGeometry(c.x, c.y, c.w, c.h, c.screenW, c.screenH);
    EXPECT_EQ(p.x, c.wantX) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.wantY) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_EQ(p.w, c.wantW) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_EQ(p.h, c.wantH) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    // One dimension that is not applied rules out the resize: 4 x 200 comes back as 0 x 200, and
    // resize() is false.
    EXPECT_EQ(p.resize(), c.wantW != 0 && c.wantH != 0);
  }
}

// With no entries the dialog has only its constructor geometry to go by: x -20 is negative and
// becomes 50, while y 40 fits and stays.
TEST(DialogBox, FirstUseKeepsItsOwnGeometryClampedAndReportsNothingStored)
{
  forget("First_Use");
  auto* dialog = new FUDialogBox(mainWindow(), "First Use", FX::DECOR_TITLE | FX::DECOR_BORDER, -20, 40, 300, 200);
  // True means that nothing was stored; where entries exist, as in the test of kept values below,
  // the call returns false.
  EXPECT_TRUE(UTILS::readDialogRegistry(dialog, "First_Use", "WindowDimensions", false, false));
  EXPECT_EQ(dialog->getX(), 50);
  EXPECT_EQ(dialog->getY(), 40);
  EXPECT_EQ(dialog->getWidth(), 300);
  EXPECT_EQ(dialog->getHeight(), 200);
  delete dialog;
  EXPECT_TRUE(app()->reg().existingEntry("WindowDimensions", "First_Use_x")) << "written at deletion";
  forget("First_Use");
}

TEST(DialogBox, AMovedDialogIsStoredAtDeletionAndTheNextOneOpensThereClamped)
{
  const FX::FXint screenW = app()->getRootWindow()->getWidth();
  const FX::FXint screenH = app()->getRootWindow()->getHeight();
  // Leaves free space beside the 300 wide dialog; with less than 10 pixels of it the clamped x
  // would collapse to 0.
  ASSERT_GT(screenW, 400);
  forget("Remembered");

  auto* first = new FUDialogBox(mainWindow(), "Remembered", FX::DECOR_TITLE | FX::DECOR_BORDER, 20, 30, 300, 200);
  first->create();
  first->show();
  pump();
  // x 1900 may lie beyond the screen on purpose: deletion stores the raw position, and the clamp
  // applies when the next dialog opens.
  first->position(1900, 120, 300, 220);
  pump();
  delete first;
  pump();
  EXPECT_EQ(stored("Remembered", "_x"), 1900);
  EXPECT_EQ(stored("Remembered", "_y"), 120);
  EXPECT_EQ(stored("Remembered", "_w"), 300);
  EXPECT_EQ(stored("Remembered", "_h"), 220);

  // The geometry given here differs from the stored one, so the values checked below can only come
  // from the registry.
  auto* second = new FUDialogBox(mainWindow(), "Remembered", FX::DECOR_TITLE | FX::DECOR_BORDER, 0, 0, 100, 100);
  second->create();
  // The expected x depends on the screen the test runs on, so it comes from the same clamp that
  // DialogBoxClamp checks with fixed numbers.
  const UTILS::DialogPlacement want = UTILS::clampDialogGeometry(1900, 120, 300, 220, screenW, screenH);
  EXPECT_EQ(second->getX(), want.x);
  if (screenW == 1280)
  {
    EXPECT_EQ(second->getX(), 970);  // 1280 - 300 - 10
  }
  EXPECT_EQ(second->getY(), 120);
  EXPECT_EQ(second->getWidth(), 300);
  EXPECT_EQ(second->getHeight(), 220);
  second->show();
  pump();
  FX::FXint rootX = 0, rootY = 0;
  // Asks where the dialog's corner really is on the root window, beyond what the widget has
  // recorded about itself.
  app()->getRootWindow()->translateCoordinatesFrom(rootX, rootY, second, 0, 0);
  EXPECT_EQ(rootX, want.x);
  EXPECT_EQ(rootY, 120);
  delete second;
  forget("Remembered");
}

// The two flags mean keep the position and keep the size, in that order, for reading and writing
// alike.
TEST(DialogBox, KeptPositionAndSizeAreNeitherAppliedNorWritten)
{
  forget("Kept");
  // The four values differ from each other and from the constructor's, so a check shows which
  // source its number came from.
  app()->reg().writeIntEntry("WindowDimensions", "Kept_x", 111);
  app()->reg().writeIntEntry("WindowDimensions", "Kept_y", 112);
  app()->reg().writeIntEntry("WindowDimensions", "Kept_w", 313);
  app()->reg().writeIntEntry("WindowDimensions", "Kept_h", 214);
  auto* dialog = new FUDialogBox(mainWindow(), "Kept", FX::DECOR_TITLE, 10, 20, 150, 160);
  EXPECT_FALSE(UTILS::readDialogRegistry(dialog, "Kept", "WindowDimensions", true, true));
  EXPECT_EQ(dialog->getX(), 10);
  EXPECT_EQ(dialog->getWidth(), 150);
  EXPECT_FALSE(UTILS::readDialogRegistry(dialog, "Kept", "WindowDimensions", false, true));
  EXPECT_EQ(dialog->getX(), 111);
  EXPECT_EQ(dialog->getWidth(), 150);
  dialog->position(5, 6, 70, 80);
  UTILS::writeDialogRegistry(dialog, "Kept", "WindowDimensions", true, false);
  EXPECT_EQ(stored("Kept", "_x"), 111);
  EXPECT_EQ(stored("Kept", "_w"), 70);
  UTILS::writeDialogRegistry(dialog, "Kept", "WindowDimensions", false, true);
  EXPECT_EQ(stored("Kept", "_x"), 5);
  // The 80 was stored by the write before this one; the last write kept the size and stored only
  // the position.
  EXPECT_EQ(stored("Kept", "_h"), 80);
  delete dialog;
  forget("Kept");
}

TEST(DialogBox, ShowingAMinimisedDialogRestoresIt)
{
  auto* dialog = new FUDialogBox(mainWindow(), "Minimised", FX::DECOR_ALL, 10, 10, 200, 100);
  dialog->create();
  dialog->show();
  pump();
  dialog->minimize();
  pump();
  if (!dialog->isMinimized())
  {
    // GTEST_SKIP returns from the test, so the dialog and its entries have to go first.
    delete dialog;
    forget("Minimised");
    GTEST_SKIP() << "no window manager iconifies windows on this display";
  }
  dialog->show(FX::PLACEMENT_DEFAULT);
  pump();
  EXPECT_FALSE(dialog->isMinimized());
  delete dialog;
  forget("Minimised");
}
}
