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
  PI_GUI_LIST_APPEND_ITEM = 127,      // catch-all ints {-1}; strings {text}; pointers {h, data}: ints[0]
  PI_GUI_LIST_REMOVE_ITEM = 128,      // PI_DATA_POINTER_AND_INT {h, row}
  PI_GUI_LIST_NUM_ITEMS = 129,        // PI_DATA_POINTER_AND_INT {h, -1}: the count
  PI_GUI_LIST_GET_SELECTED = 130,     // PI_DATA_POINTER_AND_INT {h, start}: a row, non-null answer
  PI_GUI_LIST_SET_SELECTED = 131,     // PI_DATA_POINTER_INT_AND_BOOL {h, row, true}
  PI_GUI_LIST_DESELECT_ALL = 132,     // the bare host handle
  PI_GUI_LIST_GET_ITEM_TEXT = 133,    // PI_DATA_POINTER_INT_AND_STRING {h, row, ""}: non-null answer
  PI_GUI_LIST_SET_ITEM_TEXT = 134,    // PI_DATA_POINTER_INT_AND_STRING {h, row, text}
  PI_GUI_LIST_GET_ITEM_DATA = 135,    // PI_DATA_POINTER_AND_INT {h, row}: the data is the answer
  PI_GUI_LIST_SET_ITEM_DATA = 136,    // PI_DATA_POINTER_POINTER_AND_INT {h, data, row}
  PI_GUI_LIST_APPEND_HEADER = 137,    // PI_DATA_POINTER_INT_AND_STRING {h, width, text}
  PI_GUI_LIST_REMOVE_HEADER = 138,    // PI_DATA_POINTER_AND_INT {h, column}
  PI_GUI_OPTION_MENU_APPEND = 139,    // PI_DATA_POINTER_INT_AND_STRING {h, -1, text}
  PI_GUI_SPINNER_RANGE = 140,         // PI_DATA_POINTER_POINTER_AND_INT {h, &minimum, maximum}
  PI_GUI_SWITCHER_SET_CURRENT = 141,  // PI_DATA_POINTER_POINTER_AND_INT {h, &index, -1}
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
  PI_GUI_OPTION_MENU = 159,           // catch-all, PIOptionMenuOperation_t
  PI_GUI_DIALOG_CLOSE_OBSERVER = 160, // catch-all, PICloseObserverOperation_t
  PI_GUI_DIALOG_DOCKING = 161,        // catch-all, PIDockingOperation_t
  PI_GUI_PROGRESS_DIALOG = 162,       // catch-all, PIProgressOperation_t
  PI_GUI_FILE_DIALOG = 163,
  PI_GUI_PLACEHOLDER_TEXT = 164,      // catch-all, PIPlaceholderOperation_t
  PI_GUI_TAB_WIDGET = 165,            // catch-all, PITabWidgetOperation_t
  PI_GUI_SIZE_AND_STYLE = 166,        // catch-all, PISizeOperation_t
  PI_GUI_LIST_SELECTION_MODE = 167    // catch-all, PISelectionModeOperation_t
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

// Sub-operations of service 159, the option menu (ints[0]); pointers {h} in each.
enum PIOptionMenuOperation_t
{
  PI_OPTION_COUNT = 0,           // ints {0, 0}; the host writes ints[1]
  PI_OPTION_TEXT = 1,            // ints {1, index}; strings {""}; the host writes strings[0]
  PI_OPTION_SET_TEXT = 2,        // ints {2, index, 1}; strings {text}; the host writes ints[2]
  PI_OPTION_REMOVE = 3           // ints {3, index, 1}; the host writes ints[2]
};

// Sub-operations of service 160, the dialog's close observers (ints[0]).
enum PICloseObserverOperation_t
{
  PI_CLOSE_OBSERVER_REGISTER = 0,    // pointers {h, observer, dialog proxy}
  PI_CLOSE_OBSERVER_UNREGISTER = 1   // pointers {h, observer}
};

// Sub-operations of service 161, the dialog's docking flags (ints[0]); pointers {h}.
enum PIDockingOperation_t
{
  PI_DOCK_CAN_BE_DOCKABLE = 0,       // ints {0, 0}; the host writes ints[1]
  PI_DOCK_IS_DOCKABLE = 1,           // ints {1, 0}; the host writes ints[1]
  PI_DOCK_SET_DOCKABLE = 2,          // ints {2, 1 or 0}
  PI_DOCK_SET_CAN_BE_DOCKABLE = 3    // ints {3, 1 or 0}
};

// Sub-operations of service 162, the progress dialog (ints[0]); pointers {h} in each
// but the creation.
enum PIProgressOperation_t
{
  PI_PROGRESS_CREATE = 0,        // ints {0, flag, number}; strings {title, label};
                                 // pointers {parent, null}: the host writes pointers[1]
  PI_PROGRESS_SHOW = 1,
  PI_PROGRESS_HIDE = 2,
  PI_PROGRESS_RUN_EVENTS = 3,
  PI_PROGRESS_IS_CANCELED = 4,   // ints {4, 0}; the host writes ints[1]
  PI_PROGRESS_MAXIMUM = 5,       // ints {5, 0}; the host writes ints[1]
  PI_PROGRESS_VALUE = 6,         // ints {6, 0}; the host writes ints[1]
  PI_PROGRESS_SET_MAXIMUM = 7,   // ints {7, maximum}
  PI_PROGRESS_SET_VALUE = 8,     // ints {8, value}
  PI_PROGRESS_SET_LABEL = 9      // ints {9}; strings {text}
};

// Sub-operation of service 164 (ints[0]).
enum PIPlaceholderOperation_t
{
  PI_PLACEHOLDER_SET = 0         // ints {0}; pointers {h}; strings {text}
};

// Sub-operations of service 165, the tab widget (ints[0]); pointers {h} first but in
// the creation.
enum PITabWidgetOperation_t
{
  PI_TAB_CREATE = 0,             // pointers {null, parent, layout block}: the host writes pointers[0]
  PI_TAB_COUNT = 1,              // ints {1, 0}; the host writes ints[1]
  PI_TAB_CURRENT = 2,            // ints {2, -1}; the host writes ints[1]
  PI_TAB_SET_CURRENT = 3,        // ints {3, index}
  PI_TAB_SET_ICON = 4,           // ints {4, index}; pointers {h, icon}
  PI_TAB_TEXT = 5,               // ints {5, index}; strings {""}; the host writes strings[0]
  PI_TAB_SET_TEXT = 6,           // ints {6, index}; strings {text}
  PI_TAB_ADD = 7,                // ints {7}; pointers {h, null, page factory}; strings {title}:
                                 // the host writes the factory's page into pointers[1]
  PI_TAB_INSERT = 8,             // ints {8, index}; otherwise as PI_TAB_ADD
  PI_TAB_REMOVE = 9              // ints {9, index}
};

// Sub-operations of service 167, the list's selection mode (ints[0]); pointers {h}.
enum PISelectionModeOperation_t
{
  PI_SELECTION_MODE_SET = 0,     // ints {0, mode}
  PI_SELECTION_MODE_GET = 1      // ints {1, 0}; the host writes ints[1]
};

#endif
