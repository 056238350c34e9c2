#include "foxwidgets/FUFileSelect.h"
#include "foxwidgets/FUFileLocalClass.h"

#include <climits>
#include <cstdlib>

#include <fox-1.6/fx.h>

#include "utils/FileBase.h"

namespace
{
// The view-mode bits of a file list's style: mini icons and big icons.
constexpr FX::FXuint VIEW_MODE_BITS = FX::ICONLIST_MINI_ICONS | FX::ICONLIST_BIG_ICONS;
static_assert(VIEW_MODE_BITS == 0x01800000u, "FOX's file list view bits moved");

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

// The remembered directory of (section, key), as stored; empty when there is none.
FX::FXString readEntry(FX::FXApp* app, const char* section, const char* key)
{
  if (app == nullptr || section == nullptr || key == nullptr)
    return FX::FXString();
  return FX::FXString(orEmpty(app->reg().readStringEntry(section, key, nullptr)));
}

void writeEntry(FX::FXApp* app, const char* section, const char* key, const FX::FXString& value)
{
  if (app != nullptr && section != nullptr && key != nullptr)
    app->reg().writeStringEntry(section, key, value.text());
}

// Starts the dialog in the remembered directory, resolved to its canonical path.
void restoreDirectory(FX::FXFileDialog& dialog, const char* section, const char* key)
{
  if (key == nullptr)
    return;
  const FX::FXString stored = readEntry(dialog.getApp(), section, key);
  if (!FX::FXStat::isDirectory(stored))
    return;
  char resolved[PATH_MAX];
  if (::realpath(stored.text(), resolved) != nullptr)
    dialog.setDirectory(resolved);
  else
    dialog.setDirectory(FX::FXString());
}

void applyFileBoxStyle(FX::FXFileDialog& dialog, const unsigned int* fileBoxStyle)
{
  if (fileBoxStyle != nullptr)
    dialog.setFileBoxStyle((dialog.getFileBoxStyle() & ~VIEW_MODE_BITS) | *fileBoxStyle);
}

void returnFileBoxStyle(const FX::FXFileDialog& dialog, unsigned int* fileBoxStyle)
{
  if (fileBoxStyle != nullptr)
    *fileBoxStyle = dialog.getFileBoxStyle() & VIEW_MODE_BITS;
}

void addCaseFolding(FX::FXFileDialog& dialog)
{
  dialog.setMatchMode(dialog.getMatchMode() | FX::FILEMATCH_CASEFOLD);
}

// The user-visible texts: every path goes in as an argument, never as the format.
void showError(FX::FXWindow* owner, const char* caption, const char* format, const char* argument)
{
  FX::FXMessageBox::error(owner, FX::MBOX_OK, caption, format, argument);
}

bool askOverwrite(FX::FXWindow* owner, const char* title, const char* path)
{
  return FX::FXMessageBox::question(owner, FX::MBOX_YES_NO, title, "Overwrite existing file: %s\nAre you sure?",
                                    path) == FX::MBOX_CLICKED_YES;
}

bool askNameUsed(FX::FXWindow* owner, const char* title, const char* path, const char* extension)
{
  const std::string text = std::string("The file is saved as:\n") + path + "\nFiles of this kind end in \"" + extension +
                           "\"; the file type \"All Files\" keeps a name as typed.\nSave it under this name?";
  return FX::FXMessageBox::question(owner, FX::MBOX_YES_NO, title, "%s", text.c_str()) == FX::MBOX_CLICKED_YES;
}

const char* const READ_ERROR = "File Read Error";
const char* const WRITE_ERROR = "File Write Error";

// The name field of a file dialog: the text field its selector accepts on Return.
FX::FXTextField* nameField(FX::FXWindow* window, FX::FXObject* selector)
{
  for (FX::FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
  {
    auto* field = dynamic_cast<FX::FXTextField*>(child);
    if (field != nullptr && field->getTarget() == selector)
      return field;
    if (FX::FXTextField* inner = nameField(child, selector))
      return inner;
  }
  return nullptr;
}

// The names typed in a name field: each quoted one ("a.csv" "b.csv", as the dialog
// writes a selection), else the whole text as one name; blanks around it dropped.
std::vector<std::string> typedNames(const std::string& text)
{
  std::vector<std::string> names;
  if (text.find('"') != std::string::npos)
  {
    for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open))
    {
      const std::size_t close = text.find('"', open + 1);
      const std::string name = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
      if (!name.empty())
        names.push_back(name);
      if (close == std::string::npos)
        break;
      open = close + 1;
    }
    return names;
  }
  const std::size_t first = text.find_first_not_of(" \t");
  if (first != std::string::npos)
    names.push_back(text.substr(first, text.find_last_not_of(" \t") - first + 1));
  return names;
}

