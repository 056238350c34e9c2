#ifndef KORV_FRAMEWORK_COMMON_PIFILEDIALOGS_H
#define KORV_FRAMEWORK_COMMON_PIFILEDIALOGS_H

// The host's file-open, file-save and directory dialogs. Each names a registry key
// and group under which the host remembers the location of the last choice, so the
// next dialog with the same key starts there. The dialogs are modal and answer the
// chosen path, or an empty text when the user cancelled (or no host answered).
//
// Filters are FOX pattern lists: lines "Description (*.a,*.b)" separated by '\n'.

#include <string>

namespace PIGUI
{
class PIWindow;
}

enum PIFileDialogService_t
{
  PI_SERVICE_FILE_DIALOG = 163
};

enum PIFileDialogOperation_t
{
  PI_FILE_DIALOG_LOAD = 0,
  PI_FILE_DIALOG_SAVE = 1,
  PI_FILE_DIALOG_SET_STORED_DIRECTORY = 2,
  PI_FILE_DIALOG_DIRECTORY = 3
};

namespace PICommon
{
std::string showFileLoadDialog(const std::string& caption, const std::string& registryKey,
                               const std::string& filter, const std::string& registryGroup, bool flag,
                               PIGUI::PIWindow* parent, const std::string& startPath);
// Note the order: the flag comes before the group here.
std::string showFileSaveDialog(const std::string& caption, const std::string& registryKey,
                               const std::string& filter, bool flag, const std::string& registryGroup,
                               PIGUI::PIWindow* parent, const std::string& startPath);
// Remembers `directory` under `registryKey` in `registryGroup`.
void setStoredDirectory(const std::string& registryKey, const std::string& registryGroup,
                        const std::string& directory);
std::string showDirectorySelectDialog(const std::string& caption, const std::string& registryKey,
                                      const std::string& registryGroup, PIGUI::PIWindow* parent,
                                      const std::string& startPath);
}

#endif
