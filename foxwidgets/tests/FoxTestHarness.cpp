/*
 * Drives FOX windows from tests without a user. A test queues answers on a Responder and then
 * calls code that opens a modal window; since that call blocks, a timer running inside the modal
 * loop finds the window and hands it to the next answer. The answer functions fill in and close
 * file, directory and message dialogs through their own widgets. Stage supplies a window for
 * widgets under test, Recorder logs the messages they send, and the pump functions let pending
 * events run between steps.
 */
#include "foxwidgets/tests/FoxTestHarness.h"

#include <unistd.h>

#include <fox-1.6/fxkeys.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace foxtest
{
namespace
{
// How often the responder looks for the modal window it is waiting for.
constexpr FX::FXuint RESPONDER_PERIOD_MS = 20;
}

// Null when no application object exists, which the Responder's destructor allows for.
FX::FXApp* app() { return FX::FXApp::instance(); }

// Looks only at direct children of the root window and returns the first main window, or null if
// there is none.
FX::FXMainWindow* mainWindow()
{
  FX::FXWindow* root = app()->getRootWindow();
  for (FX::FXWindow* w = root->getFirst(); w != nullptr; w = w->getNext())
  {
    if (w->isMemberOf(FXMETACLASS(FX::FXMainWindow)))
      return static_cast<FX::FXMainWindow*>(w);
  }
  return nullptr;
}

// The flush waits for the window system to process what was sent, so the resulting events can be
// picked up. The second pass takes events that arrive late or follow from the first.
void pump()
{
  app()->flush(true);
  app()->runWhileEvents();
  app()->runWhileEvents();
}

// Counts only the sleeping time, 5 ms a round, so the real wait is longer than ms by the time
// spent on events. With ms at 12 there are at most three rounds, at 0, 5 and 10. The condition is
// tested once more after a last pump, so a change on the final round still counts.
bool pumpUntil(const std::function<bool()>& done, int ms)
{
  for (int waited = 0; !done() && waited < ms; waited += 5)
  {
    pump();
    ::usleep(5000);
  }
  pump();
  return done();
}

TempDir::TempDir()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "korv-foxwidgets-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string becomes the real path. On failure
  // path_ stays empty and the destructor removes nothing.
  if (::mkdtemp(pattern.data()) != nullptr)
    path_ = pattern;
}