// FOX's file dialog, opened with the keyboard in its name field, so that typing a
// file name or a whole path and Return (or OK) chooses it, in every select mode.
// FOX's own dialog, choosing several files, goes by the files selected in its list
// alone and passes over a typed name; here the name field decides then: the names
// in it (several in quotes, as the dialog writes a selection), a typed folder
// opened, a typed name that is no file named in a message with the dialog left open.
FU_FILE_LOCAL_FOX_CLASS_BEGIN
class TypedFileDialog : public FX::FXFileDialog
{
  FXDECLARE(TypedFileDialog)

public:
  enum
  {
    ID_TYPED_ACCEPT = FX::FXFileDialog::ID_LAST,
    ID_LAST
  };

  TypedFileDialog(FX::FXWindow* owner, const FX::FXString& title) : FX::FXFileDialog(owner, title, 0, 0, 0, 500, 300)
  {
    name_ = nameField(filebox, filebox);
  }

  // The files typed, when they were what OK or Return accepted; else empty (the
  // dialog's own choice stands).
  const std::vector<std::string>& typed() const { return typed_; }

  FX::FXuint executeTyped(FX::FXuint placement)
  {
    if (name_ != nullptr && getSelectMode() == FX::SELECTFILE_MULTIPLE)
    {
      name_->setTarget(this);
      name_->setSelector(ID_TYPED_ACCEPT);
      filebox->acceptButton()->setTarget(this);
      filebox->acceptButton()->setSelector(ID_TYPED_ACCEPT);
    }
    create();
    if (name_ != nullptr)
      name_->setFocus();
    return execute(placement);
  }

  // Choosing several files: OK, or Return in the name field.
  long onTypedAccept(FX::FXObject* sender, FX::FXSelector, void* ptr)
  {
    typed_.clear();
    const std::vector<std::string> names = typedNames(name_->getText().text());
    if (names.empty())
    {
      // OK: the files selected, as FOX has it; Return: FOX's own check of them
      // (which comes back here as OK).
      if (sender == filebox->acceptButton())
        return handle(this, FXSEL(FX::SEL_COMMAND, FX::FXDialogBox::ID_ACCEPT), nullptr);
      return filebox->handle(name_, FXSEL(FX::SEL_COMMAND, FX::FXFileSelector::ID_ACCEPT), ptr);
    }
    const FX::FXString folder = filebox->getDirectory();
    std::vector<std::string> paths;
    std::string missing;
    std::string noFiles;  // there, but a folder, a named pipe, a device
    for (const std::string& name : names)
    {
      const FX::FXString given = name[0] == '~' ? FX::FXPath::expand(name.c_str()) : FX::FXString(name.c_str());
      const FX::FXString path = FX::FXPath::absolute(folder, given);
      if (names.size() == 1 && FX::FXStat::isDirectory(path))
      {
        setDirectory(path);
        name_->setText(FX::FXString());
        return 1;
      }
      if (FX::FXStat::isFile(path))
        paths.push_back(path.text());
      else if (FX::FXStat::exists(path))
        noFiles += std::string(path.text()) + ": " + UTILS::fileUnreadableReason(path.text()) + "\n";
      else
        missing += std::string(path.text()) + "\n";
    }
    if (!missing.empty() || !noFiles.empty())
    {
      const std::string text = (missing.empty() ? std::string() : "No such file:\n" + missing) +
                               (noFiles.empty() ? std::string() : "Not a file:\n" + noFiles);
      showError(this, READ_ERROR, "%s", text.c_str());
      return 1;
    }
    typed_ = paths;
    return handle(this, FXSEL(FX::SEL_COMMAND, FX::FXDialogBox::ID_ACCEPT), nullptr);
  }

protected:
  TypedFileDialog() = default;

private:
  FX::FXTextField* name_ = nullptr;
  std::vector<std::string> typed_;
};
FU_FILE_LOCAL_FOX_CLASS_END

