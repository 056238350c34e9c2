#include "plugins/shapewright/MouseManager.h"

namespace OverlayEditor
{
MouseManager::MouseManager() : nullTool_(new NullMouseTool), current_(nullTool_) {}

MouseManager::~MouseManager()
{
  if (current_ != nullptr)
    current_->setDrawDoneCallback(nullptr);
  delete nullTool_;
}

int MouseManager::handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event)
{
  return current_->handleMouseEvent(type, event);
}

void MouseManager::preDrawOnRefresh(int first, int second) { current_->preDrawOnRefresh(first, second); }

void MouseManager::setCurrentMouseTool(MouseTool* tool, bool activate)
{
  if (tool == nullptr)
    return;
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