TempDir::~TempDir()
{
  // The overloads taking an error code do not report failures by throwing, which a destructor must
  // not let happen.
  std::error_code ignored;
  if (!path_.empty())
  {
    // Give back the rights a test took away, so everything can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
}

std::string TempDir::write(const std::string& name, const std::string& text) const
{
  const std::string path = file(name);
  // The stream is a temporary, so the file is closed and its text written before the path is
  // returned. Text already in the file is replaced.
  std::ofstream(path) << text;
  return path;
}

FX::FXEvent buttonEvent(FX::FXuint type, FX::FXint x, FX::FXint y, FX::FXuint button, FX::FXint state)
{
  // The fields are set one by one so that no handler reads a leftover value. Current, last and
  // click positions are the same point, which describes a pointer that has not moved since the
  // press.
  FX::FXEvent event;
  event.type = type;
  event.time = 0;
  event.win_x = event.click_x = event.last_x = x;
  event.win_y = event.click_y = event.last_y = y;
  event.root_x = event.rootclick_x = x;
  event.root_y = event.rootclick_y = y;
  event.state = state;
  event.code = static_cast<FX::FXint>(button);
  event.click_time = 0;
  event.click_button = button;
  event.click_count = 1;
  event.moved = false;
  event.rect = FX::FXRectangle(0, 0, 0, 0);
  event.synthetic = false;
  event.target = 0;
  return event;
}

FX::FXEvent keyEvent(FX::FXuint type, FX::FXint keysym, FX::FXint state, const char* text)
{
  FX::FXEvent event = buttonEvent(type, 0, 0, 0, state);
  // For a key event this field holds the key symbol, so it replaces the button number stored by
  // buttonEvent().
  event.code = keysym;
  event.click_button = 0;
  event.click_count = 0;
  event.text = text;
  return event;
}

// Routes the timeout started by arm() to onTimeout().
FXDEFMAP(Responder) ResponderMap[] = {
    FXMAPFUNC(FX::SEL_TIMEOUT, Responder::ID_TIMEOUT, Responder::onTimeout),
};
FXIMPLEMENT(Responder, FX::FXObject, ResponderMap, ARRAYNUMBER(ResponderMap))

Responder::Responder() = default;

Responder::~Responder()
{
  // A pending timeout holds a plain pointer to this object and would fire on it after its end.
  if (app() != nullptr)
    app()->removeTimeout(this, ID_TIMEOUT);
}

// Answers are used in the order they were added, one for each modal window met. Add them before
// the call that opens the window, because that call does not return until the window closes.
void Responder::then(Answer answer)
{
  answers_.push_back(std::move(answer));
  arm();
}

void Responder::arm()
{
  // A FOX timeout fires once, so it has to be started again for each look. One already running is
  // left alone, so repeated calls do not push it back.
  if (!app()->hasTimeout(this, ID_TIMEOUT))
    app()->addTimeout(this, ID_TIMEOUT, RESPONDER_PERIOD_MS);
}

// One look at the current modal window: wait if there is nothing to answer, cancel it if no answer
// is left, otherwise run the next answer on it.
long Responder::onTimeout(FX::FXObject*, FX::FXSelector, void*)
{
  FX::FXWindow* modal = app()->getModalWindow();
  // The window being answered is not answered twice (its answer may let events run).
  if (modal == nullptr || !modal->shown() || modal == answering_)
  {
    // Keeps looking only while answers are waiting; with an empty queue the timer stops until
    // then() is called.
    if (!answers_.empty())
      arm();
    return 1;
  }
  Seen seen;
  seen.className = modal->getClassName();
  if (modal->isMemberOf(FXMETACLASS(FX::FXTopWindow)))
    seen.title = static_cast<FX::FXTopWindow*>(modal)->getTitle().text();
  if (modal->isMemberOf(FXMETACLASS(FX::FXMessageBox)))
    seen.text = labelText(modal);
  seen_.push_back(seen);
  if (answers_.empty())
  {
    // Reached by a window no answer was queued for, or one that the last answer left open.
    // Cancelling it lets the blocked test go on and report the failure instead of hanging.
    ++unexpected_;
    ADD_FAILURE() << "an unexpected modal window: " << seen.className << " \"" << seen.title << "\" " << seen.text;
    modal->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXDialogBox::ID_CANCEL), nullptr);
    arm();
    return 1;
  }
  // Taken off the queue before it runs, because a nested timeout may take the next answer while
  // this one is still active.
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  // Armed before answering: a modal window the answer itself opens (a message box
  // over the dialog) is answered from inside it.
  if (!answers_.empty())
    arm();
  // Nested answers need the old value back. If the answer to dialog A opens box B, answering_ goes
  // from null to A, to B, back to A and then to null.
  FX::FXWindow* outer = answering_;
  answering_ = modal;
  answer(modal);
  answering_ = outer;
  // A window that is still modal (an answer refused by the dialog) gets looked at again.
  arm();
  return 1;
}

Responder::Answer cancel()
{
  return [](FX::FXWindow* modal) {
    modal->handle(modal, FXSEL(FX::SEL_COMMAND, FX::FXDialogBox::ID_CANCEL), nullptr);
  };
}

Responder::Answer accept()
{
  return [](FX::FXWindow* modal) {
    modal->handle(modal, FXSEL(FX::SEL_COMMAND, FX::FXDialogBox::ID_ACCEPT), nullptr);
  };
}

// Takes the id of a message box button. The class check does not stop the function, so the message
// is sent even to a window of the wrong kind.
Responder::Answer click(FX::FXuint messageBoxId)
{
  return [messageBoxId](FX::FXWindow* modal) {
    EXPECT_TRUE(modal->isMemberOf(FXMETACLASS(FX::FXMessageBox))) << modal->getClassName();
    modal->handle(modal, FXSEL(FX::SEL_COMMAND, messageBoxId), nullptr);
  };
}

namespace
{
// Returns null after recording a failure. The callers then cancel the window, so that its modal
// loop ends.
FX::FXFileDialog* asFileDialog(FX::FXWindow* modal)
{
  if (!modal->isMemberOf(FXMETACLASS(FX::FXFileDialog)))
  {
    ADD_FAILURE() << "expected a file dialog, got " << modal->getClassName();
    return nullptr;
  }
  return static_cast<FX::FXFileDialog*>(modal);
}

// The OK button belongs to the selector widget inside the dialog, not to the dialog itself.
FX::FXFileSelector* selectorOf(FX::FXWindow* dialog)
{
  return static_cast<FX::FXFileSelector*>(findChild(dialog, FXMETACLASS(FX::FXFileSelector)));
}
}

