#ifndef KORV_FOXWIDGETS_FUCHECKICONLIST_H
#define KORV_FOXWIDGETS_FUCHECKICONLIST_H

// A FOX icon list in detail mode whose rows carry a check box (or a radio mark)
// between the mini icon and the text, an own text colour, and a "new" status that
// paints the row in a highlight colour until the user presses on it. A check change
// is announced like a selection change: SEL_SELECTED when a row becomes checked,
// SEL_DESELECTED when it becomes unchecked, the row index as data. Everything else
// is FXIconList's own behaviour.

#include "foxwidgets/FoxBase.h"

#include <fox-1.6/FXScrollArea.h>
#include <fox-1.6/FXIconList.h>

namespace FX
{
class FXList;
}

// Rows created by the list start as new / draw a radio mark.
enum
{
  CHECKICONLIST_NEWITEMS = 0x04000000,
  CHECKICONLIST_RADIO = 0x08000000
};

class FUCheckIconList;

class FUCheckIconListItem : public FX::FXIconItem
{
  FXDECLARE(FUCheckIconListItem)
  friend class FUCheckIconList;

protected:
  FX::FXuchar checked_;  // 0 unchecked, 1 checked, 2 partly checked
  FX::FXbool newStatus_;
  FX::FXColor color_;
  FX::FXbool drawAsRadio_;

  FUCheckIconListItem();

public:
  // Paints the row: background, focus, mini icon, box (or radio mark) and columns.
  void draw(const FX::FXIconList* list, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w,
            FX::FXint h) const override;
  // The part under (rx, ry) of the row: 0 nothing, 1 icon, 2 text, 3 check box.
  FX::FXint hitItem(const FX::FXIconList* list, FX::FXint rx, FX::FXint ry, FX::FXint rw = 1,
                    FX::FXint rh = 1) const override;

  FUCheckIconListItem(const FX::FXString& text, FX::FXIcon* big = nullptr, FX::FXIcon* mini = nullptr,
                      void* ptr = nullptr);

  // The 13 x 13 box at (x, y) and the radio mark in the same place.
  virtual void drawCheck(const FX::FXIconList* list, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w,
                         FX::FXint h) const;
  virtual void drawRadio(const FX::FXIconList* list, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w,
                         FX::FXint h) const;
  // The column texts from x on; x is advanced.
  virtual void drawText(const FX::FXIconList* list, FX::FXDC& dc, FX::FXint& x, FX::FXint y, FX::FXint w,
                        FX::FXint h) const;
  virtual void setColor(const FX::FXColor& color);
  virtual void setChecked(FX::FXuchar checked);
  virtual void setNewStatus(FX::FXbool status);
  virtual void setDrawAsRadio(FX::FXbool radio);
  using FX::FXIconItem::getHeight;
  using FX::FXIconItem::getWidth;
  virtual FX::FXint getWidth(const FX::FXList* list) const;
  virtual FX::FXint getHeight(const FX::FXList* list) const;

  FX::FXuchar getChecked() const { return checked_; }
  FX::FXbool getNewStatus() const { return newStatus_; }
  FX::FXColor getColor() const { return color_; }
  FX::FXbool getDrawAsRadio() const { return drawAsRadio_; }
};

class FUCheckIconList : public FX::FXIconList
{
  FXDECLARE(FUCheckIconList)
  friend class FUCheckIconListItem;

protected:
  FX::FXint defaultWidth_;
  FX::FXint defaultHeight_;
  FX::FXbool coloredText_;
  FX::FXbool hiliteNewItems_;
  FX::FXColor newBackColor_;
  FX::FXColor newTextColor_;

  FUCheckIconList();
  FX::FXIconItem* createItem(const FX::FXString& text, FX::FXIcon* big, FX::FXIcon* mini, void* ptr) override;
  FUCheckIconListItem* row_(FX::FXint index, const char* operation) const;
  void notifyCheck_(FX::FXint index, bool checked, FX::FXbool notify);

public:
  long onLeftBtnPress(FX::FXObject*, FX::FXSelector, void*);

  FUCheckIconList(FX::FXComposite* p, FX::FXObject* target = nullptr, FX::FXSelector sel = 0,
                  FX::FXuint opts = FX::ICONLIST_NORMAL, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
                  FX::FXint h = 0);

  FX::FXint getDefaultWidth() override;
  FX::FXint getDefaultHeight() override;

  void setNewBackColor(FX::FXColor color);
  FX::FXColor getNewBackColor() const { return newBackColor_; }
  void setNewTextColor(FX::FXColor color);
  FX::FXColor getNewTextColor() const { return newTextColor_; }
  void setColoredText(FX::FXbool colored);
  FX::FXbool getColoredText() const { return coloredText_; }
  void setHiliteNewItems(FX::FXbool hilite);
  FX::FXbool getHiliteNewItems() const { return hiliteNewItems_; }

  void setItemColor(FX::FXint index, FX::FXColor color);
  FX::FXColor getItemColor(FX::FXint index) const;
  void setItemNewStatus(FX::FXint index, FX::FXbool status);
  FX::FXbool getItemNewStatus(FX::FXint index) const;
  FX::FXbool checkItem(FX::FXint index, FX::FXbool notify = false);
  FX::FXbool uncheckItem(FX::FXint index, FX::FXbool notify = false);
  FX::FXbool setItemCheck(FX::FXint index, FX::FXuchar check, FX::FXbool notify = false);
  FX::FXbool toggleCheckItem(FX::FXint index, FX::FXbool notify = false);
  FX::FXuchar isItemChecked(FX::FXint index) const;

  // The colour argument is accepted and ignored: a row's colour is set with
  // setItemColor.
  FX::FXint setItem(FX::FXint index, const FX::FXString& text, FX::FXuint color = 0, FX::FXIcon* big = nullptr,
                    FX::FXIcon* mini = nullptr, void* ptr = nullptr, FX::FXbool notify = false);
  FX::FXint insertItem(FX::FXint index, const FX::FXString& text, FX::FXuint color = 0, FX::FXIcon* big = nullptr,
                       FX::FXIcon* mini = nullptr, void* ptr = nullptr, FX::FXbool notify = false);
  FX::FXint appendItem(const FX::FXString& text, FX::FXuint color = 0, FX::FXIcon* big = nullptr,
                       FX::FXIcon* mini = nullptr, void* ptr = nullptr, FX::FXbool notify = false);
  FX::FXint prependItem(const FX::FXString& text, FX::FXuint color = 0, FX::FXIcon* big = nullptr,
                        FX::FXIcon* mini = nullptr, void* ptr = nullptr, FX::FXbool notify = false);
  // Rows made by the caller.
  FX::FXint setItem(FX::FXint index, FX::FXIconItem* item, FX::FXbool notify = false)
  {
    return FX::FXIconList::setItem(index, item, notify);
  }
  FX::FXint insertItem(FX::FXint index, FX::FXIconItem* item, FX::FXbool notify = false)
  {
    return FX::FXIconList::insertItem(index, item, notify);
  }
  FX::FXint appendItem(FX::FXIconItem* item, FX::FXbool notify = false)
  {
    return FX::FXIconList::appendItem(item, notify);
  }
  FX::FXint prependItem(FX::FXIconItem* item, FX::FXbool notify = false)
  {
    return FX::FXIconList::prependItem(item, notify);
  }
};

#endif
