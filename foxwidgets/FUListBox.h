#ifndef KORV_FOXWIDGETS_FULISTBOX_H
#define KORV_FOXWIDGETS_FULISTBOX_H

#include "foxwidgets/FoxBase.h"

#include <fox-1.6/FXScrollArea.h>
#include <fox-1.6/FXList.h>
#include <fox-1.6/FXListBox.h>

// A drop-down list box that passes right-button clicks on its list and field to its
// target, is as wide as its widest item, and puts the previous choice back (telling
// the target with SEL_CHANGED) when the drop-down is closed by a second press on the
// field or the button.
class FUListBox : public FX::FXListBox
{
  FXDECLARE(FUListBox)

protected:
  FUListBox();
  // The item that was current when the drop-down was opened (-1: none).
  FX::FXint originalIndex_;

  void trackOriginalIndex_();

public:
  enum
  {
    ID_MENUBUTTON = FX::FXListBox::ID_LAST,
    ID_LAST
  };

  long onRightButtonPress(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
  long onRightButtonRelease(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
  long onFieldButton(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
  long onMenuButton(FX::FXObject* sender, FX::FXSelector sel, void* ptr);

  FUListBox(FX::FXComposite* p, FX::FXObject* target = nullptr, FX::FXSelector sel = 0,
            FX::FXuint opts = FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LISTBOX_NORMAL, FX::FXint x = 0,
            FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD,
            FX::FXint pr = FX::DEFAULT_PAD, FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);

  // True when the box, its field, its drop-down, its button or its list has the focus.
  virtual bool hasFocus() const;
  // At least the widest item text plus the field's paddings, the borders and the button.
  FX::FXint getDefaultWidth() override;
};

#endif