Responder::Answer chooseFile(const std::string& path, std::function<void(FX::FXFileDialog*)> check)
{
  return [path, check](FX::FXWindow* modal) {
    FX::FXFileDialog* dialog = asFileDialog(modal);
    if (dialog == nullptr)
    {
      cancel()(modal);
      return;
    }
    // Runs before anything is changed, so the check sees the dialog as the code under test opened
    // it.
    if (check)
      check(dialog);
    // As a user does: go to the file's directory, type its name, press OK.
    const std::string::size_type slash = path.rfind('/');
    // For "/tmp/a/b.txt" the directory is "/tmp/a" and the typed name "b.txt". For "/b.txt" the
    // part before the slash is empty, so "/" is given instead. A path without a slash keeps the
    // dialog's directory.
    if (slash != std::string::npos)
      dialog->setDirectory(slash == 0 ? "/" : path.substr(0, slash).c_str());
    auto* field = static_cast<FX::FXTextField*>(findChild(dialog, FXMETACLASS(FX::FXTextField)));
    ASSERT_NE(field, nullptr);
    field->setText(slash == std::string::npos ? path.c_str() : path.substr(slash + 1).c_str());
    press(selectorOf(dialog)->acceptButton());
  };
}

Responder::Answer typeName(const std::string& text, bool pressOk, std::function<void(FX::FXFileDialog*)> check)
{
  return [text, pressOk, check](FX::FXWindow* modal) {
    FX::FXFileDialog* dialog = asFileDialog(modal);
    if (dialog == nullptr)
    {
      cancel()(modal);
      return;
    }
    if (check)
      check(dialog);
    auto* field = static_cast<FX::FXTextField*>(findChild(dialog, FXMETACLASS(FX::FXTextField)));
    ASSERT_NE(field, nullptr);
    // Typed exactly as given, with no change of directory, so a test can enter partial or odd
    // names.
    field->setText(text.c_str());
    if (pressOk)
    {
      press(selectorOf(dialog)->acceptButton());
      return;
    }
    // The other way to confirm: Return in the name field, which takes a different path through the
    // dialog than the button.
    FX::FXEvent key = keyEvent(FX::SEL_KEYPRESS, FX::KEY_Return);
    field->handle(field, FXSEL(FX::SEL_KEYPRESS, 0), &key);
  };
}

Responder::Answer chooseFiles(const std::string& directory, const std::vector<std::string>& names,
                              std::function<void(FX::FXFileDialog*)> check)
{
  return [directory, names, check](FX::FXWindow* modal) {
    FX::FXFileDialog* dialog = asFileDialog(modal);
    if (dialog == nullptr)
    {
      cancel()(modal);
      return;
    }
    if (check)
      check(dialog);
    dialog->setDirectory(directory.c_str());
    auto* list = static_cast<FX::FXFileList*>(findChild(dialog, FXMETACLASS(FX::FXFileList)));
    ASSERT_NE(list, nullptr);
    // Forces the directory to be read now, so the loop below does not search an outdated list.
    list->scan(true);
    for (const std::string& name : names)
    {
      bool found = false;
      for (FX::FXint i = 0; i < list->getNumItems(); ++i)
      {
        if (list->getItemFilename(i) == name.c_str())
        {
          // The true flag sends the notification a user's selection would, so the file selector
          // learns of the choice.
          list->selectItem(i, true);
          found = true;
        }
      }
      // A missing name is recorded as a failure, but the dialog is still confirmed with the names
      // that were found.
      EXPECT_TRUE(found) << name << " not listed in " << directory;
    }
    press(selectorOf(dialog)->acceptButton());
  };
}

Responder::Answer chooseDirectory(const std::string& directory, std::function<void(FX::FXDirDialog*)> check)
{
  return [directory, check](FX::FXWindow* modal) {
    if (!modal->isMemberOf(FXMETACLASS(FX::FXDirDialog)))
    {
      ADD_FAILURE() << "expected a directory dialog, got " << modal->getClassName();
      cancel()(modal);
      return;
    }
    auto* dialog = static_cast<FX::FXDirDialog*>(modal);
    if (check)
      check(dialog);
    dialog->setDirectory(directory.c_str());
    auto* selector = static_cast<FX::FXDirSelector*>(findChild(dialog, FXMETACLASS(FX::FXDirSelector)));
    ASSERT_NE(selector, nullptr);
    press(selector->acceptButton());
  };
}

