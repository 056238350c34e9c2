/*
 * Routes mouse events and redraw ticks to one current tool, with a do-nothing tool standing in so
 * that the pointer needs no null check on the way. Before a tool sees an event, the manager checks
 * whether it belongs to the second click of a double click that ended a drawing, and if so
 * consumes it. Switching tools moves the single draw-done callback from the old tool to the new
 * one.
 */
#include "plugins/shapewright/MouseManager.h"

#include <chrono>
#include <cstdlib>

#include "framework/gui/PIMouseEvent.h"

namespace OverlayEditor
{
MouseManager::MouseManager() : nullTool_(new NullMouseTool), current_(nullTool_) {}

MouseManager::~MouseManager()
{
  if (current_ != nullptr)
    current_->setDrawDoneCallback(nullptr);
  delete nullTool_;
}

namespace
{
enum EventKind : int
{
  LEFT_PRESS = 0,
  LEFT_RELEASE = 1,
  MOTION = 6
};

double secondsNow()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}

constexpr double MouseManager::DOUBLE_CLICK_SECONDS;
constexpr int MouseManager::DOUBLE_CLICK_PIXELS;

bool MouseManager::restOfEndingClick_(int kind, const PIGUI::PIMouseEvent& event)
{
  if (!ending_.pending)
    return false;
  const bool near = std::abs(event.x - ending_.x) <= DOUBLE_CLICK_PIXELS &&
                    std::abs(event.y - ending_.y) <= DOUBLE_CLICK_PIXELS;
  // pending stays set after the press is taken so that this release is recognised too; the tool
  // would otherwise get a release without its press.
  if (kind == LEFT_RELEASE && ending_.pressTaken)
  {
    ending_ = EndingClick();
    return true;
  }
  // A press 4 pixels away after 0.3 seconds is taken; one 7 pixels away is not, and falls through
  // to the reset below.
  if (kind == LEFT_PRESS && near && secondsNow() - ending_.at <= DOUBLE_CLICK_SECONDS)
  {
    ending_.pressTaken = true;
    return true;
  }
  // The mouse moved away, another button, a later press: no double click now.
  if (kind != MOTION || !near)
    ending_ = EndingClick();
  return false;
}

int MouseManager::handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event)
{
  const int kind = static_cast<int>(type);
  if (restOfEndingClick_(kind, event))
    return 1;
  // Noted before the call, since handling the event can change both the current tool and its
  // active state.
  const MouseTool* tool = current_;
  const bool drawing = current_->isActive();
  const int answer = current_->handleMouseEvent(type, event);
  // The release ended the drawing: the tool stopped, or made way for another (which may
  // have deleted it: only the pointers are compared).
  if (kind == LEFT_RELEASE && drawing && answer != 0 && (current_ != tool || !current_->isActive()))
    ending_ = EndingClick{true, event.x, event.y, secondsNow(), false};
  return answer;
}

void MouseManager::preDrawOnRefresh(int first, int second) { current_->preDrawOnRefresh(first, second); }

void MouseManager::setCurrentMouseTool(MouseTool* tool, bool activate)
{
  if (tool == nullptr)
    return;
  // The callback goes first, so that deactivating the old tool cannot report a finished drawing;
  // the new tool likewise gets it only after activation.
  current_->setDrawDoneCallback(nullptr);
  current_->deactivate();
  current_ = tool;
  if (activate)
    current_->activate();
  current_->setDrawDoneCallback(drawDone_);
}

void MouseManager::clearMouseTool()
{
  current_->setDrawDoneCallback(nullptr);
  current_->deactivate();
  current_ = nullTool_;
}

void MouseManager::setDrawDoneCallback(FunctorTwoParams__* callback)
{
  drawDone_ = callback;
  current_->setDrawDoneCallback(callback);
}

bool MouseManager::isValid() const { return dynamic_cast<NullMouseTool*>(current_) == nullptr; }

bool MouseManager::isActive() const { return isValid() && current_->isActive(); }
}
