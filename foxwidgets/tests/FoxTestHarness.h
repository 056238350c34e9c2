#ifndef KORV_FOXWIDGETS_TESTS_FOXTESTHARNESS_H
#define KORV_FOXWIDGETS_TESTS_FOXTESTHARNESS_H

// Test support for the FOX widgets: one real FXApp (the stand-in host's FOX toolkit)
// on the X server of the test command, a HOME of its own for FOX's registry, a
// responder that answers modal dialogs and message boxes, a recording message
// target and helpers that make the events a user's clicks and keys cause.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "standin/host/common_view/HostWindows.h"

namespace foxtest
{
// The application and the host's shown main window (set up by the test main).
FX::FXApp* app();
FX::FXMainWindow* mainWindow();
// Handles every pending event, timer and chore.
void pump();
// Pumps until `done` holds or `ms` milliseconds have passed (the X server answers a
// pointer warp or a mapping with events that arrive a little later). Answers `done()`.
bool pumpUntil(const std::function<bool()>& done, int ms = 30000);
// The stand-in host's toolkit that made the application.
korvStandin::HostToolkit* toolkit();
// The temporary HOME of this run (FOX writes its registry below it).
const std::string& home();

// A directory of its own, removed with everything in it.
class TempDir
{
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes `text` to the file `name` in the directory and answers its path.
  std::string write(const std::string& name, const std::string& text = "x") const;

private:
  std::string path_;
};

// An event as FOX builds it for a button press or release at (x, y) of a window.
FX::FXEvent buttonEvent(FX::FXuint type, FX::FXint x, FX::FXint y, FX::FXuint button = FX::LEFTBUTTON,
                        FX::FXint state = 0);
// A key press or release of `keysym` with the modifier `state`.
FX::FXEvent keyEvent(FX::FXuint type, FX::FXint keysym, FX::FXint state = 0, const char* text = "");

// Answers the modal windows that a call opens, one queued answer per window, in the
// order they appear, also one that an answer opens over its window (a message box
// over a dialog). A modal window with no answer left is cancelled and recorded as
// unexpected, so a test never hangs.
class Responder : public FX::FXObject
{
  FXDECLARE(Responder)

public:
  using Answer = std::function<void(FX::FXWindow* modal)>;

  Responder();
  ~Responder() override;

  // Queues answers; arms the timer with the first.
  void then(Answer answer);
  std::size_t pending() const { return answers_.size(); }
  int unexpected() const { return unexpected_; }

  // What each answered window showed: title, then the message text for message boxes.
  struct Seen
  {
    std::string className;
    std::string title;
    std::string text;
  };
  const std::vector<Seen>& seen() const { return seen_; }

  long onTimeout(FX::FXObject*, FX::FXSelector, void*);
  enum
  {
    ID_TIMEOUT = 1
  };

private:
  void arm();
  std::deque<Answer> answers_;
  FX::FXWindow* answering_ = nullptr;  // the modal window whose answer runs
  std::vector<Seen> seen_;
  int unexpected_ = 0;
};

// Ready-made answers.
Responder::Answer cancel();
Responder::Answer accept();
// Message boxes: the button with the given FXMessageBox id (ID_CLICKED_YES ...).
Responder::Answer click(FX::FXuint messageBoxId);
// File dialogs: types `path` into the name field and presses OK.
Responder::Answer chooseFile(const std::string& path, std::function<void(FX::FXFileDialog*)> check = {});
// Multi-select file dialogs: goes to `directory`, selects the named files, presses OK.
Responder::Answer chooseFiles(const std::string& directory, const std::vector<std::string>& names,
                              std::function<void(FX::FXFileDialog*)> check = {});
// File dialogs of any select mode, as a person types into them: `text` in the name
// field (a name, a whole path, names in quotes), then Return, or OK when `pressOk`.
Responder::Answer typeName(const std::string& text, bool pressOk = false,
                           std::function<void(FX::FXFileDialog*)> check = {});
// Directory dialogs: sets `directory` and presses OK.
Responder::Answer chooseDirectory(const std::string& directory, std::function<void(FX::FXDirDialog*)> check = {});
// Runs `check` on the dialog, then cancels it.
Responder::Answer inspectAndCancel(std::function<void(FX::FXWindow*)> check);

// A message target that records every message it gets and answers `handled`.
class Recorder : public FX::FXObject
{
public:
  struct Message
  {
    FX::FXuint type;
    FX::FXuint id;
    void* data;
    FX::FXObject* sender;
    std::string note;  // what `annotate` said about the data when it arrived
  };
  Recorder() = default;
  long handle(FX::FXObject* sender, FX::FXSelector sel, void* ptr) override;

  std::vector<Message> messages;
  // Message types this target claims to handle (1); others answer 0.
  std::vector<FX::FXuint> handles;
  // Describes a message's data at once (the data may not outlive the message).
  std::function<std::string(FX::FXuint type, void* data)> annotate;
  // Types left out of `messages` (FOX sends SEL_UPDATE and the like constantly).
  std::vector<FX::FXuint> ignored{FX::SEL_UPDATE};

  std::vector<FX::FXuint> types() const;
  void clear() { messages.clear(); }
};

// A shown, created top window owned by the main window, deleted at the end of the
// test, for the widgets under test.
class Stage
{
public:
  Stage(FX::FXint w = 400, FX::FXint h = 300);
  ~Stage();
  FX::FXDialogBox* window() const { return window_; }
  // Creates and shows everything added since, and lets it lay out.
  void show();

private:
  FX::FXDialogBox* window_;
};

// Text of every FXLabel inside `window`, joined by line feeds (a message box's text).
std::string labelText(FX::FXWindow* window);
// The first child (depth first) that is a member of `metaClass`.
FX::FXWindow* findChild(FX::FXWindow* window, const FX::FXMetaClass* metaClass);
// Presses a button as a click does: its target gets SEL_COMMAND with its selector.
void press(FX::FXButton* button);

// Whether this process runs as root (file permission checks are meaningless then).
bool runningAsRoot();
}

#endif
