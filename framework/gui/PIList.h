#ifndef KORV_FRAMEWORK_GUI_PILIST_H
#define KORV_FRAMEWORK_GUI_PILIST_H

// A multi-column list. Rows are addressed by index from 0; a row's text holds one
// text per column separated by tab characters, and each row carries one pointer of
// user data that the host keeps and hands back (the list never reads or frees it).
// Columns have a header text and a width; the list is made with its first column.
// Rows, headers and the selection live in the host only: every query asks anew, and
// every request is sent also without a host handle.

#include <string>

#include "framework/gui/PIWindow.h"

namespace FX
{
class FXIconList;
}

namespace PIGUI
{
class PICanvas;

class PIList : public PIWindow
{
public:
  // Sent to the host as a plain int and read back as one (any int the host answers
  // is a value of the type); the plug-ins use single selection.
  enum SelectionMode : int
  {
    NoSelection = 0,
    SingleSelection = 1,
    MultiSelection = 2,
    ExtendedSelection = 3,
    ContiguousSelection = 4
  };

  PIList();
  // Service 126, PI_DATA_POINTER_INT_AND_STRING {parent, headerWidth, header; "" for
  // null}, then 100. Layout (options, width, height), 2 for the other six values. A
  // null parent is refused (nothing sent).
  PIList(PICanvas* parent, const char* header, int headerWidth, int options, int width, int height);
  ~PIList() override;

  int appendItem(const std::string& text, void* data);     // 127: ints[0], -1 unanswered
  void removeItem(int index);                               // 128
  int getNumItems() const;                                  // 129: -1 unanswered
  // 130: the first selected row at or after `start`, -1 when none (and unanswered).
  int getSelectedItem(int start);
  void setSelectedItem(int index);                          // 131
  void deselectAll();                                       // 132
  std::string getItemText(int index);                       // 133: "" unanswered
  void setItemText(int index, const std::string& text);     // 134
  void* getItemData(int index);                             // 135: null unanswered
  void setItemData(int index, void* data);                  // 136
  void appendHeader(const std::string& text, int width);    // 137
  void removeHeader(int index);                             // 138
  void setSelectionMode(SelectionMode mode);                // 167/0
  SelectionMode getSelectionMode();                         // 167/1: 0 unanswered
  // Removes row 0 while the host reports rows, at most as many times as the rows it
  // first reported, so a host that keeps reporting rows cannot hold the plug-in.
  void clearItems();

  FX::FXIconList* getFoxList();
};
}

#endif
