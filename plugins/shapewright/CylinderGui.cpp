/*
 * Shows a round shape's properties for editing and gives them back with lengths in metres and
 * angles in radians, whatever units the user prefers. The constructor creates only the value
 * fields the subtype needs; a field left out stays null, its getter returns 0 and its setter does
 * nothing. The controls report to onCmdChange, which rewrites the numbers in the fields and then
 * runs the change callback, so that the panel can be read back through the getters. A panel is
 * torn down through destroy, which takes the frame as well.
 */
#include "plugins/shapewright/CylinderGui.h"

#include "core/AngleString.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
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

// A std::string must not be built from a null pointer, hence the variant that never returns one.
std::string abbreviation(UTILS::UnitType_t units) { return UTILS::unitsGetTypeAbbrevStringNoNull(units); }
}

CylinderGui::CylinderGui(Preferences* prefs, CylinderShape::Subtype subtype, PIGUI::PICanvas* parent,
                         BaseShapeGui::ChangeCallback& callback)
  : prefs_(prefs), changeCallback_(callback)
{
  frame_ = new PIGUI::PIVerticalFrame(parent, FILL_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* styles = new PIGUI::PIHorizontalMatrix(frame_, 4, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  lineStyle_ = new LineStyleGUI(styles, 0xFFFFFFFFu, 1, makeCallbackFunctor(this, &CylinderGui::onCmdChange));
  fillStyle_ = new FillStyleGUI(styles, 0xFFFFFFFFu, false, makeCallbackFunctor(this, &CylinderGui::onCmdChange));
  new PIGUI::PILabel(styles, "Draw:\tDraw or hide this shape", 0, 0, 0, 2, 2, 2, 2);
  drawCheck_ = new PIGUI::PICheckButton(styles, "\tDraw or hide this shape",
                                        makeCallbackFunctor(this, &CylinderGui::onCmdChange), 0, 0, 0, 2, 2, 2, 2);
  centerEdit_ = new PointEditGui(prefs_, frame_, makeCallbackFunctor(this, &CylinderGui::onCmdChange));

  auto* values = new PIGUI::PIHorizontalMatrix(frame_, 3, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  // Each call makes a new functor, so no two entries share one; all lead to onCmdChange.
  auto entry = [&](UTILS::UnitType_t units, const char* label) {
    return new ValueUnitEntry(values, abbreviation(units), label, makeCallbackFunctor(this, &CylinderGui::onCmdChange));
  };
  // The subtype alone settles the fields: a WEDGE gets both radii, height and both angles, a CONE
  // one radius and height, an ARC both radii and the angles but no height.
  const bool twoRadii = subtype == CylinderShape::ELLIPSE || subtype == CylinderShape::ARC ||
                        subtype == CylinderShape::CYLINDER || subtype == CylinderShape::WEDGE ||
                        subtype == CylinderShape::ELLIPSOID;
  if (twoRadii)
  {
    xRadiusEntry_ = entry(prefs_->rangeUnits(), "X Radius:\tX radius for this shape");
    yRadiusEntry_ = entry(prefs_->rangeUnits(), "Y Radius:\tY radius for this shape");
  }
  else
  {
    xRadiusEntry_ = entry(prefs_->rangeUnits(), "Radius:\tRadius for this circle");
  }
  if (subtype == CylinderShape::CYLINDER || subtype == CylinderShape::WEDGE || subtype == CylinderShape::ELLIPSOID ||
      subtype == CylinderShape::CONE)
    heightEntry_ = entry(prefs_->altitudeUnits(), "Height:\tHeight for this shape in specified units");
  if (subtype == CylinderShape::ARC || subtype == CylinderShape::WEDGE)
  {
    startAngleEntry_ = entry(prefs_->angleUnits(), "Start Angle:\tStart angle for this shape in specified units");
    endAngleEntry_ = entry(prefs_->angleUnits(), "End Angle:\tEnd angle for this shape in specified units");
  }
}

// Deletes the helper objects but not frame_, which is left to destroy.
CylinderGui::~CylinderGui()
{
  delete endAngleEntry_;
  delete startAngleEntry_;
  delete heightEntry_;
  delete yRadiusEntry_;
  delete xRadiusEntry_;
  delete centerEdit_;
  delete fillStyle_;
  delete lineStyle_;
}

void CylinderGui::destroy(CylinderGui** holder)
{
  if (holder == nullptr || *holder == nullptr)
    return;
  // The frame goes first, while the panel its controls call back into still exists; the panel
  // follows and deletes its helpers. Clearing the holder makes a second call do nothing.
  delete (*holder)->frame_;
  (*holder)->frame_ = nullptr;
  delete *holder;
  *holder = nullptr;
}

// Nothing to keep: the panel holds no pointer to a shape and is filled through the setters.
void CylinderGui::setShape(Shape*) {}

void CylinderGui::setPointConverter(PointConverter* converter) { centerEdit_->setPointConverter(converter); }

// Changes the unit labels of the value fields, not their numbers. Those stay as written until a
// setter runs, while the getters already read them in the new units: a 5 entered in kilometres
// reads as 5 m once the range unit is metres.
void CylinderGui::notifyPrefsUpdate()
{
  centerEdit_->notifyPrefsUpdate();
  // The one value entry that every subtype has, so it needs no null test.
  xRadiusEntry_->setUnitsText(abbreviation(prefs_->rangeUnits()));
  if (yRadiusEntry_ != nullptr)
    yRadiusEntry_->setUnitsText(abbreviation(prefs_->rangeUnits()));
  if (heightEntry_ != nullptr)
    heightEntry_->setUnitsText(abbreviation(prefs_->altitudeUnits()));
  if (startAngleEntry_ != nullptr)
    startAngleEntry_->setUnitsText(abbreviation(prefs_->angleUnits()));
  if (endAngleEntry_ != nullptr)
    endAngleEntry_->setUnitsText(abbreviation(prefs_->angleUnits()));
}

int CylinderGui::onCmdChange(PIObject*, void*)
{
  centerEdit_->refresh();
  // Each value is read and written back, so the field shows it in the preferred format and the
  // callback below reads that same text; digits the format drops do not reach the shape.
  setXradius(xRadius());
  setYradius(yRadius());
  setStartEndAngles(startAngle(), endAngle());
  setHeight(height());
  changeCallback_();
  return 1;
}

double CylinderGui::xRadius() const
{
  return UTILS::unitsConvertValue(prefs_->rangeUnits(), UTILS::UNITS_METERS, xRadiusEntry_->getValue());
}

double CylinderGui::yRadius() const
{
  if (yRadiusEntry_ == nullptr)
    return 0.0;
  return UTILS::unitsConvertValue(prefs_->rangeUnits(), UTILS::UNITS_METERS, yRadiusEntry_->getValue());
}

double CylinderGui::height() const
{
  if (heightEntry_ == nullptr)
    return 0.0;
  return UTILS::unitsConvertValue(prefs_->altitudeUnits(), UTILS::UNITS_METERS, heightEntry_->getValue());
}

double CylinderGui::startAngle() const
{
  if (startAngleEntry_ == nullptr)
    return 0.0;
  return UTILS::unitsConvertValue(prefs_->angleUnits(), UTILS::UNITS_RADIANS, startAngleEntry_->getValue());
}

double CylinderGui::endAngle() const
{
  if (endAngleEntry_ == nullptr)
    return 0.0;
  return UTILS::unitsConvertValue(prefs_->angleUnits(), UTILS::UNITS_RADIANS, endAngleEntry_->getValue());
}

void CylinderGui::setXradius(double metres)
{
  xRadiusEntry_->setValue(UTILS::TspiUnitsFormatter(prefs_->unitsProvider()).formatDistance(metres));
}

void CylinderGui::setYradius(double metres)
{
  if (yRadiusEntry_ != nullptr)
    yRadiusEntry_->setValue(UTILS::TspiUnitsFormatter(prefs_->unitsProvider()).formatDistance(metres));
}

void CylinderGui::setHeight(double metres)
{
  if (heightEntry_ != nullptr)
    heightEntry_->setValue(UTILS::TspiUnitsFormatter(prefs_->unitsProvider()).formatAltitude(metres));
}

void CylinderGui::setStartEndAngles(double start, double end)
{
  const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
  // The angles are asked for unwrapped, so an end past a full turn is not folded back below the
  // start.
  if (startAngleEntry_ != nullptr)
    startAngleEntry_->setValue(formatter.formatAngle(start, UTILS::ANGLE_NO_WRAP, korvCore::DEG_SYM_NONE));
  if (endAngleEntry_ != nullptr)
    endAngleEntry_->setValue(formatter.formatAngle(end, UTILS::ANGLE_NO_WRAP, korvCore::DEG_SYM_NONE));
}

void CylinderGui::setCenterLla(const korvCore::Vec3& position) { centerEdit_->setPoint(position); }

korvCore::Vec3 CylinderGui::centerLla() const
{
  // Comes back as a default Vec3 if getPoint writes nothing.
  korvCore::Vec3 position;
  centerEdit_->getPoint(position);
  return position;
}

void CylinderGui::setDrawCheck(bool draw) { drawCheck_->setCheck(draw); }

bool CylinderGui::drawCheck() const { return drawCheck_->isChecked(); }

void CylinderGui::setLineStyle(int width, unsigned int color)
{
  // The cast keeps the 32 colour bits: 0xFFFFFFFF becomes -1, and values from 0x80000000 up turn
  // negative in the same way.
  lineStyle_->colorWell->updateValue(static_cast<int>(color));
  lineStyle_->widthSpinner->updateValue(width);
}

void CylinderGui::setFillStyle(bool filled, unsigned int color)
{
  fillStyle_->filledCheck->setCheck(filled);
  fillStyle_->colorWell->updateValue(static_cast<int>(color));
}
}
