/*
 * Packs a dialog request into one host service call and reads the chosen path back from the last
 * string slot. Load and save share one helper and differ only in the operation number, while the
 * directory dialog sends its own shorter list and storing a directory asks for no result. Slots
 * are found by position alone, so a string list and the index read after it must change together.
 */
#include "framework/common/PIFileDialogs.h"

#include "framework/binding/PIServiceCall.h"
#include "framework/gui/PIWindow.h"

namespace PICommon
{
namespace
{
// A null parent travels as a null host object, so callers may open a dialog without a window.
void* hostHandleOf(PIGUI::PIWindow* window) { return window != nullptr ? window->hostObject : nullptr; }

// Strings are always caption, key, filter, group, start, then the result slot.
std::string fileDialog(PIFileDialogOperation_t operation, const std::string& caption, const std::string& key,
                       const std::string& filter, const std::string& group, bool flag, PIGUI::PIWindow* parent,
                       const std::string& startPath)
{
  PICatchAllCall call(PI_SERVICE_FILE_DIALOG);
  call.ints({operation, flag ? 1 : 0})
      .strings({caption, key, filter, group, startPath, std::string()})
      .pointers({hostHandleOf(parent)})
      .send();
  // Counting from 0, the caption is 0, key 1, filter 2, group 3 and start path 4, which puts the
  // result at 5.
  return call.stringAt(5);
}
}

std::string showFileLoadDialog(const std::string& caption, const std::string& registryKey,
                               const std::string& filter, const std::string& registryGroup, bool flag,
                               PIGUI::PIWindow* parent, const std::string& startPath)
{
  return fileDialog(PI_FILE_DIALOG_LOAD, caption, registryKey, filter, registryGroup, flag, parent, startPath);
}

std::string showFileSaveDialog(const std::string& caption, const std::string& registryKey,
                               const std::string& filter, bool flag, const std::string& registryGroup,
                               PIGUI::PIWindow* parent, const std::string& startPath)
{
  // Puts the group back before the flag, the order the shared helper takes for both dialogs.
  return fileDialog(PI_FILE_DIALOG_SAVE, caption, registryKey, filter, registryGroup, flag, parent, startPath);
}

void setStoredDirectory(const std::string& registryKey, const std::string& registryGroup,
                        const std::string& directory)
{
  // Nothing is read back, so a caller cannot tell whether the directory was stored.
  PICatchAllCall(PI_SERVICE_FILE_DIALOG)
      .ints({PI_FILE_DIALOG_SET_STORED_DIRECTORY})
      .strings({registryKey, registryGroup, directory})
      .send();
}

std::string showDirectorySelectDialog(const std::string& caption, const std::string& registryKey,
                                      const std::string& registryGroup, PIGUI::PIWindow* parent,
                                      const std::string& startPath)
{
  // No filter and no flag: the result slot is strings[4].
  PICatchAllCall call(PI_SERVICE_FILE_DIALOG);
  // Without a filter the group moves down to index 2 and the start path to 3.
  call.ints({PI_FILE_DIALOG_DIRECTORY})
      .strings({caption, registryKey, registryGroup, startPath, std::string()})
      .pointers({hostHandleOf(parent)})
      .send();
  return call.stringAt(4);
}
}
