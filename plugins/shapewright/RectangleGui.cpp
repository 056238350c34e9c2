/*
 * Shows a box as an anchor point plus an extent and turns these fields back into its first and
 * last corners. Two independent switches decide how the fields are read: the anchor menu says
 * whether the anchor edit holds the centre or the first corner, and cornerMode_ whether the extent
 * comes from the second point edit or from the width and height entries. The setters spread the
 * shape's corners over the fields and the getters recompute them from the fields in use. Fields
 * not in use can be out of date, so the handlers that change a switch also convert the values to
 * the new reading.
 */
#include "plugins/shapewright/RectangleGui.h"

#include <cmath>

#include "core/Calculations.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/Geodesy.h"
#include "plugins/shapewright/PointEditGui.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/StyleGui.h"
#include "utils/TextFormatter.h"
#include "utils/UnitConvenienceFunctions.h"

namespace OverlayEditor
{
namespace
{
constexpr int FILL_OPTIONS = 1025;  // FOX: fill horizontally and the matrix column
constexpr int MENU_OPTIONS = 20480;  // FOX: thick sunken frame
constexpr int CENTER_OPTION = 0;
constexpr int CORNER_OPTION = 1;
}

// The callback is kept as a reference, so the object passed in must outlive the panel.
RectangleGui::RectangleGui(Preferences* prefs, PIGUI::PICanvas* canvas, BaseShapeGui::ChangeCallback& callback)
  : prefs_(prefs), callback_(callback)
{
  auto change = [this]() { return makeCallbackFunctor(this, &RectangleGui::onCmdChange); };
  frame_ = new PIGUI::PIVerticalFrame(canvas, FILL_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* styles = new PIGUI::PIHorizontalMatrix(frame_, 4, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  lineStyle_ = new LineStyleGUI(styles, 0xFFFFFFFFu, 1, change());
  fillStyle_ = new FillStyleGUI(styles, 0xFFFFFFFFu, false, change());
  new PIGUI::PILabel(styles, "Draw:\tDraw or hide this shape", 0, 0, 0, 2, 2, 2, 2);
  drawCheck_ = new PIGUI::PICheckButton(styles, "\tDraw or hide this shape", change(), 0, 0, 0, 2, 2, 2, 2);
  new PIGUI::PILabel(frame_, "Anchor Point:\tStarting point of rectangle", 0, 0, 0, 2, 2, 2, 2);
  anchorMenu_ = new PIGUI::PIOptionMenu(frame_, makeCallbackFunctor(this, &RectangleGui::onCmdAnchor), MENU_OPTIONS,
                                        0, 0, 2, 2, 2, 2);
  // Plain labels: an option shows its whole text (a tab would be drawn as a glyph).
  anchorMenu_->appendOption("Center");
  // The append order has to match CENTER_OPTION (0) and CORNER_OPTION (1), because the menu's
  // value is compared with them.
  anchorMenu_->appendOption("Corner 1");
  anchorEdit_ = new PointEditGui(prefs_, frame_, change());
  offsetRadio_ = new PIGUI::PIRadioButton(frame_, "Width/Height\tSpecify the rectangle by its width/height",
                                          makeCallbackFunctor(this, &RectangleGui::onCmdCornerOffset), 0, 0, 0, 2, 2,
                                          2, 2);
  cornerRadio_ = new PIGUI::PIRadioButton(frame_, "Corner 2\tSpecify the rectangle by its corner point",
                                          makeCallbackFunctor(this, &RectangleGui::onCmdCornerCorner), 0, 0, 0, 2, 2,
                                          2, 2);
  switcher_ = new PIGUI::PISwitcher(frame_, FILL_OPTIONS, 0, 0, 0, 0, 0, 0);
  auto* sizes = new PIGUI::PIHorizontalMatrix(switcher_, 3, FILL_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 0);
  const std::string units = UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->rangeUnits());
  widthEntry_ = new ValueUnitEntry(sizes, units, "Width:         \tWidth of the rectangle", change());
  heightEntry_ = new ValueUnitEntry(sizes, units, "Height:\tHeight of the rectangle", change());
  // Being the switcher's second child makes this page 1, the number showMode_ uses for corner
  // mode; the size matrix above is page 0.
  auto* cornerPage = new PIGUI::PIVerticalFrame(switcher_, FILL_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 0);
  cornerEdit_ = new PointEditGui(prefs_, cornerPage, change());

  anchorMenu_->setValue(CENTER_OPTION);
  cornerRadio_->setCheck(true);
  offsetRadio_->setCheck(false);
  showMode_(true);
}

RectangleGui::~RectangleGui()
{
  delete fillStyle_;
  delete lineStyle_;
  delete cornerEdit_;
  delete heightEntry_;
  delete widthEntry_;
  delete anchorEdit_;
}

// The destructor leaves frame_ alone, so the widget frame has to be deleted here as well. Clearing
// the caller's pointer makes a second call do nothing.
void RectangleGui::destroy(RectangleGui** holder)
{
  if (holder == nullptr || *holder == nullptr)
    return;
  delete (*holder)->frame_;
  (*holder)->frame_ = nullptr;
  delete *holder;
  *holder = nullptr;
}

// ---------------------------------------------------------------------------
// Geodesic helpers

void RectangleGui::calcWidthHeight(const korvCore::Vec3& from, const korvCore::Vec3& to, double& width,
                                   double& height)
{
  double azimuth = 0.0;
  const double distance = korvCore::sodanoInverse(from.lat(), from.lon(), from.alt(), to.lat(), to.lon(), &azimuth);
  // The azimuth counts from north, so sine gives east and cosine north. A target to the west gives
  // a negative width and one to the south a negative height; the signs keep the direction of the
  // box.
  width = distance * std::sin(azimuth);
  height = distance * std::cos(azimuth);
}

// The azimuth is atan2(east, north): due east for north 0, the origin for no offset.
korvCore::Vec3 RectangleGui::calcCornerPoint(const korvCore::Vec3& origin, double east, double north)
{
  // Inverse of calcWidthHeight: 300 east and 400 north become a distance of 500 at about 36.9
  // degrees from north.
  const double distance = std::sqrt(east * east + north * north);
  if (distance == 0.0)
    return origin;
  return Utils::pointAtDistance(origin, distance, std::atan2(east, north));
}

// ---------------------------------------------------------------------------
// Values

void RectangleGui::setShape(Shape*) {}

void RectangleGui::setPointConverter(PointConverter* converter)
{
  anchorEdit_->setPointConverter(converter);
  cornerEdit_->setPointConverter(converter);
}

void RectangleGui::notifyPrefsUpdate()
{
  anchorEdit_->notifyPrefsUpdate();
  cornerEdit_->notifyPrefsUpdate();
  const std::string units = UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->rangeUnits());
  widthEntry_->setUnitsText(units);
  heightEntry_->setUnitsText(units);
}

double RectangleGui::getWidth() const
{
  // The entry is read in the range unit set at the time of the call: 2 gives 2000 under
  // kilometres.
  return UTILS::unitsConvertValue(prefs_->rangeUnits(), UTILS::UNITS_METERS, widthEntry_->getValue());
}

double RectangleGui::getHeight() const
{
  return UTILS::unitsConvertValue(prefs_->rangeUnits(), UTILS::UNITS_METERS, heightEntry_->getValue());
}

bool RectangleGui::isAnchorCenter() const { return anchorMenu_->getValueInt() == CENTER_OPTION; }

void RectangleGui::setAnchorCenter(bool center) { anchorMenu_->setValue(center ? CENTER_OPTION : CORNER_OPTION); }

bool RectangleGui::cornerMode() const { return cornerMode_; }

// Changes the mode and the visible page together but not the radio marks, which callers set
// themselves.
void RectangleGui::showMode_(bool corner)
{
  cornerMode_ = corner;
  switcher_->setCurrent(corner ? 1 : 0);
}

korvCore::Vec3 RectangleGui::anchorPoint_() const
{
  korvCore::Vec3 point;
  anchorEdit_->getPoint(point);
  return point;
}

korvCore::Vec3 RectangleGui::cornerPoint_() const
{
  korvCore::Vec3 point;
  cornerEdit_->getPoint(point);
  return point;
}

// Takes the anchor edit as the centre whatever the menu says, which onCmdAnchor relies on.
korvCore::Vec3 RectangleGui::calcFirstCorner_() const
{
  const korvCore::Vec3 middle = anchorPoint_();
  // Mirrors the second corner through the centre: centre latitude 10 and corner latitude 12 give
  // 8. Altitude is mirrored the same way.
  if (cornerMode_)
    return middle * 2.0 - cornerPoint_();
  return calcCornerPoint(middle, -getWidth() / 2.0, -getHeight() / 2.0);
}

// From a centre only half the extent leads to the last corner, from the first corner all of it.
korvCore::Vec3 RectangleGui::calcLastCorner_(bool centred) const
{
  const korvCore::Vec3 anchor = anchorPoint_();
  if (centred)
    return calcCornerPoint(anchor, getWidth() / 2.0, getHeight() / 2.0);
  return calcCornerPoint(anchor, getWidth(), getHeight());
}

korvCore::Vec3 RectangleGui::getFirstCorner() const
{
  return isAnchorCenter() ? calcFirstCorner_() : anchorPoint_();
}

korvCore::Vec3 RectangleGui::getLastCorner() const
{
  return cornerMode_ ? cornerPoint_() : calcLastCorner_(isAnchorCenter());
}

// In corner mode with a centre anchor the result depends on the second corner, so cornerEdit_ must
// already hold the right point.
void RectangleGui::setAnchor(const korvCore::Vec3& firstCorner)
{
  if (!isAnchorCenter())
  {
    anchorEdit_->setPoint(firstCorner);
    updateWidthHeight();
    return;
  }
  if (!cornerMode_)
  {
    // The size stays and the box moves: for a 200 by 100 m box the centre goes 100 m east and 50 m
    // north of the first corner.
    anchorEdit_->setPoint(calcCornerPoint(firstCorner, getWidth() / 2.0, getHeight() / 2.0));
    return;
  }
  anchorEdit_->setPoint((firstCorner + cornerPoint_()) * 0.5);
  updateWidthHeight();
}

void RectangleGui::setLastCorner(const korvCore::Vec3& firstCorner, const korvCore::Vec3& lastCorner)
{
  // Must come first, as setAnchor and updateWidthHeight both read this edit. With a corner anchor
  // firstCorner is not used, and the size is measured from the point already in the anchor edit.
  cornerEdit_->setPoint(lastCorner);
  if (!isAnchorCenter())
  {
    updateWidthHeight();
    return;
  }
  if (cornerMode_)
  {
    setAnchor(firstCorner);
    return;
  }
  // The centre is the midpoint of the corners, and the entries follow.
  cornerMode_ = true;
  // Both setAnchor and the getFirstCorner call inside updateWidthHeight branch on cornerMode_.
  // Left false, the centre would come from the old width and height instead of the two corners.
  // The flag is set directly, without showMode_, so the visible page does not change.
  setAnchor(firstCorner);
  cornerMode_ = false;
}

// Measures to the corner edit even when the width and height page is showing, so that edit must be
// current before the call.
void RectangleGui::updateWidthHeight()
{
  double width = 0.0;
  double height = 0.0;
  calcWidthHeight(getFirstCorner(), cornerPoint_(), width, height);
  const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
  widthEntry_->setValue(formatter.formatDistance(width));
  heightEntry_->setValue(formatter.formatDistance(height));
}

void RectangleGui::setDrawCheck(bool draw) { drawCheck_->setCheck(draw); }

bool RectangleGui::drawCheck() const { return drawCheck_->isChecked(); }

// ---------------------------------------------------------------------------
// Handlers

int RectangleGui::onCmdChange(PIObject*, void*)
{
  anchorEdit_->refresh();
  cornerEdit_->refresh();
  callback_();
  return 1;
}

int RectangleGui::onCmdAnchor(PIObject*, void*)
{
  if (isAnchorCenter())
  {
    cornerRadio_->setValue(std::string("Corner Point"));
    // The menu has already changed but the anchor edit still holds the first corner, so its
    // content is passed on as such and replaced by the centre.
    setAnchor(anchorPoint_());
  }
  else
  {
    cornerRadio_->setValue(std::string("Corner 2"));
    // The centre shown so far gives the first corner.
    anchorEdit_->setPoint(calcFirstCorner_());
  }
  callback_();
  return 1;
}

int RectangleGui::onCmdCornerOffset(PIObject*, void*)
{
  // A call for a radio that is not checked must not switch the page.
  if (!offsetRadio_->isChecked())
    return 1;
  // Has to run before showMode_(false): while cornerMode_ is still true, a centred box's first
  // corner is mirrored from the second corner. Afterwards it would be derived from the very
  // entries being filled.
  updateWidthHeight();
  cornerRadio_->setCheck(false);
  showMode_(false);
  return 1;
}

int RectangleGui::onCmdCornerCorner(PIObject*, void*)
{
  if (!cornerRadio_->isChecked())
    return 1;
  // Carries the size over to the corner edit, since in corner mode getLastCorner reads that edit
  // and a centred box's first corner is mirrored from it.
  cornerEdit_->setPoint(calcLastCorner_(isAnchorCenter()));
  offsetRadio_->setCheck(false);
  showMode_(true);
  return 1;
}
}
