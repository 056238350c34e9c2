/*
 * Walks a tree of FOX windows and turns each one it visits into a string that a test can compare
 * with an expected row. widgetRows moves over siblings and children, widgetRow assembles one row,
 * and windowText, labelled and spacing supply its parts. No state is kept between calls: rows
 * collect in the caller's vector, and the caller's two callbacks decide which frames are entered
 * and how targets are named.
 */
#ifndef KORV_PLUGINUTILS_TESTS_FOX_WIDGETTABLE_H
#define KORV_PLUGINUTILS_TESTS_FOX_WIDGETTABLE_H

// The FOX children of a window as rows of text: class, text, message id, target,
// options, padding and spacing, for comparing a built dialog with its table.

#include <functional>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include "foxwidgets/FXCheckTreeList.h"

namespace puFoxTest
{
// Reads the option bits a FOX window was built with (FOX keeps them protected).
struct WindowOptions : FX::FXWindow
{
  // Protected access requires naming the member through the derived struct, yet the resulting
  // pointer belongs to FXWindow, so it applies to a window of whatever class without a cast.
  static FX::FXuint of(const FX::FXWindow* window) { return window->*(&WindowOptions::options); }
};

// An empty tip still gets its tab when there is help, which keeps help in third place: "Ok" with
// no tip and help "Save" gives "Ok", two tabs, "Save".
inline std::string labelled(const FX::FXString& text, const FX::FXString& tip, const FX::FXString& help)
{
  std::string out = text.text();
  if (!tip.empty() || !help.empty())
    out += std::string("\t") + tip.text();
  if (!help.empty())
    out += std::string("\t") + help.text();
  return out;
}

inline std::string windowText(FX::FXWindow* w)
{
  // isMemberOf also accepts derived classes, so buttons take this branch as labels.
  if (w->isMemberOf(FXMETACLASS(FX::FXLabel)))
  {
    auto* label = static_cast<FX::FXLabel*>(w);
    return labelled(label->getText(), label->getTipText(), label->getHelpText());
  }
  if (w->isMemberOf(FXMETACLASS(FX::FXComboBox)))
  {
    auto* combo = static_cast<FX::FXComboBox*>(w);
    std::string out;
    // Items A and B, two visible and the first current, give "A|B (2 visible, current 0)".
    for (FX::FXint i = 0; i < combo->getNumItems(); ++i)
      out += std::string(i ? "|" : "") + combo->getItem(i).text();
    return out + " (" + std::to_string(combo->getNumVisible()) + " visible, current " +
           std::to_string(combo->getCurrentItem()) + ")";
  }
  if (w->isMemberOf(FXMETACLASS(FX::FXTextField)))
  {
    auto* field = static_cast<FX::FXTextField*>(w);
    return std::string(field->getText().text()) + " (" + std::to_string(field->getNumColumns()) + " columns)";
  }
  if (w->isMemberOf(FXMETACLASS(FXEX::FXCheckTreeList)))
  {
    auto* tree = static_cast<FXEX::FXCheckTreeList*>(w);
    std::string out;
    // Only the first item and its siblings are listed, not their children. A checked, expanded A
    // followed by an unchecked B gives "[x] A +;[ ] B;".
    for (FXEX::FXCheckTreeItem* item = tree->getFirstItem(); item != nullptr; item = item->getNext())
      out += std::string(item->isChecked() ? "[x] " : "[ ] ") + item->getText().text() +
             (item->isExpanded() ? " +" : "") + ";";
    return out + " (" + std::to_string(tree->getNumVisible()) + " visible)";
  }
  if (w->isMemberOf(FXMETACLASS(FX::FXTopWindow)))
    return static_cast<FX::FXTopWindow*>(w)->getTitle().text();
  return "";
}

inline std::string spacing(FX::FXWindow* w)
{
  std::string out;
  // This test must precede the FXPacker one, because a combo box is itself a packer and would
  // otherwise report its own padding.
  if (w->isMemberOf(FXMETACLASS(FX::FXComboBox)))
    return spacing(w->getFirst());  // the padding is its text part's
  if (w->isMemberOf(FXMETACLASS(FX::FXPacker)))
  {
    auto* p = static_cast<FX::FXPacker*>(w);
    out = " pad " + std::to_string(p->getPadLeft()) + "," + std::to_string(p->getPadRight()) + "," +
          std::to_string(p->getPadTop()) + "," + std::to_string(p->getPadBottom()) + " spacing " +
          std::to_string(p->getHSpacing()) + "," + std::to_string(p->getVSpacing());
  }
  else if (w->isMemberOf(FXMETACLASS(FX::FXTopWindow)))
  {
    // FXTopWindow does not derive from FXPacker, so the same getters need their own cast.
    auto* p = static_cast<FX::FXTopWindow*>(w);
    out = " pad " + std::to_string(p->getPadLeft()) + "," + std::to_string(p->getPadRight()) + "," +
          std::to_string(p->getPadTop()) + "," + std::to_string(p->getPadBottom()) + " spacing " +
          std::to_string(p->getHSpacing()) + "," + std::to_string(p->getVSpacing());
  }
  else if (w->isMemberOf(FXMETACLASS(FX::FXFrame)))
  {
    auto* f = static_cast<FX::FXFrame*>(w);
    out = " pad " + std::to_string(f->getPadLeft()) + "," + std::to_string(f->getPadRight()) + "," +
          std::to_string(f->getPadTop()) + "," + std::to_string(f->getPadBottom());
  }
  return out;
}

// One window as a row; `target` names the windows expected as message targets.
inline std::string widgetRow(FX::FXWindow* w, const std::function<std::string(FX::FXObject*)>& target)
{
  std::string row = std::string(w->getClassName()) + " \"" + windowText(w) + "\"";
  // Either value alone is enough to print both, so the target callback must accept a null pointer.
  if (w->getSelector() != 0 || w->getTarget() != nullptr)
    row += " id " + std::to_string(w->getSelector()) + " -> " + target(w->getTarget());
  // The prefix, eight hex digits and the terminator take 11 bytes.
  char options[16];
  std::snprintf(options, sizeof options, "0x%08x", WindowOptions::of(w));
  return row + " options " + options + spacing(w);
}

// One row per window from `w` on, depth first. Frames are entered unless `enter`
// refuses (a widget of the project's own shown as one row).
inline void widgetRows(FX::FXWindow* w, std::vector<std::string>& rows,
                       const std::function<bool(FX::FXWindow*)>& enter,
                       const std::function<std::string(FX::FXObject*)>& target)
{
  // Later siblings of the starting window are listed too, and a null start adds no rows.
  for (; w != nullptr; w = w->getNext())
  {
    rows.push_back(widgetRow(w, target));
    // A combo box is a packer, but its row already describes its inner parts. Composites that are
    // not packers, top windows among them, get a row without being entered, so listing a dialog's
    // contents means starting from its first child.
    const bool frame = w->isMemberOf(FXMETACLASS(FX::FXPacker)) && !w->isMemberOf(FXMETACLASS(FX::FXComboBox));
    if (frame && enter(w))
      widgetRows(w->getFirst(), rows, enter, target);
  }
}
}

#endif
