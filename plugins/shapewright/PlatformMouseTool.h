#ifndef KORV_PLUGINS_SHAPEWRIGHT_PLATFORMMOUSETOOL_H
#define KORV_PLUGINS_SHAPEWRIGHT_PLATFORMMOUSETOOL_H

// Picks a platform in the view: a left press and a left release over the same
// platform select it and tell the listener (also a press and release over no
// platform, which reports 0). Picking goes on until the owner changes or clears the
// current tool. It draws nothing.

#include <memory>

#include "plugins/shapewright/MouseManager.h"

namespace OverlayEditor
{
class PlatformMouseListener
{
public:
  virtual ~PlatformMouseListener() = default;
  virtual void platformSelected(unsigned long id) = 0;
  virtual void deactivated() = 0;
};

class PlatformMouseTool : public MouseTool
{
public:
  PlatformMouseTool() = default;
  // Releases the listener, then the mouse grab.
  ~PlatformMouseTool() override;
  PlatformMouseTool(const PlatformMouseTool&) = delete;
  PlatformMouseTool& operator=(const PlatformMouseTool&) = delete;

  int handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  void preDrawOnRefresh(int, int) override {}
  // Grabs the mouse.
  void activate() override;
  // Releases the mouse.
  void deactivate() override;
  bool isActive() const override { return active_ != 0; }
  void setShowPoints(bool) override {}
  // Not kept.
  void setDrawDoneCallback(FunctorTwoParams__*) override {}

  // An empty pointer removes the listener.
  void setListener(std::shared_ptr<PlatformMouseListener> listener) { listener_ = std::move(listener); }
  // The last picked platform; 0 none.
  unsigned long selectedPlatform() const { return selected_; }
  void clearSelected() { selected_ = 0; }

protected:
  int leftPress_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  int leftRelease_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  int rightPress_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&) override { return 0; }
  int mouseWheel_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&) override { return 0; }
  int mouseMotion_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&) override { return 0; }

private:
  int active_ = 0;
  unsigned long pressed_ = 0;
  unsigned long selected_ = 0;
  std::shared_ptr<PlatformMouseListener> listener_;
};
}

#endif
