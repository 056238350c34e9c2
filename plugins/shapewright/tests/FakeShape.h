/*
 * Replaces a real shape and its drawing tool with the least behaviour that still lets a test
 * observe the editor's base classes. Mouse events enter through the base, which calls the
 * protected hooks; the event hooks append their names to a list, so a test can compare order as
 * well as number. The tool owns its cursor point from activation to deactivation, and its state
 * decides whether there is anything to release. The shape owns its tool, and a copied shape builds
 * a new one. Serializing sends begin, points, base settings and end, in that order.
 */
#ifndef KORV_PLUGINS_SHAPEWRIGHT_TESTS_FAKESHAPE_H
#define KORV_PLUGINS_SHAPEWRIGHT_TESTS_FAKESHAPE_H

// A small shape and tool for the tests of the editor's bases: the shape is a list of
// points written as a GOG line (or refused on request); the tool keeps one edit
// handle per point and records the hooks the base calls.

#include <memory>
#include <string>
#include <vector>

#include "plugins/shapewright/BaseMouseTool.h"
#include "plugins/shapewright/Serializer.h"
#include "plugins/shapewright/Shape.h"
#include "pluginutils/PUDrawPoint.h"

namespace swTest
{

class FakeTool : public OverlayEditor::BaseMouseTool
{
public:
  explicit FakeTool(const OverlayEditor::Preferences& prefs) : BaseMouseTool(prefs) {}
  ~FakeTool() override { deactivate(); }

  void activate() override
  {
    ++activations;
    cursorPt_ = createEditPoint(korvCore::Vec3(), 0xFFFFFFFFu);
    state_ = DRAWING;
  }
  void deactivate() override
  {
    // IDLE means nothing is held, so a second call, such as the destructor's after an explicit
    // deactivate(), neither counts nor notifies again.
    if (state_ == IDLE)
      return;
    ++deactivations;
    delete cursorPt_;
    cursorPt_ = nullptr;
    // Only cleared, not deleted: the points that pointNearMouse_ returns belong to handles.
    hoverPt_ = nullptr;
    state_ = IDLE;
    // Comes last, when state_ is already IDLE, so a callback that calls deactivate() again returns
    // at once.
    notifyDrawDone_();
  }

  // Test access to the base's state.
  void setAltitude(double metres) { currentAltitude_ = metres; }
  double altitude() const { return getCurrentAltitude_(); }
  int lastX() const { return lastX_; }
  int lastY() const { return lastY_; }
  PluginUtils::PUDrawPoint* cursor() const { return cursorPt_; }
  PluginUtils::PUDrawPoint* hovered() const { return hoverPt_; }
  std::string positionText(const korvCore::Vec3& position) const
  {
    std::ostringstream text;
    appendLLAText_(text, position);
    return text.str();
  }
  void addHandle(const korvCore::Vec3& position)
  {
    handles.emplace_back(createEditPoint(position, 0xFF0000FFu));
    handles.back()->show();
  }

  std::vector<std::string> calls;
  std::vector<std::unique_ptr<PluginUtils::PUDrawPoint>> handles;
  int activations = 0;
  int deactivations = 0;
  // The state finishEditing_ sets.
  int finishState = DRAWING;

protected:
  void drawTempGraphics_(const korvCore::Vec3&) override { calls.push_back("drawTemp"); }
  void finishEditing_() override
  {
    calls.push_back("finishEditing");
    // A test picks the state beforehand, to see how the base goes on when editing ends in
    // something other than DRAWING.
    state_ = finishState;
  }
  std::string getPointText_(const korvCore::Vec3& position) const override { return positionText(position); }
  void handleStartDrag_(const korvCore::Vec3&) override { calls.push_back("startDrag"); }
  void handleFinishDrag_(const korvCore::Vec3&) override { calls.push_back("finishDrag"); }
  void handleAbortDrag_() override { calls.push_back("abortDrag"); }
  void handleAltitudeChange_() override { calls.push_back("altitudeChange"); }
  void handleMovePoint_(const korvCore::Vec3& position) override
  {
    calls.push_back("movePoint");
    if (hoverPt_ != nullptr)
      hoverPt_->setPosition(position);
  }
  PluginUtils::PUDrawPoint* pointNearMouse_(const korvCore::Vec3& position) override
  {
    // Handles are tried in the order they were added, so where two overlap the earlier one is
    // grabbed.
    for (const auto& handle : handles)
    {
      if (handle->canGrab(position))
        return handle.get();
    }
    return nullptr;
  }
  void redrawPointsForViewChange_() override { calls.push_back("redrawPoints"); }
  void removeTempGraphics_() override { calls.push_back("removeTemp"); }
};

class FakeShape : public OverlayEditor::BaseFilledShape
{
public:
  explicit FakeShape(const OverlayEditor::Preferences& prefs) : BaseFilledShape(prefs)
  {
    setName("Fake");
    mouseTool_ = new FakeTool(prefs);
  }
  FakeShape(const FakeShape& other) : BaseFilledShape(other), points(other.points), refuse(other.refuse)
  {
    // Both destructors delete mouseTool_, so the copy needs a tool of its own. It starts inactive,
    // without the handles and calls recorded by the other; guiDeletions starts again at 0 too.
    mouseTool_ = new FakeTool(*other.prefs_);
  }
  ~FakeShape() override { delete mouseTool_; }

  Shape* clone() const override { return new FakeShape(*this); }
  Shape* cloneAndMove(const korvCore::Vec3&) override { return clone(); }
  int serialize(OverlayEditor::Serializer& serializer) override
  {
    // Refuses before the first serializer call, so no half-written shape is left behind. One point
    // gives 1, two points give 0.
    if (refuse || points.size() < 2)
      return 1;
    serializer.beginShape(OverlayEditor::Serializer::SHAPE_LINE, attachedPlatformId_);
    for (const korvCore::Vec3& point : points)
      serializer.addPoint(point);
    // The base's settings go between the points and endShape(), while the object begun above is
    // still open.
    BaseFilledShape::serialize(serializer);
    serializer.endShape();
    return 0;
  }
  OverlayEditor::BaseShapeGui* createGui(OverlayEditor::Preferences*, PIGUI::PICanvas*) override { return nullptr; }
  void notifyPrefsUpdate() override {}
  void fillGui() override {}
  void deleteGui() override { ++guiDeletions; }
  void setAttachedPlatformId(unsigned long platformId, OverlayEditor::PointConverter* converter, bool) override
  {
    pointConverter_ = converter;
    attachedPlatformId_ = platformId;
    dirty_();
  }
  Bounds boundingBox() const override
  {
    Bounds bounds;
    initBounds_(bounds);
    for (const korvCore::Vec3& point : points)
      updateBounds_(point, bounds);
    return bounds;
  }
  void clear() override { points.clear(); }

  // A change as every concrete setter makes it.
  void change() { dirty_(); }
  // The cast holds because both constructors store a FakeTool.
  FakeTool& tool() { return *static_cast<FakeTool*>(mouseTool_); }

  std::vector<korvCore::Vec3> points;
  bool refuse = false;
  int guiDeletions = 0;
};
}

#endif
