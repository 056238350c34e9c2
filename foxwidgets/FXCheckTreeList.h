#ifndef KORV_FOXWIDGETS_FXCHECKTREELIST_H
#define KORV_FOXWIDGETS_FXCHECKTREELIST_H

// A tree list whose items carry a check box beside their icon and label. It has the
// operations of FOX's tree list (linking, a current and an anchor item, selection in
// four modes, opening and expanding, search, sorting) and a check state per item.
// A check change is announced with the selection selector types: SEL_SELECTED when
// an item becomes checked, SEL_DESELECTED when it becomes unchecked, the item as data.
//
// Style bits and search flags are FOX's (TREELIST_*, SEARCH_*). A null item passed to
// an operation that needs one is a programming error reported through fxerror.

#include "foxwidgets/FoxBase.h"

#include <fox-1.6/FXScrollArea.h>

namespace FX
{
class FXIcon;
class FXFont;
}

namespace FXEX
{
class FXCheckTreeList;

// One node of a check-tree list: label, open and closed icons, user data and state
// flags, linked through parent, sibling and child pointers.
class FXCheckTreeItem : public FX::FXObject
{
  FXDECLARE(FXCheckTreeItem)
  friend class FXCheckTreeList;

protected:
  FXCheckTreeItem* prev;
  FXCheckTreeItem* next;
  FXCheckTreeItem* parent;
  FXCheckTreeItem* first;
  FXCheckTreeItem* last;
  FX::FXString label;
  FX::FXIcon* openIcon;
  FX::FXIcon* closedIcon;
  void* data;
  FX::FXuint state;
  FX::FXint x;
  FX::FXint y;

  FXCheckTreeItem();
  // The stippled focus rectangle around the label box (lx, ly, tw, th).
  void drawFocus(const FXCheckTreeList* list, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w,
                 FX::FXint h) const;
  // Sizes of the icons (the larger of the two) and of the label box.
  void measure(const FXCheckTreeList* list, FX::FXint& iw, FX::FXint& ih, FX::FXint& tw, FX::FXint& th) const;

public:
  enum
  {
    SELECTED = 0x001,
    FOCUS = 0x002,
    DISABLED = 0x004,
    OPENED = 0x008,
    EXPANDED = 0x010,
    HASITEMS = 0x020,
    DRAGGABLE = 0x040,
    OPENICONOWNED = 0x080,
    CLOSEDICONOWNED = 0x100,
    CHECKED = 0x200
  };
  // Width of the check box and the gap after it.
  static const FX::FXint CHECK_BOX_SPAN = 15;

  FXCheckTreeItem(const FX::FXString& text, FX::FXIcon* oi = nullptr, FX::FXIcon* ci = nullptr,
                  void* ptr = nullptr);

  // Paints icon, check box, label, selection and focus at (x, y) of a row h high.
  virtual void draw(const FXCheckTreeList* list, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w,
                    FX::FXint h) const;
  // The part at (x, y) relative to the item: 0 nothing, 1 icon, 2 label, 4 check box.
  virtual FX::FXint hitItem(const FXCheckTreeList* list, FX::FXint x, FX::FXint y) const;
  virtual void setText(const FX::FXString& text);
  virtual void setOpenIcon(FX::FXIcon* icon);
  virtual void setClosedIcon(FX::FXIcon* icon);
  virtual void setFocus(FX::FXbool focus);
  virtual void setSelected(FX::FXbool selected);
  virtual void setChecked(FX::FXbool checked);
  virtual void setOpened(FX::FXbool opened);
  virtual void setExpanded(FX::FXbool expanded);
  virtual void setEnabled(FX::FXbool enabled);
  virtual void setDraggable(FX::FXbool draggable);
  // Replaces the two icon-owned flags by the same bits of `owned`.
  virtual void setIconOwned(FX::FXuint owned);
  virtual FX::FXint getWidth(const FXCheckTreeList* list) const;
  virtual FX::FXint getHeight(const FXCheckTreeList* list) const;
  virtual void create();
  virtual void detach();
  virtual void destroy();

  // Shows an expand box even without children.
  void setHasItems(FX::FXbool flag) { state = flag ? (state | HASITEMS) : (state & ~HASITEMS); }

