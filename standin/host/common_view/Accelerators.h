#ifndef KORV_STANDIN_HOST_COMMON_VIEW_ACCELERATORS_H
#define KORV_STANDIN_HOST_COMMON_VIEW_ACCELERATORS_H

// Accelerator text and key codes, laid out as FOX lays them: the key symbol in the
// low 16 bits (X11 key symbols; a printable character is its ASCII code), the
// modifier mask in the high 16 bits (Shift 0x1, Ctrl 0x4, Alt 0x8, Meta 0x40).
//
// Text: modifiers joined by '-' before the key: "Ctrl-x", "Shift-F3", "Ctrl-Alt-Del",
// "[". Modifier and key names are read without regard to case ("Ctl" and "Control"
// also mean Ctrl); a letter key is always lower case. Key names: any printable
// character, Space, Tab, Return (Enter), Escape (Esc), BackSpace, Delete (Del),
// Insert (Ins), Home, End, PageUp (PgUp), PageDown (PgDn), Left, Right, Up, Down,
// F1 to F35. Written back, modifiers come in the order Ctrl, Alt, Shift, Meta.

#include <string>

namespace korvStandin
{
enum AcceleratorModifier : unsigned int
{
  kAccelShift = 0x1,
  kAccelCtrl = 0x4,
  kAccelAlt = 0x8,
  kAccelMeta = 0x40
};

// 0 for text that names no key (empty, unknown name, repeated modifier).
unsigned int parseAcceleratorText(const std::string& text);
// Empty for 0 and for a code with an unknown key or modifier bit.
std::string unparseAcceleratorCode(unsigned int code);
}

#endif
