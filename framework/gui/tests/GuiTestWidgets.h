#ifndef KORV_FRAMEWORK_GUI_TESTS_GUITESTWIDGETS_H
#define KORV_FRAMEWORK_GUI_TESTS_GUITESTWIDGETS_H

// Small widget proxies for the tests: each asks the host for a widget through the
// creation protocol of PIWindow, with the record its kind of widget sends.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/binding/PIRecords.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIGuiServices.h"
#include "framework/gui/PIWindow.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/host/testing/HostFixture.h"

namespace guitest
{
// A top-level dialog (114 {icon, title}, then 100); show() is the dialog's own 115.
class Dialog : public PIGUI::PIWindow
{
public:
  explicit Dialog(const std::string& title, void* icon = nullptr) : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2)
  {
    PI_DATA_POINTER_AND_STRING record;
    record.pointer = icon;
    record.text = title;
    createHostWidget_(PI_GUI_CREATE_DIALOG_BOX, record, true);
  }
  void show() override
  {
    if (hostObject != nullptr)
      handle(PI_GUI_SHOW_DIALOG_BOX, hostObject);
  }
};

// A vertical frame (108 {parent}, no 100).
class Frame : public PIGUI::PIWindow
{
public:
  explicit Frame(PIGUI::PIWindow* parent) : PIWindow(0x400, 0, 0, 2, 2, 2, 2, 2, 2)
  {
    PI_DATA_POINTER_AND_OPTS record;
    record.pointer = parent != nullptr ? parent->hostObject : nullptr;
    createHostWidget_(PI_GUI_CREATE_VERTICAL_FRAME, record, false);
  }
};

// A push, radio or check button with the seven layout values (118, 121, 122, then 100).
class Button : public PIGUI::PIWindow
{
public:
  Button(PIGUI::PIWindow* parent, const std::string& label, FunctorTwoParams__* callback = nullptr,
         int id = PI_GUI_CREATE_PUSH_BUTTON, int options = 0, int width = 0, int height = 0, int padLeft = 2,
         int padRight = 2, int padTop = 2, int padBottom = 2)
      : PIWindow(options, width, height, padLeft, padRight, padTop, padBottom, 2, 2)
  {
    PI_DATA_POINTER_STRING_AND_FUNCTION record;
    record.pointer = parent != nullptr ? parent->hostObject : nullptr;
    record.text = label;
    record.function = callback;
    createHostWidget_(id, record, true);
  }
  bool isChecked() const { return checkedValue_(); }
};

// A text field, spinner or colour well (119, 125, 123: {parent, int, callback}, then 100).
class IntWidget : public PIGUI::PIWindow
{
public:
  IntWidget(PIGUI::PIWindow* parent, int id, int number, FunctorTwoParams__* callback = nullptr)
      : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2)
  {
    PI_DATA_POINTER_INT_AND_FUNCTION record;
    record.pointer = parent != nullptr ? parent->hostObject : nullptr;
    record.intValue = number;
    record.function = callback;
    createHostWidget_(id, record, true);
  }
};

class TextField : public IntWidget
{
public:
  TextField(PIGUI::PIWindow* parent, int columns, FunctorTwoParams__* callback = nullptr)
      : IntWidget(parent, PI_GUI_CREATE_TEXT_FIELD, columns, callback)
  {
  }
};

// A list (126 {parent, header width, header}, then 100).
class List : public PIGUI::PIWindow
{
public:
  List(PIGUI::PIWindow* parent, const std::string& header, int headerWidth) : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2)
  {
    PI_DATA_POINTER_INT_AND_STRING record;
    record.pointer = parent != nullptr ? parent->hostObject : nullptr;
    record.intValue = headerWidth;
    record.text = header;
    createHostWidget_(PI_GUI_CREATE_LIST, record, true);
  }
};

// A plug-in object with handlers, recording each call.
class Handlers
{
public:
  struct Call
  {
    std::string handler;
    PIObject* sender;
    void* data;
  };
  virtual ~Handlers() = default;
  int onCmdPress(PIObject* sender, void* data)
  {
    calls.push_back({"press", sender, data});
    return 1;
  }
  virtual int onCmdVirtual(PIObject* sender, void* data)
  {
    calls.push_back({"base", sender, data});
    return 1;
  }
  std::vector<Call> calls;
};

class DerivedHandlers : public Handlers
{
public:
  int onCmdVirtual(PIObject* sender, void* data) override
  {
    calls.push_back({"derived", sender, data});
    return 7;
  }
};

// The widget the host keeps for `handle`; throws when there is none.
inline const korvStandin::Widget& widgetOf(korvStandin::WidgetModel& model, void* handle)
{
  const korvStandin::Widget* w = model.find(handle);
  if (w == nullptr)
    throw std::runtime_error("no widget");
  return *w;
}

// What standard error shows of a request made with no host bound.
inline const char* const kUnanswered = "API service request has not been processed.";

// The host fixture with the gui family's model, registry and driver at hand.
class GuiFixture : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    driver_ = std::make_unique<korvStandin::WidgetDriver>(widgets());
  }
  korvStandin::GuiFamily& gui() { return *host().family<korvStandin::GuiFamily>(); }
  korvStandin::WidgetModel& widgets() { return gui().widgets(); }
  korvStandin::WidgetDriver& driver() { return *driver_; }
  const korvStandin::Widget& widget(void* handle) { return widgetOf(widgets(), handle); }

  // The host answers the direct-access question (service 15, ask 2) with `direct`,
  // read at each question.
  void serveDirectAccess(const int& direct)
  {
    host().serve(15, korvStandin::RecordKind::CatchAll,
                 [&direct](korvStandin::ServiceRequest& r) -> void* {
                   auto& rec = r.as<PI_DATA_CATCHALL>();
                   if (rec.ints.size() == 2 && rec.ints[0] == 2)
                     rec.ints[1] = direct;
                   return nullptr;
                 },
                 "test");
  }

  // Unbinds the framework and captures standard error until bindAgain().
  void unbindCapturing()
  {
    unbind();
    unboundErr_ = std::make_unique<korvStandin::StderrCapture>();
  }
  // Ends the capture, checks that it told of a request nobody processed, and binds
  // the framework again.
  void bindAgain()
  {
    ASSERT_TRUE(unboundErr_ != nullptr) << "unbindCapturing() first";
    EXPECT_NE(unboundErr_->text().find(kUnanswered), std::string::npos);
    unboundErr_.reset();
    bind();
  }

private:
  std::unique_ptr<korvStandin::WidgetDriver> driver_;
  std::unique_ptr<korvStandin::StderrCapture> unboundErr_;
};
}

#endif
