/*
 * Keeps a dialog's position and size in the application registry between uses. The constructor
 * fixes the key, create() reads the stored geometry through it and fits it to the screen, and the
 * destructor writes the current geometry back. The two keep flags are consulted at both ends, so a
 * derived class should set them before create() and leave them alone afterwards. The reading,
 * clamping and writing are free functions that work on any FOX window.
 */
#include "foxwidgets/FUDialogBox.h"

#include <algorithm>

#include <fox-1.6/fx.h>

FXIMPLEMENT(FUDialogBox, FX::FXDialogBox, nullptr, 0)

namespace
{
const char* const DIMENSIONS_SECTION = "WindowDimensions";

FX::FXString makeKey(const char* prefix, const FX::FXString& name)
{
  FX::FXString key(prefix);
  key.append(name.empty() ? FX::FXString("UnknownWindow") : name);
  key.substitute(' ', '_');
  return key;
}

// The four registry entry names of a key.
struct EntryNames
{
  // A key "Find_File" gives "Find_File_x", "Find_File_y", "Find_File_w" and "Find_File_h". Reader
  // and writer both build their names here, so they cannot drift apart.
  explicit EntryNames(const FX::FXString& key)
      : x(key + "_x"), y(key + "_y"), w(key + "_w"), h(key + "_h")
  {
  }
  FX::FXString x, y, w, h;
};
}

FUDialogBox::FUDialogBox() : keepPosition_(false), keepSize_(false) {}

FUDialogBox::FUDialogBox(FX::FXApp* app, const FX::FXString& name, FX::FXuint opts, FX::FXint x, FX::FXint y,
                         FX::FXint w, FX::FXint h, FX::FXint pl, FX::FXint pr, FX::FXint pt, FX::FXint pb,
                         FX::FXint hs, FX::FXint vs)
    : FX::FXDialogBox(app, name, opts, x, y, w, h, pl, pr, pt, pb, hs, vs),
      keepPosition_(false),
      keepSize_(false),
      registryKey_(makeKey("App__", name))
{
}

FUDialogBox::FUDialogBox(FX::FXWindow* owner, const FX::FXString& name, FX::FXuint opts, FX::FXint x,
                         FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint pl, FX::FXint pr, FX::FXint pt,
                         FX::FXint pb, FX::FXint hs, FX::FXint vs)
    : FX::FXDialogBox(owner, name, opts, x, y, w, h, pl, pr, pt, pb, hs, vs),
      keepPosition_(false),
      keepSize_(false),
      registryKey_(makeKey("", name))
{
}

FUDialogBox::~FUDialogBox()
{
  // Runs while the base window object is still whole, so its geometry and application can still be
  // asked for.
  UTILS::writeDialogRegistry(this, registryKey_, DIMENSIONS_SECTION, keepPosition_, keepSize_);
}

void FUDialogBox::create()
{
  // Comes before the window is created so that it first appears in its stored place, and not in
  // the constructor, where a derived class could not yet have set the keep flags.
  UTILS::readDialogRegistry(this, registryKey_, DIMENSIONS_SECTION, keepPosition_, keepSize_);
  FX::FXTopWindow::create();
}

void FUDialogBox::destroy() { FX::FXTopWindow::destroy(); }

void FUDialogBox::show()
{
  FX::FXTopWindow::show();
  if (isMinimized())
    restore(true);
}

void FUDialogBox::show(FX::FXuint placement)
{
  FX::FXTopWindow::show(placement);
  if (isMinimized())
    restore(true);
}

namespace UTILS
{
namespace
{
// One dimension: the applied size (0 when not applied) and the clamped position.
void clampAxis(int stored, int size, int screen, int& position, int& applied)
{
  // With size 400 on a screen of 1920, the free space is 1520, so a stored 1900 becomes 1510 while
  // 1500 stays. A size of 1920 leaves no free space and gives position 0. A size below 5 is
  // dropped, and the position is then held against the whole screen.
  applied = std::min(size, screen);
  int freeSpace = screen;
  if (applied < 5)
    applied = 0;
  else
    freeSpace = screen - applied;
  position = stored < 0 ? 50 : stored;
  if (position >= freeSpace)
    position = std::max(freeSpace - 10, 0);
}
}

DialogPlacement clampDialogGeometry(int x, int y, int w, int h, int screenW, int screenH)
{
  // The axes are clamped separately, but resize() needs both sizes: a stored height of 3 also
  // keeps the width from being applied.
  DialogPlacement placed;
  clampAxis(x, w, screenW, placed.x, placed.w);
  clampAxis(y, h, screenH, placed.y, placed.h);
  return placed;
}

bool readDialogRegistry(FX::FXWindow* window, const FX::FXString& key, const FX::FXString& section,
                        bool keepPosition, bool keepSize)
{
  if (window == nullptr)
    return false;
  FX::FXSettings& reg = window->getApp()->reg();
  const EntryNames names(key);
  // Judged by the x entry alone, which is written only when keepPosition is false.
  const bool nothingStored = !reg.existingEntry(section.text(), names.x.text());
  const int x = reg.readIntEntry(section.text(), names.x.text(), window->getX());
  const int y = reg.readIntEntry(section.text(), names.y.text(), window->getY());
  const int w = reg.readIntEntry(section.text(), names.w.text(), window->getWidth());
  const int h = reg.readIntEntry(section.text(), names.h.text(), window->getHeight());

  // Used when the root window has no display id and so no real screen size to offer.
  int screenW = 800;
  int screenH = 600;
  FX::FXRootWindow* root = window->getApp()->getRootWindow();
  if (root != nullptr && root->id() != 0)
  {
    screenW = root->getWidth();
    screenH = root->getHeight();
  }
  const DialogPlacement placed = clampDialogGeometry(x, y, w, h, screenW, screenH);
  if (!keepPosition)
    window->move(placed.x, placed.y);
  if (!keepSize && placed.resize())
    window->resize(placed.w, placed.h);
  return nothingStored;
}

void writeDialogRegistry(FX::FXWindow* window, const FX::FXString& key, const FX::FXString& section,
                         bool keepPosition, bool keepSize)
{
  if (window == nullptr)
    return;
  FX::FXint x = window->getX();
  FX::FXint y = window->getY();
  // Only a window that exists on the display has a position there to translate.
  FX::FXWindow* root = window->getRoot();
  // Replaces x and y with the root position of the window's own origin; when skipped, the values
  // from getX() and getY() are stored as they are.
  if (root != nullptr && root->id() != 0 && window->id() != 0)
    root->translateCoordinatesFrom(x, y, window, 0, 0);
  FX::FXSettings& reg = window->getApp()->reg();
  const EntryNames names(key);
  if (!keepPosition)
  {
    // This changes the registry in memory; it reaches the disk when FOX writes the registry out.
    reg.writeIntEntry(section.text(), names.x.text(), x);
    reg.writeIntEntry(section.text(), names.y.text(), y);
  }
  if (!keepSize)
  {
    reg.writeIntEntry(section.text(), names.w.text(), window->getWidth());
    reg.writeIntEntry(section.text(), names.h.text(), window->getHeight());
  }
}
}