  const FX::FXString& getText() const { return label; }
  FX::FXIcon* getOpenIcon() const { return openIcon; }
  FX::FXIcon* getClosedIcon() const { return closedIcon; }
  void* getData() const { return data; }
  FXCheckTreeItem* getParent() const { return parent; }
  FXCheckTreeItem* getNext() const { return next; }
  FXCheckTreeItem* getPrev() const { return prev; }
  FXCheckTreeItem* getFirst() const { return first; }
  FXCheckTreeItem* getLast() const { return last; }
  FX::FXint getX() const { return x; }
  FX::FXint getY() const { return y; }
  FX::FXuint getState() const { return state; }
  FX::FXbool hasFocus() const { return (state & FOCUS) != 0; }
  FX::FXbool isSelected() const { return (state & SELECTED) != 0; }
  FX::FXbool isChecked() const { return (state & CHECKED) != 0; }
  FX::FXbool isOpened() const { return (state & OPENED) != 0; }
  FX::FXbool isExpanded() const { return (state & EXPANDED) != 0; }
  FX::FXbool isEnabled() const { return (state & DISABLED) == 0; }
  FX::FXbool isDraggable() const { return (state & DRAGGABLE) != 0; }
  FX::FXbool hasItems() const { return (state & HASITEMS) != 0; }

  // Direct children.
  FX::FXint getNumChildren() const;
  // Next and previous item in depth-first order over the whole tree.
  FXCheckTreeItem* getBelow() const;
  FXCheckTreeItem* getAbove() const;

  void save(FX::FXStream& store) const override;
  void load(FX::FXStream& store) override;
  // Deletes the icons it owns.
  ~FXCheckTreeItem() override;
};

// Comparison of two items for sorting.
typedef FX::FXint (*FXCheckTreeListSortFunc)(const FXCheckTreeItem*, const FXCheckTreeItem*);

class FXCheckTreeList : public FX::FXScrollArea
{
  FXDECLARE(FXCheckTreeList)

protected:
  FXCheckTreeItem* firstitem;
  FXCheckTreeItem* lastitem;
  FXCheckTreeItem* anchoritem;
  FXCheckTreeItem* currentitem;
  FXCheckTreeItem* extentitem;
  FXCheckTreeItem* cursoritem;
  FX::FXFont* font;
  FXCheckTreeListSortFunc sortfunc;
  FX::FXColor textColor;
  FX::FXColor selbackColor;
  FX::FXColor seltextColor;
  FX::FXColor lineColor;
  FX::FXint treeWidth;
  FX::FXint treeHeight;
  FX::FXint visible;
  FX::FXint indent;
  FX::FXint grabx;
  FX::FXint graby;
  FX::FXString lookup;
  FX::FXString help;
  FX::FXbool state;

  FXCheckTreeList();
  // Places the items (their x and y) and computes the content size.
  void recompute();
  // The visible item after `item` in depth-first order; `x` follows the indentation.
  FXCheckTreeItem* nextVisible_(FXCheckTreeItem* item, FX::FXint& x) const;
  FX::FXbool expanded_(const FXCheckTreeItem* item) const;
  // Links `item` in, as adding does: current item, notifications, recalc.
  FXCheckTreeItem* added_(FXCheckTreeItem* item, FXCheckTreeItem* onlyTop, FX::FXbool notify);
  // Changes the selection of one item, repaints it and announces it.
  FX::FXbool setSelected_(FXCheckTreeItem* item, FX::FXbool selected, FX::FXbool notify);
  // The selection and check changes of a Space or a move key.
  void moveTo_(FXCheckTreeItem* item, FX::FXuint modifiers);
  void clickAndCommand_();
  void followPointer_(FX::FXint x, FX::FXint y);
  long passOn_(FX::FXuint type, void* ptr);
  FX::FXuint selectMode_() const;

  // Sorts n items of a sibling chain from `from` with the sort function (stable).
  void sort(FXCheckTreeItem*& head, FXCheckTreeItem*& tail, FXCheckTreeItem*& from, FXCheckTreeItem*& end,
            FX::FXint n) const;

public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
  long onMotion(FX::FXObject*, FX::FXSelector, void*);
  long onAutoScroll(FX::FXObject*, FX::FXSelector, void*);
  long onTipTimer(FX::FXObject*, FX::FXSelector, void*);
  long onLookupTimer(FX::FXObject*, FX::FXSelector, void*);
  long onLeftBtnPress(FX::FXObject*, FX::FXSelector, void*);
  long onLeftBtnRelease(FX::FXObject*, FX::FXSelector, void*);
  long onRightBtnPress(FX::FXObject*, FX::FXSelector, void*);
  long onRightBtnRelease(FX::FXObject*, FX::FXSelector, void*);
  long onUngrabbed(FX::FXObject*, FX::FXSelector, void*);
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onKeyRelease(FX::FXObject*, FX::FXSelector, void*);
  long onEnter(FX::FXObject*, FX::FXSelector, void*);
  long onLeave(FX::FXObject*, FX::FXSelector, void*);
  long onFocusIn(FX::FXObject*, FX::FXSelector, void*);
  long onFocusOut(FX::FXObject*, FX::FXSelector, void*);
  long onSelected(FX::FXObject*, FX::FXSelector, void*);
  long onDeselected(FX::FXObject*, FX::FXSelector, void*);
  long onOpened(FX::FXObject*, FX::FXSelector, void*);
  long onClosed(FX::FXObject*, FX::FXSelector, void*);
  long onExpanded(FX::FXObject*, FX::FXSelector, void*);
  long onCollapsed(FX::FXObject*, FX::FXSelector, void*);
  long onClicked(FX::FXObject*, FX::FXSelector, void*);
  long onDoubleClicked(FX::FXObject*, FX::FXSelector, void*);
  long onTripleClicked(FX::FXObject*, FX::FXSelector, void*);
  long onCommand(FX::FXObject*, FX::FXSelector, void*);
  long onQueryTip(FX::FXObject*, FX::FXSelector, void*);
  long onQueryHelp(FX::FXObject*, FX::FXSelector, void*);

