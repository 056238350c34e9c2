/*
 * Steps a point editor through a container's vertices, with index_ as the only link between the
 * two. Moving to another index goes through fillCurrentPoint_, which copies from container to
 * editor, while an edit or an insert copies from editor to container. The button and edit handlers
 * finish with updatePrevNextState_, because a changed index or point count alters the title and
 * which buttons can be pressed. Without a container the handlers that write return early and the
 * editor keeps its text.
 */
#include "plugins/shapewright/PointsGui.h"

#include <string>

#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/PointEditGui.h"
#include "plugins/shapewright/PointsContainer.h"

namespace OverlayEditor
{
namespace
{
constexpr int GROUP_OPTIONS = 17409;  // FOX: group box frame, title left, fill horizontally
constexpr int FILL_OPTIONS = 3075;    // fill both ways and the matrix cell
constexpr int BUTTON_WIDTH = 60;
constexpr int BUTTON_HEIGHT = 20;
}

PointsGui::PointsGui(Preferences* prefs, PIGUI::PICanvas* parent, PointsContainer* container) : container_(container)
{
  groupBox_ = new PIGUI::PIGroupBox(parent, "Points", GROUP_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  auto* frame = new PIGUI::PIVerticalFrame(groupBox_, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  editor_ = new PointEditGui(prefs, frame, makeCallbackFunctor(this, &PointsGui::onCmdPointChanged));
  auto* buttons = new PIGUI::PIHorizontalMatrix(frame, 2, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  // In a FOX button text the part before the tab is the label and the part after it the tooltip.
  prev_ = new PIGUI::PIButton(buttons, "<-\tPrevious point", makeCallbackFunctor(this, &PointsGui::onCmdPointPrev),
                              FILL_OPTIONS, BUTTON_WIDTH, BUTTON_HEIGHT, 2, 2, 2, 2);
  next_ = new PIGUI::PIButton(buttons, "->\tNext point", makeCallbackFunctor(this, &PointsGui::onCmdPointNext),
                              FILL_OPTIONS, BUTTON_WIDTH, BUTTON_HEIGHT, 2, 2, 2, 2);
  insert_ = new PIGUI::PIButton(buttons, "Insert\tInsert a point before the current one",
                                makeCallbackFunctor(this, &PointsGui::onCmdPointAdd), FILL_OPTIONS, BUTTON_WIDTH,
                                BUTTON_HEIGHT, 2, 2, 2, 2);
  delete_ = new PIGUI::PIButton(buttons, "Delete\tDelete the current point",
                                makeCallbackFunctor(this, &PointsGui::onCmdPointDelete), FILL_OPTIONS, BUTTON_WIDTH,
                                BUTTON_HEIGHT, 2, 2, 2, 2);
  // Uses the group box and all four buttons, so it has to come after they are created.
  updatePrevNextState_();
}

PointsGui::~PointsGui() { delete editor_; }

void PointsGui::setPoints(PointsContainer* container)
{
  // Returning here keeps the current index and whatever the editor shows when the same container
  // is set again.
  if (container == container_)
    return;
  container_ = container;
  index_ = 0;
  fillCurrentPoint_();
  updatePrevNextState_();
}

void PointsGui::setPointConverter(PointConverter* converter)
{
  converter_ = converter;
  // The converter decides which page the editor shows, so it goes in before the point is filled in
  // again.
  editor_->setPointConverter(converter);
  fillCurrentPoint_();
}

void PointsGui::refresh(unsigned long index)
{
  // An index at or past the count is ignored, the new-point position included; the current point
  // is still shown again.
  if (container_ != nullptr && index < container_->getNumPoints())
    index_ = index;
  fillCurrentPoint_();
  updatePrevNextState_();
}

void PointsGui::notifyPrefsUpdate() { editor_->notifyPrefsUpdate(); }

void PointsGui::fillCurrentPoint_()
{
  if (container_ == nullptr)
    return;
  korvCore::Vec3 point;
  if (index_ < container_->getNumPoints())
    point = container_->pointAtIndex(index_);
  else
    Utils::getDefaultLla(point);
  editor_->setPoint(point);
}

void PointsGui::updatePrevNextState_()
{
  // With 3 points, index 2 reads "Point 3 of 3"; index 3 reads "New Point", with Next and Delete
  // off and Previous on.
  const bool atPoint = container_ != nullptr && index_ < container_->getNumPoints();
  if (atPoint)
    groupBox_->setValue("Point " + std::to_string(index_ + 1) + " of " + std::to_string(container_->getNumPoints()));
  else
    groupBox_->setValue(std::string("New Point"));
  prev_->setEnabled(index_ > 0);
  next_->setEnabled(atPoint);
  delete_->setEnabled(atPoint);
  insert_->enable();
}

int PointsGui::onCmdPointChanged(PIObject*, void*)
{
  if (container_ == nullptr)
    return 1;
  korvCore::Vec3 point;
  editor_->getPoint(point);
  // At the new-point position this adds a point: with 3 points and index 3 the title goes from
  // "New Point" to "Point 4 of 4" and Next becomes available.
  container_->setPointAtIndex(index_, point);
  updatePrevNextState_();
  return 1;
}

int PointsGui::onCmdPointAdd(PIObject*, void*)
{
  if (container_ == nullptr)
    return 1;
  korvCore::Vec3 point;
  editor_->getPoint(point);
  // index_ stays, so the inserted point becomes the current one and the former current point moves
  // to index_ + 1.
  container_->insertPointAtIndex(index_, point);
  updatePrevNextState_();
  return 1;
}

int PointsGui::onCmdPointDelete(PIObject*, void*)
{
  if (container_ == nullptr)
    return 1;
  container_->deletePointAtIndex(index_);
  updatePrevNextState_();
  return 1;
}

int PointsGui::onCmdPointPrev(PIObject*, void*)
{
  if (index_ > 0)
    --index_;
  fillCurrentPoint_();
  updatePrevNextState_();
  return 1;
}

int PointsGui::onCmdPointNext(PIObject*, void*)
{
  // Stops at the count itself, one past the last point, so that a new point can be entered there.
  if (container_ != nullptr && index_ < container_->getNumPoints())
    ++index_;
  fillCurrentPoint_();
  updatePrevNextState_();
  return 1;
}
}
