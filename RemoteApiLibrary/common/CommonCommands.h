#ifndef KORV_REMOTEAPILIBRARY_COMMON_COMMONCOMMANDS_H
#define KORV_REMOTEAPILIBRARY_COMMON_COMMONCOMMANDS_H

// The command table of the common API (actions, range values, notifications, hot
// keys, overlay texts, viewports, preference files, toasts and recording): the
// only child of PICommonProcessor, its rows the command classes in their order.

namespace RemoteApiLibrary {

class CommandTable;

const CommandTable& commonCommands();  // PICommonProcessor

}  // namespace RemoteApiLibrary

#endif
