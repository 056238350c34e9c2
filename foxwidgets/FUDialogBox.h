#ifndef KORV_FOXWIDGETS_FUDIALOGBOX_H
#define KORV_FOXWIDGETS_FUDIALOGBOX_H

#include "foxwidgets/FoxBase.h"

#include <fox-1.6/FXShell.h>
#include <fox-1.6/FXTopWindow.h>
#include <fox-1.6/FXDialogBox.h>

// A FOX dialog box that remembers where it was and how large it was. The geometry
// lives in the FOX application registry, section "WindowDimensions", under a key
// made from the title given to the constructor: it is applied when the dialog is
// created and stored when the dialog object is deleted. Dialogs with equal keys
// share one stored geometry.
class FUDialogBox : public FX::FXDialogBox
{
  FXDECLARE(FUDialogBox)

protected:
  FUDialogBox();

  // Set before create() by a dialog that wants the stored position or size left alone
  // (neither applied nor written).
  bool keepPosition_;
  bool keepSize_;
  // Prefix of this dialog's registry entries, fixed at construction.
  FX::FXString registryKey_;

public:
  // Without an owner: the key is "App__" + name ("App__UnknownWindow" for an empty
  // name), spaces turned into '_'.
  FUDialogBox(FX::FXApp* app, const FX::FXString& name, FX::FXuint opts = FX::DECOR_TITLE | FX::DECOR_BORDER,
              FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = 10,
              FX::FXint pr = 10, FX::FXint pt = 10, FX::FXint pb = 10, FX::FXint hs = 4, FX::FXint vs = 4);
  // With an owner: the key is the name ("UnknownWindow" when empty), spaces turned
  // into '_'; the owner does not enter it.
  FUDialogBox(FX::FXWindow* owner, const FX::FXString& name,
              FX::FXuint opts = FX::DECOR_TITLE | FX::DECOR_BORDER, FX::FXint x = 0, FX::FXint y = 0,
              FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = 10, FX::FXint pr = 10, FX::FXint pt = 10,
              FX::FXint pb = 10, FX::FXint hs = 4, FX::FXint vs = 4);

  // Applies the stored geometry, then creates the window.
  void create() override;
  void destroy() override;
  // As FXTopWindow's, then a minimised dialog is restored.
  void show() override;
  void show(FX::FXuint placement) override;

  const FX::FXString& getRegistryKey() const { return registryKey_; }

  // Stores the geometry the window has at this moment.
  ~FUDialogBox() override;
};

namespace UTILS
{
// Where a dialog goes once its stored geometry has been pulled onto the screen.
struct DialogPlacement
{
  int x = 0;
  int y = 0;
  int w = 0;  // 0: the width is not applied
  int h = 0;  // 0: the height is not applied
  // True when both sizes are applied (the window is resized only then).
  bool resize() const { return w != 0 && h != 0; }
};

// The clamping rules of a stored geometry on a screen of screenW x screenH pixels:
// sizes are cut to the screen and ignored below 5 pixels; a negative position
// becomes 50; a position at or past the free space (screen minus size) is pulled
// back to 10 pixels inside it, never below 0.
DialogPlacement clampDialogGeometry(int x, int y, int w, int h, int screenW, int screenH);

// Moves and resizes `window` to the geometry stored for `key` in `section` of its
// application registry (its present geometry stands in for missing entries).
// True when nothing was stored for the key yet.
bool readDialogRegistry(FX::FXWindow* window, const FX::FXString& key, const FX::FXString& section,
                        bool keepPosition, bool keepSize);
// Stores the window's position (in root coordinates) and size under `key`.
void writeDialogRegistry(FX::FXWindow* window, const FX::FXString& key, const FX::FXString& section,
                         bool keepPosition, bool keepSize);
}

#endif
