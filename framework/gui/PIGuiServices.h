#ifndef KORV_FRAMEWORK_GUI_PIGUISERVICES_H
#define KORV_FRAMEWORK_GUI_PIGUISERVICES_H

// The GUI service ids and their sub-operations, shared by the wrappers and by the
// stand-in host's gui family, so the two sides read the same numbers. Ids 107, 116
// and 117 are not used; 142 (destroy a host object) and 168 (the host's garbage
// list) are the binding's, PIBindingService_t in framework/binding/PIBase.h.

enum PIGuiService_t
{
  PI_GUI_REGISTER_PROXY = 100,        // PI_DATA_POINTER_AND_POINTER {new host handle, proxy}
  PI_GUI_REGISTRY_SET = 101,          // PI_DATA_POINTER_STRING_AND_STRING {null, key, value}
  PI_GUI_REGISTRY_GET = 102,          // PI_DATA_POINTER_AND_STRING {null, key}; the host writes the value
  PI_GUI_CREATE_MENU = 103,
  PI_GUI_CREATE_MENU_SEPARATOR = 104,
  PI_GUI_CREATE_MENU_ITEM = 105,
  PI_GUI_CREATE_TOOLBAR_BUTTON = 106,
  PI_GUI_CREATE_VERTICAL_FRAME = 108,
  PI_GUI_CREATE_HORIZONTAL_FRAME = 109,
  PI_GUI_CREATE_GROUP_BOX = 110,
  PI_GUI_CREATE_VERTICAL_MATRIX = 111,
  PI_GUI_CREATE_HORIZONTAL_MATRIX = 112,
  PI_GUI_CREATE_SWITCHER = 113,
  PI_GUI_CREATE_DIALOG_BOX = 114,
  PI_GUI_SHOW_DIALOG_BOX = 115,
  PI_GUI_CREATE_PUSH_BUTTON = 118,
  PI_GUI_CREATE_TEXT_FIELD = 119,
  PI_GUI_CREATE_LABEL = 120,
  PI_GUI_CREATE_RADIO_BUTTON = 121,
  PI_GUI_CREATE_CHECK_BUTTON = 122,
  PI_GUI_CREATE_COLOR_WELL = 123,
  PI_GUI_CREATE_OPTION_MENU = 124,
  PI_GUI_CREATE_SPINNER = 125,
  PI_GUI_CREATE_LIST = 126,
  PI_GUI_LIST_APPEND_ITEM = 127,
  PI_GUI_LIST_REMOVE_ITEM = 128,
  PI_GUI_LIST_NUM_ITEMS = 129,
  PI_GUI_LIST_GET_SELECTED = 130,
  PI_GUI_LIST_SET_SELECTED = 131,
  PI_GUI_LIST_DESELECT_ALL = 132,
  PI_GUI_LIST_GET_ITEM_TEXT = 133,
  PI_GUI_LIST_SET_ITEM_TEXT = 134,
  PI_GUI_LIST_GET_ITEM_DATA = 135,
  PI_GUI_LIST_SET_ITEM_DATA = 136,
  PI_GUI_LIST_APPEND_HEADER = 137,
  PI_GUI_LIST_REMOVE_HEADER = 138,
  PI_GUI_OPTION_MENU_APPEND = 139,
  PI_GUI_SPINNER_RANGE = 140,
  PI_GUI_SWITCHER_SET_CURRENT = 141,
  PI_GUI_SHOW = 143,                  // PI_DATA_POINTER_AND_BOOL {h, hidden}
  PI_GUI_ENABLE = 144,                // PI_DATA_POINTER_AND_BOOL {h, enabled}
  PI_GUI_CHECK = 145,                 // PI_DATA_POINTER_AND_BOOL {h, checked}
  PI_GUI_MAP_FUNCTION = 146,          // PI_DATA_POINTER_AND_FUNCTION {h, functor}
  PI_GUI_HAS_FOCUS = 147,             // the bare host handle; non-null answer = true
  PI_GUI_SHOWN = 148,                 // the bare host handle; non-null answer = true
  PI_GUI_GET_VALUE_INT = 149,         // PI_DATA_POINTER_AND_INT {h, -1}
  PI_GUI_GET_VALUE_DOUBLE = 150,      // PI_DATA_POINTER_AND_DOUBLE {h, -1.0}
  PI_GUI_GET_VALUE_TEXT = 151,        // PI_DATA_POINTER_AND_STRING {h, ""}
  PI_GUI_SET_VALUE_INT = 152,         // PI_DATA_POINTER_AND_INT {h, value}
  PI_GUI_SET_VALUE_DOUBLE = 153,      // PI_DATA_POINTER_AND_DOUBLE {h, value}
  PI_GUI_SET_VALUE_TEXT = 154,        // PI_DATA_POINTER_AND_STRING {h, value}
  PI_GUI_MOUSE = 155,                 // catch-all, PIMouseOperation_t
  PI_GUI_SET_FOCUS = 156,             // the bare host handle
  PI_GUI_TRANSLATE_COORDS = 157,      // catch-all ints {0, mainX, mainY}; pointers {x, y}
  PI_GUI_ICON = 158,                  // catch-all, PIIconOperation_t
  PI_GUI_OPTION_MENU = 159,
  PI_GUI_DIALOG_CLOSE_OBSERVER = 160,
  PI_GUI_DIALOG_DOCKING = 161,
  PI_GUI_PROGRESS_DIALOG = 162,
  PI_GUI_FILE_DIALOG = 163,
  PI_GUI_PLACEHOLDER_TEXT = 164,
  PI_GUI_TAB_WIDGET = 165,
  PI_GUI_SIZE_AND_STYLE = 166,        // catch-all, PISizeOperation_t
  PI_GUI_LIST_SELECTION_MODE = 167
};

// Sub-operations of service 155 (ints[0]).
enum PIMouseOperation_t
{
  PI_MOUSE_GRAB = 0,             // ints {0}
  PI_MOUSE_UNGRAB = 1,           // ints {1}
  PI_MOUSE_CURSOR_BEGIN = 2,     // ints {2, shape}; pointers {h}
  PI_MOUSE_CURSOR_END = 3        // ints {3}; pointers {h}
};

// Sub-operations of service 158 (ints[0]).
enum PIIconOperation_t
{
  PI_ICON_SET_MENU_ITEM = 0,     // ints {0}; pointers {h, icon}
  PI_ICON_SET_LABEL = 1,         // ints {1}; pointers {h, icon}
  PI_ICON_LOAD_FILE = 2,         // ints {2, flag}; strings {file}; the icon is the answer
  PI_ICON_LOAD_GIF = 3,          // ints {3, flag}; pointers {bytes}; the icon is the answer
  PI_ICON_LOAD_BMP = 4,
  PI_ICON_LOAD_PNG = 5,
  PI_ICON_SET_DIALOG = 6,        // ints {6}; pointers {h, icon}
  PI_ICON_SET_BUTTON = 7         // ints {7}; pointers {h, icon}
};

// Sub-operations of service 166 (ints[0]); pointers {h} in each.
enum PISizeOperation_t
{
  PI_SIZE_SET_MINIMUM = 0,       // ints {0, width, height}
  PI_SIZE_GET_MINIMUM = 1,       // ints {1, 0, 0}; the host writes ints[1], ints[2]
  PI_SIZE_SET_MAXIMUM = 2,
  PI_SIZE_GET_MAXIMUM = 3,
  PI_STYLE_SET = 4,              // strings {style sheet}
  PI_STYLE_GET = 5               // strings {""}; the host writes strings[0]
};

#endif