Responder::Answer inspectAndCancel(std::function<void(FX::FXWindow*)> check)
{
  // The check is called without a test for emptiness, so unlike in the file answers it must be
  // given.
  return [check](FX::FXWindow* modal) {
    check(modal);
    cancel()(modal);
  };
}

// Overrides the dispatch itself, so messages arrive here without a message map. Ignored types are
// dropped before logging and count as unhandled.
long Recorder::handle(FX::FXObject* sender, FX::FXSelector sel, void* ptr)
{
  const FX::FXuint type = FXSELTYPE(sel);
  for (FX::FXuint skip : ignored)
  {
    if (skip == type)
      return 0;
  }
  // Only the pointer is kept, and its data may be gone once the sender returns. The annotate
  // function runs now, while the data can still be read, and its text is stored.
  messages.push_back(Message{type, FXSELID(sel), ptr, sender, annotate ? annotate(type, ptr) : std::string()});
  // The return value tells the sender whether the message was handled, so a test can play either
  // kind of target by listing types here.
  for (FX::FXuint claimed : handles)
  {
    if (claimed == type)
      return 1;
  }
  return 0;
}

std::vector<FX::FXuint> Recorder::types() const
{
  std::vector<FX::FXuint> out;
  for (const Message& m : messages)
    out.push_back(m.type);
  return out;
}

// The zeros after the size are paddings and spacings, so child widgets are laid out without extra
// margins.
Stage::Stage(FX::FXint w, FX::FXint h)
    : window_(new FX::FXDialogBox(mainWindow(), "Stage", FX::DECOR_TITLE | FX::DECOR_BORDER, 0, 0, w, h, 0, 0,
                                  0, 0, 0, 0))
{
}

Stage::~Stage()
{
  // Deleting the window deletes its child widgets too. The pump then clears events they left
  // behind, so they do not reach the next test.
  delete window_;
  pump();
}

void Stage::show()
{
  // Creates the window system side of the window and of the children it has so far, which must
  // exist before it can be shown. Add the widgets first.
  window_->create();
  window_->show(FX::PLACEMENT_DEFAULT);
  window_->raise();
  window_->layout();
  pump();
}

std::string labelText(FX::FXWindow* window)
{
  std::string text;
  for (FX::FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
  {
    // A button is a label by class, so it is left out explicitly; otherwise captions such as "OK"
    // would end up in the message text.
    if (child->isMemberOf(FXMETACLASS(FX::FXLabel)) && !child->isMemberOf(FXMETACLASS(FX::FXButton)))
    {
      const FX::FXString own = static_cast<FX::FXLabel*>(child)->getText();
      if (!own.empty())
        text += (text.empty() ? "" : "\n") + std::string(own.text());
    }
    // Goes down into each child, so nested labels follow in window order. "Save?" beside a frame
    // holding "File exists" gives the two texts joined by a line break.
    const std::string inner = labelText(child);
    if (!inner.empty())
      text += (text.empty() ? "" : "\n") + inner;
  }
  return text;
}

// Searches depth first: a child, then everything inside it, then its next sibling. Derived classes
// match too, and the starting window itself is not tested.
FX::FXWindow* findChild(FX::FXWindow* window, const FX::FXMetaClass* metaClass)
{
  for (FX::FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
  {
    if (child->isMemberOf(metaClass))
      return child;
    if (FX::FXWindow* inner = findChild(child, metaClass))
      return inner;
  }
  return nullptr;
}

void press(FX::FXButton* button)
{
  ASSERT_NE(button, nullptr);
  // Sends the target the same command a mouse click would, without needing pointer events. A
  // button without a target does nothing.
  if (FX::FXObject* target = button->getTarget())
    target->handle(button, FXSEL(FX::SEL_COMMAND, button->getSelector()), reinterpret_cast<void*>(1));
}

// Root passes ordinary file permission checks, so a test that takes rights away from a file would
// see no refusal.
bool runningAsRoot() { return ::geteuid() == 0; }
}
