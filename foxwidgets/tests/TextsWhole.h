#ifndef KORV_FOXWIDGETS_TESTS_TEXTSWHOLE_H
#define KORV_FOXWIDGETS_TESTS_TEXTSWHOLE_H

// Test support: what a person cannot read whole in a shown FOX window, measured in
// the widgets' own fonts. For the tests of every window that must show its texts
// whole when it opens.

#include <algorithm>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUWindowFit.h"

namespace foxtest
{
namespace textsWhole
{
// The widest line of a text in a font.
inline FX::FXint widestLine(FX::FXFont* font, const FX::FXString& text)
{
  FX::FXint widest = 0;
  for (FX::FXint line = 0; line < text.contains('\n') + 1; ++line)
    widest = std::max(widest, font->getTextWidth(text.section('\n', line)));
  return widest;
}

inline std::string named(const FX::FXString& text) { return "\"" + std::string(text.text()) + "\""; }

inline void check(FX::FXWindow* window, FX::FXWindow* top, std::vector<std::string>& faults, int& checked)
{
  for (FX::FXWindow* w = window->getFirst(); w != nullptr; w = w->getNext())
  {
    if (!w->shown())
      continue;
    FX::FXString text;
    FX::FXFont* font = nullptr;
    if (w->isMemberOf(FXMETACLASS(FX::FXLabel)))
    {
      // Buttons, check and radio buttons, tabs, an option menu's field: the caption
      // before a tab (the rest is the tool tip).
      text = static_cast<FX::FXLabel*>(w)->getText().section('\t', 0);
      font = static_cast<FX::FXLabel*>(w)->getFont();
    }
    else if (w->isMemberOf(FXMETACLASS(FX::FXMenuCaption)))
    {
      text = static_cast<FX::FXMenuCaption*>(w)->getText();
      font = static_cast<FX::FXMenuCaption*>(w)->getFont();
    }
    else if (w->isMemberOf(FXMETACLASS(FX::FXGroupBox)))
    {
      text = static_cast<FX::FXGroupBox*>(w)->getText();
      font = static_cast<FX::FXGroupBox*>(w)->getFont();
    }
    // A blank text (a spacer) has nothing to read.
    FX::FXString blank = text;
    if (!blank.trim().empty() && font != nullptr)
    {
      ++checked;
      const FX::FXint needs = widestLine(font, text);
      if (w->getWidth() < w->getDefaultWidth() || w->getWidth() < needs)
        faults.push_back(named(text) + " is " + std::to_string(w->getWidth()) + " pixels wide; it needs " +
                         std::to_string(w->getDefaultWidth()) + " (its text " + std::to_string(needs) + ")");
      FX::FXint x = 0, y = 0;
      w->getParent()->translateCoordinatesTo(x, y, top, w->getX(), w->getY());
      if (x < 0 || x + w->getWidth() > top->getWidth() || y < 0 || y + w->getHeight() > top->getHeight())
        faults.push_back(named(text) + " lies at " + std::to_string(x) + "," + std::to_string(y) +
                         ", not wholly inside the window of " + std::to_string(top->getWidth()) + " x " +
                         std::to_string(top->getHeight()));
    }
    if (w->isMemberOf(FXMETACLASS(FX::FXHeader)))
    {
      auto* header = static_cast<FX::FXHeader*>(w);
      for (FX::FXint c = 0; c < header->getNumItems(); ++c)
      {
        // A column of no width is one its list hides.
        if (header->getItemSize(c) == 0)
          continue;
        ++checked;
        const FX::FXint needs = header->getItem(c)->getWidth(header);
        if (header->getItemSize(c) < needs)
          faults.push_back("column title " + named(header->getItemText(c)) + " is " +
                           std::to_string(header->getItemSize(c)) + " pixels wide; it needs " + std::to_string(needs));
      }
    }
    // Sideways scrolling, unless the window is as wide as the screen lets it be.
    int mostWidth = 0, mostHeight = 0;
    UTILS::screenRoom(top, mostWidth, mostHeight);
    if (top->getWidth() < mostWidth && w->isMemberOf(FXMETACLASS(FX::FXScrollArea)))
    {
      auto* area = static_cast<FX::FXScrollArea*>(w);
      const bool iconList = w->isMemberOf(FXMETACLASS(FX::FXIconList));
      if ((w->isMemberOf(FXMETACLASS(FX::FXScrollWindow)) || iconList) &&
          area->getContentWidth() > area->getViewportWidth())
        faults.push_back(std::string(iconList ? "a list's columns" : "a page") + " " +
                         std::to_string(area->getContentWidth()) + " pixels wide scroll sideways in " +
                         std::to_string(area->getViewportWidth()));
    }
    check(w, top, faults, checked);
  }
}
}

// One line for each text of the shown window that is not shown whole: a label,
// button, check or radio button, tab, option menu field, menu title or group box
// title narrower than its text needs or not wholly inside the window; a column title
// narrower than its text; a page or a list's columns that scroll sideways (while the
// window is narrower than the screen lets it be). A blank text and a column of no
// width (one its list hides) are passed over. Empty when all is whole. `checked`
// (when given) is how many texts were looked at.
inline std::vector<std::string> textsNotWhole(FX::FXWindow* top, int* checked = nullptr)
{
  std::vector<std::string> faults;
  int count = 0;
  if (top != nullptr && top->id() != 0)
    textsWhole::check(top, top, faults, count);
  if (checked != nullptr)
    *checked = count;
  return faults;
}

// The faults one to a line, for a test's message.
inline std::string joined(const std::vector<std::string>& faults)
{
  std::string out;
  for (const std::string& f : faults)
    out += f + "\n";
  return out;
}
}

#endif