FXDEFMAP(TypedFileDialog) kTypedFileDialogMap[] = {
    FXMAPFUNC(FX::SEL_COMMAND, TypedFileDialog::ID_TYPED_ACCEPT, TypedFileDialog::onTypedAccept),
};
FXIMPLEMENT(TypedFileDialog, FX::FXFileDialog, kTypedFileDialogMap, ARRAYNUMBER(kTypedFileDialogMap))
}

namespace UTILS
{
bool FURegFileOpen(std::string* result, FX::FXWindow* owner, const char* key, const FX::FXString& patterns,
                   const char* title, unsigned int* fileBoxStyle, const char* section, int* patternIndex,
                   int initialPattern)
{
  if (result == nullptr || owner == nullptr)
    return false;
  TypedFileDialog dialog(owner, orEmpty(title));
  dialog.setPatternList(patterns);
  addCaseFolding(dialog);
  restoreDirectory(dialog, section, key);
  applyFileBoxStyle(dialog, fileBoxStyle);
  dialog.setSelectMode(FX::SELECTFILE_EXISTING);
  dialog.setCurrentPattern(initialPattern);
  if (!dialog.executeTyped(FX::PLACEMENT_OWNER))
    return false;
  *result = dialog.getFilename().text();
  returnFileBoxStyle(dialog, fileBoxStyle);
  if (key != nullptr)
    writeEntry(owner->getApp(), section, key, dialog.getDirectory());
  if (patternIndex != nullptr)
    *patternIndex = dialog.getCurrentPattern();
  return true;
}

bool FURegFileOpenMult(std::vector<std::string>* results, FX::FXWindow* owner, const char* key,
                       const FX::FXString& patterns, const char* title, unsigned int* fileBoxStyle,
                       const char* section, int* patternIndex)
{
  if (results == nullptr || owner == nullptr)
    return false;
  TypedFileDialog dialog(owner, orEmpty(title));
  addCaseFolding(dialog);
  results->clear();
  dialog.setPatternList(patterns);
  restoreDirectory(dialog, section, key);
  applyFileBoxStyle(dialog, fileBoxStyle);
  dialog.setSelectMode(FX::SELECTFILE_MULTIPLE);
  if (!dialog.executeTyped(FX::PLACEMENT_OWNER))
    return false;
  FX::FXString folder = dialog.getDirectory();
  if (!dialog.typed().empty())
  {
    *results = dialog.typed();
    folder = FX::FXPath::directory(results->front().c_str());
  }
  // A new[] array ended by an empty name, or null when nothing was chosen.
  else if (FX::FXString* names = dialog.getFilenames())
  {
    for (FX::FXString* name = names; !name->empty(); ++name)
      results->push_back(name->text());
    delete[] names;
  }
  returnFileBoxStyle(dialog, fileBoxStyle);
  if (key != nullptr && !results->empty())
    writeEntry(owner->getApp(), section, key, folder);
  if (patternIndex != nullptr)
    *patternIndex = dialog.getCurrentPattern();
  return true;
}

bool FURegFileSave(std::string* result, FX::FXWindow* owner, const char* key, const FX::FXString& patterns,
                   const char* title, unsigned int* fileBoxStyle, const char* section, FX::FXString* patternText,
                   int* patternIndex)
{
  if (result == nullptr || owner == nullptr)
    return false;
  TypedFileDialog dialog(owner, orEmpty(title));
  addCaseFolding(dialog);
  dialog.setPatternList(patterns);
  restoreDirectory(dialog, section, key);
  // The name proposed, in the folder it names (a path), else in the folder the dialog
  // starts in: a path chosen before comes back as it was, not in the remembered folder.
  if (!result->empty())
    dialog.setFilename(FX::FXPath::absolute(dialog.getDirectory(), FX::FXString(result->c_str())));
  applyFileBoxStyle(dialog, fileBoxStyle);
  dialog.setSelectMode(FX::SELECTFILE_ANY);
  if (!dialog.executeTyped(FX::PLACEMENT_OWNER))
    return false;
  *result = dialog.getFilename().text();
  returnFileBoxStyle(dialog, fileBoxStyle);
  if (key != nullptr)
    writeEntry(owner->getApp(), section, key, dialog.getDirectory());
  if (patternText != nullptr)
    *patternText = dialog.getPatternText(dialog.getCurrentPattern());
  if (patternIndex != nullptr)
    *patternIndex = dialog.getCurrentPattern();
  return true;
}

int FURegGetDirectory(FX::FXString* result, FX::FXWindow* owner, const char* key, const char* title,
                      const char* section)
{
  if (result == nullptr || owner == nullptr)
    return 1;
  const char* readSection = section != nullptr ? section : "SETTINGS";
  const char* readKey = key != nullptr ? key : "LastDirectory";
  FX::FXDirDialog dialog(owner, title != nullptr ? title : "Find Directory", 0, 0, 0, 400, 300);
  const FX::FXString stored = readEntry(owner->getApp(), readSection, readKey);
  if (FX::FXStat::isDirectory(stored))
    dialog.setDirectory(stored);
  if (!dialog.execute(FX::PLACEMENT_CURSOR))
    return 1;
  *result = dialog.getDirectory();
  if (key != nullptr)
    writeEntry(owner->getApp(), readSection, key, dialog.getDirectory());
  return 0;
}

bool setDefaultRegDirectory(FX::FXWindow* owner, const FX::FXString& section, const FX::FXString& key,
                            const FX::FXString& envVariable, const FX::FXString& subPath, bool force)
{
  if (owner == nullptr)
    return false;
  FX::FXApp* app = owner->getApp();
  if (!force)
  {
    const char* stored = app->reg().readStringEntry(section.text(), key.text(), nullptr);
    if (stored != nullptr && FX::FXStat::exists(stored))
      return true;
  }
  FX::FXString value;
  if (!envVariable.empty())
    value = orEmpty(std::getenv(envVariable.text()));
  value.append(subPath);
  app->reg().writeStringEntry(section.text(), key.text(), value.text());
  return false;
}

bool initialDirectoryRegistrySettingNeeded(FX::FXApp* app, const char* section, const char* key)
{
  if (app == nullptr || section == nullptr || key == nullptr)
    return true;
  const FX::FXString stored = readEntry(app, section, key);
  return stored.empty() || !FX::FXStat::isDirectory(stored);
}

bool FURegGetReadableFile(std::string* result, FX::FXWindow* owner, const char* key, const FX::FXString& patterns,
                          const char* title, unsigned int* fileBoxStyle, const char* section, int* patternIndex,
                          int initialPattern)
{
  if (result == nullptr || owner == nullptr)
    return false;
  result->clear();
  for (;;)
  {
    std::string chosen;
    if (!FURegFileOpen(&chosen, owner, key, patterns, title, fileBoxStyle, section, patternIndex, initialPattern))
      return false;
    if (FX::FXStat::isReadable(chosen.c_str()))
    {
      *result = chosen;
      return true;
    }
    showError(owner, READ_ERROR, "Unable to read file due to insufficient access privileges: %s", chosen.c_str());
  }
}

bool FURegGetReadableFileMult(std::vector<std::string>* results, FX::FXWindow* owner, const char* key,
                              const FX::FXString& patterns, const char* title, unsigned int* fileBoxStyle,
                              const char* section, int* patternIndex)
{
  if (results == nullptr || owner == nullptr)
    return false;
  results->clear();
  for (;;)
  {
    std::vector<std::string> chosen;
    std::string unreadable;
    if (!FURegFileOpenMult(&chosen, owner, key, patterns, title, fileBoxStyle, section, patternIndex))
      return false;
    for (const std::string& path : chosen)
    {
      if (FX::FXStat::isReadable(path.c_str()))
        results->push_back(path);
      else
        unreadable += path + "\n";
    }
    if (!results->empty())
    {
      if (!unreadable.empty())
        showError(owner, READ_ERROR,
                  "Unable to read the following files due to insufficient access privileges:\n%s",
                  unreadable.c_str());
      return true;
    }
    showError(owner, READ_ERROR,
              "Unable to read any of the selected files due to insufficient access privileges:\n%s",
              unreadable.c_str());
  }
}

bool FURegGetWritableFile(FX::FXWindow* owner, std::string* result, const char* key, const FX::FXString& patterns,
                          bool appendExtension, const char* title, unsigned int* fileBoxStyle, const char* section,
                          int* patternIndex, bool confirmOverwrite)
{
  if (owner == nullptr || result == nullptr)
    return false;
  // What the dialog proposes: the caller's name, then the path the person chose, as
  // the dialog took it (before an ending is added), when a question sends them back.
  std::string proposed = *result;
  result->clear();
  for (;;)
  {
    FX::FXString patternText;
    std::string candidate = proposed;
    if (!FURegFileSave(&candidate, owner, key, patterns, title, fileBoxStyle, section, &patternText, patternIndex))
      return false;
    proposed = candidate;
    if (appendExtension)
    {
      const FX::FXString chosenPatterns = FUGetPatterns_(patternText);
      if (!FX::FXPath::match(chosenPatterns, candidate.c_str(), FX::FILEMATCH_NOESCAPE))
      {
        const FX::FXString extension = FUFirstExtension_(chosenPatterns);
        const FX::FXString typedName = FX::FXPath::name(candidate.c_str());
        candidate += extension.text();
        // A name typed with an ending of its own ("s.prefs") is not the one the file gets: the
        // person sees the name used before anything is written, and No goes back to the dialog.
        if (!extension.empty() && !FX::FXPath::extension(typedName).empty() &&
            !askNameUsed(owner, orEmpty(title), candidate.c_str(), extension.text()))
          continue;
      }
    }
    if (!FUCheckWritableFilename(owner, candidate.c_str(), title, false))
      continue;
    if (confirmOverwrite && FX::FXStat::exists(candidate.c_str()) &&
        !askOverwrite(owner, orEmpty(title), candidate.c_str()))
      continue;
    *result = candidate;
    return true;
  }
}

bool FUCheckWritableFilename(FX::FXWindow* owner, const char* path, const char* title, bool confirmOverwrite)
{
  if (owner == nullptr || path == nullptr || *path == '\0' || title == nullptr)
    return false;
  const FX::FXString directory = FX::FXPath::directory(path);
  if (!FX::FXStat::exists(directory))
  {
    showError(owner, WRITE_ERROR, "Directory does not exist: %s", directory.text());
    return false;
  }
  if (!FUIsWritable(directory))
  {
    showError(owner, WRITE_ERROR, "Unable to write to directory due to insufficient access privileges: %s",
              directory.text());
    return false;
  }
  if (!FX::FXStat::exists(path))
    return true;
  if (!FX::FXStat::isFile(path))
  {
    showError(owner, WRITE_ERROR, "Unable to overwrite existing item: %s\nItem is not a valid file.", path);
    return false;
  }
  if (!FUIsWritable(path))
  {
    showError(owner, WRITE_ERROR, "Unable to overwrite file due to insufficient access privileges: %s", path);
    return false;
  }
  if (confirmOverwrite)
    return askOverwrite(owner, title, path);
  return true;
}

bool FUIsWritable(const FX::FXString& path) { return FX::FXStat::isWritable(path); }
}

FX::FXString FUGetPatterns_(const FX::FXString& patternText)
{
  const FX::FXint open = patternText.rfind('(');
  const FX::FXint close = patternText.rfind(')');
  if (open >= 0 && open < close)
    return patternText.mid(open + 1, close - open - 1);
  return patternText;
}

FX::FXString FUFirstExtension_(const FX::FXString& pattern)
{
  const FX::FXint length = pattern.length();
  if (length < 2)
    return FX::FXString();
  if (pattern[0] != '*' && pattern[1] != '.')
    return FX::FXString();
  FX::FXint end = 2;
  while (end < length && pattern[end] != ',' && pattern[end] != '|')
    ++end;
  for (FX::FXint i = 2; i < end; ++i)
  {
    switch (pattern[i])
    {
      case '*':
      case '?':
      case '[':
      case ']':
      case '^':
      case '!':
        return FX::FXString();
      default:
        break;
    }
  }
  return pattern.mid(1, end - 1);
}
