#ifndef KORV_PLUGINS_SHAPEWRIGHT_MOUSEMANAGER_H
#define KORV_PLUGINS_SHAPEWRIGHT_MOUSEMANAGER_H

// Mouse tools and their router. The host hands every mouse event and pre-draw tick
// to the plug-in, which passes them to its one mouse manager; the manager passes
// them to the current tool and returns its answer (non-zero: the tool consumed the
// event, so the host does not move the camera with it). With no tool selected a tool
// that does nothing stands in. Main thread only.
//
// A click that ends a drawing (on a line's last corner) may be the first of a double
// click, whose second click would reach the host, which centres the view on a double
// click no plug-in took: the manager takes that second press and its release itself
// (one that comes within DOUBLE_CLICK_SECONDS, at the same spot within
// DOUBLE_CLICK_PIXELS, the mouse not moved away in between).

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

  // The second click of a double click that ended a drawing: this long after the first
  // (longer than a desktop's double click, with room for a busy host), this near it.
  static constexpr double DOUBLE_CLICK_SECONDS = 1.0;
  static constexpr int DOUBLE_CLICK_PIXELS = 6;

private:
  // Whether the event is the rest of a double click whose first click ended a drawing
  // (and so taken here); forgets that click once the rest cannot come.
  bool restOfEndingClick_(int kind, const PIGUI::PIMouseEvent& event);

  NullMouseTool* nullTool_;
  MouseTool* current_;
  FunctorTwoParams__* drawDone_ = nullptr;
  // The click that ended a drawing: where, when (seconds of a steady clock), and whether
  // the press of its second click was taken.
  struct EndingClick
  {
    bool pending = false;
    int x = 0, y = 0;
    double at = 0.0;
    bool pressTaken = false;
  };
  EndingClick ending_;
};
}

#endif