  static FX::FXint ascending(const FXCheckTreeItem* a, const FXCheckTreeItem* b);
  static FX::FXint descending(const FXCheckTreeItem* a, const FXCheckTreeItem* b);

  enum
  {
    ID_TIPTIMER = FX::FXScrollArea::ID_LAST,
    ID_LOOKUPTIMER,
    ID_LAST
  };

  FXCheckTreeList(FX::FXComposite* p, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0, FX::FXuint opts = 0,
                  FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0);

  void create() override;
  void detach() override;
  FX::FXint getDefaultWidth() override;
  FX::FXint getDefaultHeight() override;
  bool canFocus() const override;
  void recalc() override;
  void layout() override;
  FX::FXint getContentWidth() override;
  FX::FXint getContentHeight() override;

  // A new item; every operation that makes an item from a text calls it.
  virtual FXCheckTreeItem* createItem(const FX::FXString& text, FX::FXIcon* oi, FX::FXIcon* ci, void* ptr);
  // The visible item whose row holds window y, or null.
  virtual FXCheckTreeItem* getItemAt(FX::FXint x, FX::FXint y) const;

  FX::FXint getNumItems() const;
  FXCheckTreeItem* getFirstItem() const { return firstitem; }
  FXCheckTreeItem* getLastItem() const { return lastitem; }
  FXCheckTreeItem* getCurrentItem() const { return currentitem; }
  FXCheckTreeItem* getAnchorItem() const { return anchoritem; }
  FXCheckTreeItem* getCursorItem() const { return cursoritem; }

  FXCheckTreeItem* insertItem(FXCheckTreeItem* other, FXCheckTreeItem* item, FX::FXbool notify = false);
  FXCheckTreeItem* insertItem(FXCheckTreeItem* other, const FX::FXString& text, FX::FXIcon* oi = nullptr,
                              FX::FXIcon* ci = nullptr, void* ptr = nullptr, FX::FXbool notify = false);
  FXCheckTreeItem* appendItem(FXCheckTreeItem* father, FXCheckTreeItem* item, FX::FXbool notify = false);
  FXCheckTreeItem* appendItem(FXCheckTreeItem* father, const FX::FXString& text, FX::FXIcon* oi = nullptr,
                              FX::FXIcon* ci = nullptr, void* ptr = nullptr, FX::FXbool notify = false);
  FXCheckTreeItem* prependItem(FXCheckTreeItem* father, FXCheckTreeItem* item, FX::FXbool notify = false);
  FXCheckTreeItem* prependItem(FXCheckTreeItem* father, const FX::FXString& text, FX::FXIcon* oi = nullptr,
                               FX::FXIcon* ci = nullptr, void* ptr = nullptr, FX::FXbool notify = false);
  FXCheckTreeItem* reparentItem(FXCheckTreeItem* item, FXCheckTreeItem* p);
  void removeItem(FXCheckTreeItem* item, FX::FXbool notify = false);
  void removeItems(FXCheckTreeItem* fr, FXCheckTreeItem* to, FX::FXbool notify = false);
  void clearItems(FX::FXbool notify = false);

