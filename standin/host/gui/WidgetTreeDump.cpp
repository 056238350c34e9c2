/*
 * Renders a widget tree as indented text, one line per widget and one more per list row.
 * dumpWidgetTree picks the starting widgets, and dump writes each widget's line, then its rows,
 * then recurses into its children. The parts of a line that depend on the widget's kind come from
 * state. The model is taken by const reference, so lookups use the const find and a dump does not
 * move the model's revision or its touched set.
 */
#include "standin/host/gui/WidgetTreeDump.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

#include "core/String.h"
#include "standin/host/QuotedText.h"

namespace korvStandin
{
namespace
{
std::string hex(unsigned value, int digits)
{
  // Room for "0x", the eight digits of a 32-bit value and the terminator; a larger `digits` than
  // the callers' 1 and 8 could be cut short by snprintf.
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, value);
  return text;
}

// Eight options in decimal and the ninth in hex without padding, so a last option of 28 ends the
// block with 0x1c}.
std::string layout(const Widget& w)
{
  std::ostringstream s;
  s << "{";
  for (int i = 0; i < 8; ++i)
    s << w.options[i] << ", ";
  s << hex(static_cast<unsigned>(w.options[8]), 1) << "}";
  return s.str();
}

// The cells of a row: its text split at tabs.
std::string cells(const std::string& text)
{
  std::string out;
  std::size_t start = 0;
  for (;;)
  {
    const std::size_t tab = text.find('\t', start);
    // Empty cells are kept: "a\t\tb" gives three cells, and an empty text gives one.
    out += quotedOnOneLine(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos)
      return out;
    out += " | ";
    start = tab + 1;
  }
}

std::string indexText(int index) { return index < 0 ? std::string("none") : std::to_string(index); }

// What a widget of this kind holds, after its kind, caption and layout.
std::string state(const Widget& w)
{
  std::ostringstream s;
  switch (w.kind)
  {
  case WidgetKind::CheckButton:
  case WidgetKind::RadioButton: s << (w.checked ? " checked" : " unchecked"); break;
  case WidgetKind::VerticalMatrix: s << " " << w.number << " per column"; break;
  case WidgetKind::HorizontalMatrix: s << " " << w.number << " per row"; break;
  case WidgetKind::TextField:
    s << " text " << quotedOnOneLine(w.valueText) << " columns " << w.number;
    if (!w.placeholder.empty())
      s << " placeholder " << quotedOnOneLine(w.placeholder);
    break;
  case WidgetKind::Spinner:
    s << " value " << w.valueInt << " range " << w.minimum << ".." << w.maximum << " columns " << w.number;
    break;
  // The cast shows a negative int as its bit pattern: -1 prints as 0xffffffff.
  case WidgetKind::ColorWell: s << " colour " << hex(static_cast<std::uint32_t>(w.valueInt), 8); break;
  case WidgetKind::OptionMenu:
  {
    s << " options [";
    for (std::size_t i = 0; i < w.choices.size(); ++i)
      s << (i == 0 ? "" : ", ") << quotedOnOneLine(w.choices[i]);
    s << "] current " << indexText(w.current);
    break;
  }
  case WidgetKind::List:
  {
    s << " columns [";
    for (std::size_t i = 0; i < w.columns.size(); ++i)
      s << (i == 0 ? "" : ", ") << quotedOnOneLine(w.columns[i].header) << " " << w.columns[i].width;
    // Just the row count goes on this line; dump writes the rows themselves below it.
    s << "] rows " << w.rows.size() << " selection mode " << w.selectionMode;
    break;
  }
  case WidgetKind::Switcher: s << " current page " << indexText(w.current); break;
  case WidgetKind::TabWidget: s << " current tab " << indexText(w.current); break;
  case WidgetKind::DialogBox:
    s << (w.hidden ? " hidden" : " shown");
    if (w.canBeDockable)
      s << " can be dockable";
    if (w.dockable)
      s << " docked";
    if (!w.closeObservers.empty())
      s << " close observers " << w.closeObservers.size();
    break;
  case WidgetKind::ProgressDialog:
    s << " label " << quotedOnOneLine(w.label) << " " << w.progress << " of " << w.progressMaximum
      << (w.hidden ? " hidden" : " shown");
    if (w.cancelled)
      s << " cancelled";
    break;
  default: break;
  }
  // These two kinds have already written hidden or shown in their case above, so the shared check
  // must skip them or the word would appear twice.
  const bool topLevel = w.kind == WidgetKind::DialogBox || w.kind == WidgetKind::ProgressDialog;
  if (w.hidden && !topLevel)
    s << " hidden";
  if (!w.enabled)
    s << " disabled";
  if (w.focus)
    s << " focus";
  if (w.icon != nullptr)
    s << " icon";
  return s.str();
}

void dump(const WidgetModel& model, const Widget& w, int depth, std::ostringstream& out)
{
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  out << indent << widgetKindName(w.kind);
  if (isCaptionKind(w.kind))
    out << " " << quotedOnOneLine(w.text);
  if (w.kind != WidgetKind::ProgressDialog)
    out << " " << layout(w);
  out << state(w) << "\n";
  // Rows are indented by two more spaces, level with the widget's children, and come before them.
  for (std::size_t i = 0; i < w.rows.size(); ++i)
    out << indent << "  row " << i << " " << cells(w.rows[i].text) << (w.rows[i].selected ? " selected" : "") << "\n";
  for (void* child : w.children)
  {
    // A child handle the model no longer knows is skipped.
    if (const Widget* c = model.find(child))
      dump(model, *c, depth + 1, out);
  }
}
}

// A null root dumps every top-level widget at depth 0; a root the model does not know gives an
// empty string.
std::string dumpWidgetTree(const WidgetModel& model, void* root)
{
  std::ostringstream out;
  if (root == nullptr)
  {
    for (void* top : model.topLevels())
    {
      if (const Widget* w = model.find(top))
        dump(model, *w, 0, out);
    }
  }
  else if (const Widget* w = model.find(root))
    dump(model, *w, 0, out);
  return out.str();
}
}
