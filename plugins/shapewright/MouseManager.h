#ifndef KORV_PLUGINS_SHAPEWRIGHT_MOUSEMANAGER_H
#define KORV_PLUGINS_SHAPEWRIGHT_MOUSEMANAGER_H

// Mouse tools and their router. The host hands every mouse event and pre-draw tick
// to the plug-in, which passes them to its one mouse manager; the manager passes
// them to the current tool and returns its answer (non-zero: the tool consumed the
// event, so the host does not move the camera with it). With no tool selected a tool
// that does nothing stands in. Main thread only.

class FunctorTwoParams__;

namespace PIGUI
{
enum PIMouseEventType_t : int;
struct PIMouseEvent;
}

namespace OverlayEditor
{
// Every mouse tool. Event kinds: 0 left press, 1 left release, 4 right press, 6
// motion, 9 wheel.
class MouseTool
{
public:
  virtual ~MouseTool() = default;
  // Non-zero when the tool consumed the event.
  virtual int handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) = 0;
  // Before each redraw of the views, with the host's two pre-draw integers (the
  // second is the view height in pixels).
  virtual void preDrawOnRefresh(int first, int second) = 0;
  // The tool starts working (the tools grab the mouse).
  virtual void activate() = 0;
  // The tool stops working; harmless on an inactive tool.
  virtual void deactivate() = 0;
  virtual bool isActive() const = 0;
  // Edit handles visible or not.
  virtual void setShowPoints(bool showPoints) = 0;
  // Told when drawing has finished; not owned; null: none.
  virtual void setDrawDoneCallback(FunctorTwoParams__* callback) = 0;

protected:
  virtual int leftPress_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) = 0;
  virtual int leftRelease_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) = 0;
  virtual int rightPress_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) = 0;
  virtual int mouseWheel_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) = 0;
  virtual int mouseMotion_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) = 0;
};

// Does nothing; answers 0 and false.
class NullMouseTool : public MouseTool
{
public:
  int handleMouseEvent(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&) override { return 0; }
  void preDrawOnRefresh(int, int) override {}
  void activate() override {}
  void deactivate() override {}
  bool isActive() const override { return false; }
  void setShowPoints(bool) override {}
  void setDrawDoneCallback(FunctorTwoParams__*) override {}

protected:
  int leftPress_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&) override { return 0; }
  int leftRelease_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&) override { return 0; }
  int rightPress_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&) override { return 0; }
  int mouseWheel_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&) override { return 0; }
  int mouseMotion_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&) override { return 0; }
};

class MouseManager
{
public:
  MouseManager();
  // The current tool loses the callback; the tool itself belongs to its owner.
  virtual ~MouseManager();
  MouseManager(const MouseManager&) = delete;
  MouseManager& operator=(const MouseManager&) = delete;

  int handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event);
  void preDrawOnRefresh(int first, int second);

  // The old tool loses the callback and is deactivated; the new one (not null,
  // not owned) becomes current, is activated when asked, and gets the callback.
  void setCurrentMouseTool(MouseTool* tool, bool activate);
  // The current tool loses the callback and is deactivated; the null tool takes over.
  void clearMouseTool();
  // Stored (not owned) and handed to the current tool.
  void setDrawDoneCallback(FunctorTwoParams__* callback);
  FunctorTwoParams__* drawDoneCallback() const { return drawDone_; }
  MouseTool* currentMouseTool() const { return current_; }
  // False while the null tool is current.
  bool isValid() const;
  bool isActive() const;

private:
  NullMouseTool* nullTool_;
  MouseTool* current_;
  FunctorTwoParams__* drawDone_ = nullptr;
};
}

#endif