  FX::FXString getItemText(const FXCheckTreeItem* item) const;
  void setItemText(FXCheckTreeItem* item, const FX::FXString& text);
  FX::FXIcon* getItemOpenIcon(const FXCheckTreeItem* item) const;
  FX::FXIcon* getItemClosedIcon(const FXCheckTreeItem* item) const;
  void setItemOpenIcon(FXCheckTreeItem* item, FX::FXIcon* icon);
  void setItemClosedIcon(FXCheckTreeItem* item, FX::FXIcon* icon);
  void* getItemData(const FXCheckTreeItem* item) const;
  void setItemData(FXCheckTreeItem* item, void* ptr);
  FX::FXbool isItemSelected(const FXCheckTreeItem* item) const;
  FX::FXbool isItemChecked(const FXCheckTreeItem* item) const;
  FX::FXbool isItemCurrent(const FXCheckTreeItem* item) const;
  FX::FXbool isItemVisible(const FXCheckTreeItem* item) const;
  FX::FXbool isItemExpanded(const FXCheckTreeItem* item) const;
  FX::FXbool isItemLeaf(const FXCheckTreeItem* item) const;
  FX::FXbool isItemEnabled(const FXCheckTreeItem* item) const;
  FX::FXbool isItemOpened(const FXCheckTreeItem* item) const;

  // The part at window point (x, y): 0 nothing, 1 icon, 2 label, 3 expand box, 4 check box.
  FX::FXint hitItem(const FXCheckTreeItem* item, FX::FXint x, FX::FXint y) const;
  void updateItem(FXCheckTreeItem* item);
  // Paints the rows, lines and boxes that reach into (rx, ry, rw, rh) with `dc`
  // (what a paint message does with a window context).
  void drawContents(FX::FXDC& dc, FX::FXint rx, FX::FXint ry, FX::FXint rw, FX::FXint rh);
  void makeItemVisible(FXCheckTreeItem* item);

  FX::FXbool checkItem(FXCheckTreeItem* item, FX::FXbool notify = false);
  FX::FXbool uncheckItem(FXCheckTreeItem* item, FX::FXbool notify = false);
  FX::FXbool toggleCheckItem(FXCheckTreeItem* item, FX::FXbool notify = false);
  FX::FXbool enableItem(FXCheckTreeItem* item);
  FX::FXbool disableItem(FXCheckTreeItem* item);
  FX::FXbool selectItem(FXCheckTreeItem* item, FX::FXbool notify = false);
  FX::FXbool deselectItem(FXCheckTreeItem* item, FX::FXbool notify = false);
  FX::FXbool toggleItem(FXCheckTreeItem* item, FX::FXbool notify = false);
  FX::FXbool openItem(FXCheckTreeItem* item, FX::FXbool notify = false);
  FX::FXbool closeItem(FXCheckTreeItem* item, FX::FXbool notify = false);
  FX::FXbool expandTree(FXCheckTreeItem* tree, FX::FXbool notify = false);
  FX::FXbool collapseTree(FXCheckTreeItem* tree, FX::FXbool notify = false);
  FX::FXbool killSelection(FX::FXbool notify = false);
  FX::FXbool extendSelection(FXCheckTreeItem* item, FX::FXbool notify = false);
  void setAnchorItem(FXCheckTreeItem* item);
  void setCurrentItem(FXCheckTreeItem* item, FX::FXbool notify = false);
  FXCheckTreeItem* findItem(const FX::FXString& text, FXCheckTreeItem* start = nullptr,
                            FX::FXuint flags = FX::SEARCH_FORWARD | FX::SEARCH_WRAP) const;

  void sortItems();
  void sortChildItems(FXCheckTreeItem* item);
  FXCheckTreeListSortFunc getSortFunc() const { return sortfunc; }
  void setSortFunc(FXCheckTreeListSortFunc func) { sortfunc = func; }

  void setFont(FX::FXFont* fnt);
  FX::FXFont* getFont() const { return font; }
  void setIndent(FX::FXint in);
  FX::FXint getIndent() const { return indent; }
  void setTextColor(FX::FXColor clr);
  FX::FXColor getTextColor() const { return textColor; }
  void setSelBackColor(FX::FXColor clr);
  FX::FXColor getSelBackColor() const { return selbackColor; }
  void setSelTextColor(FX::FXColor clr);
  FX::FXColor getSelTextColor() const { return seltextColor; }
  void setLineColor(FX::FXColor clr);
  FX::FXColor getLineColor() const { return lineColor; }
  void setListStyle(FX::FXuint style);
  FX::FXuint getListStyle() const;
  void setNumVisible(FX::FXint nvis);
  FX::FXint getNumVisible() const { return visible; }
  void setHelpText(const FX::FXString& text) { help = text; }
  const FX::FXString& getHelpText() const { return help; }

  void save(FX::FXStream& store) const override;
  void load(FX::FXStream& store) override;
  ~FXCheckTreeList() override;
};
}

#endif
