#ifndef KORV_STANDIN_HOST_GUI_WIDGETTREEDUMP_H
#define KORV_STANDIN_HOST_GUI_WIDGETTREEDUMP_H

// The widgets a plug-in built, as indented text a person can read: one line per
// widget, children two blanks deeper than their parent, in creation order. Each line
// gives the kind, the caption or title, the layout block in block order {width,
// height, padLeft, padRight, padTop, padBottom, hSpacing, vSpacing, options in hex}
// (a progress dialog, which is not laid out, has none) and the state of the kind;
// a list's rows follow it one level deeper, their cells
// separated by " | ". Texts are quoted with \", \\, \t, \n and \xNN escapes, so every
// widget stays on its line.
//
//   dialog box "Settings" {400, 300, 8, 8, 8, 8, 4, 4, 0x0} shown
//     tab widget {0, 0, 2, 2, 2, 2, 2, 2, 0xc00} current tab 0
//       tab page "General" {0, 0, 2, 2, 2, 2, 2, 2, 0x0}
//         option menu {0, 0, 2, 2, 2, 2, 2, 2, 0x0} options ["Metres", "Feet"] current 0

#include <string>

#include "standin/host/gui/WidgetModel.h"

namespace korvStandin
{
// `root` and its widgets; every top-level widget with its widgets when root is null;
// empty text when root is not a live widget.
std::string dumpWidgetTree(const WidgetModel& model, void* root);
}

#endif
