/*
 * Keeps up to three host graphics for one position: a circle, a text and a vertical line, each
 * remembered by its host id, with NONE meaning not drawn. Setters store their value and call
 * show(), most of them only while a circle exists, and show() brings the graphics in line with the
 * stored state. The circle's size is worked out from the eye position at that moment, and canGrab
 * uses the same radius, so the grab area follows the view.
 */
#include "pluginutils/PUDrawPoint.h"

#include <cmath>

#include "core/Calculations.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/display/PIKorvidGraphics.h"
#include "framework/display/PIKorvidLandmarks.h"
#include "framework/display/PIKorvidViews.h"

namespace PluginUtils
{
const char* const DEFAULT_FONT = "arialbd.ttf 14";

namespace
{
constexpr int NONE = PIKorvid::PI_NO_GRAPHIC;
constexpr unsigned int SOLID = 0xFFFF;

bool inDisplayHost() { return PIKorvid::runningInKORVID() || PIKorvid::runningInKORVID10(); }
}

PUDrawPoint::PUDrawPoint(const korvCore::Vec3& position)
  : fontName_(DEFAULT_FONT), circleId_(NONE), textId_(NONE), altimeterId_(NONE)
{
  // With the ids still NONE, setPosition only stores the position, and the point is drawn once, by
  // show().
  setPosition(position);
  show();
}

PUDrawPoint::PUDrawPoint(double lat, double lon, double alt) : PUDrawPoint(korvCore::Vec3(lat, lon, alt)) {}

// The ids start as NONE instead of being copied: a host graphic belongs to the point that drew it,
// and with shared ids the destructor of one copy would remove the graphics of the other.
PUDrawPoint::PUDrawPoint(const PUDrawPoint& other)
  : description_(other.description_),
    fontName_(other.fontName_),
    highlightColor_(other.highlightColor_),
    color_(other.color_),
    circleId_(NONE),
    textId_(NONE),
    altimeterId_(NONE),
    drawAltimeter_(other.drawAltimeter_),
    altimeterColor_(other.altimeterColor_),
    useOverrideColor_(other.useOverrideColor_),
    overrideColor_(other.overrideColor_),
    highlighted_(other.highlighted_),
    useDepthBuffer_(other.useDepthBuffer_),
    position_(other.position_),
    textAbove_(other.textAbove_)
{
}

PUDrawPoint::~PUDrawPoint() { hide(); }

double PUDrawPoint::getHandleRadius_(const korvCore::Vec3& centre) const
{
  double lat = 0.0;
  double lon = 0.0;
  double alt = 0.0;
  if (!inDisplayHost() || PIKorvid::getEyePosition(&lat, &lon, &alt) != 0)
    return -1.0;
  const double slant = korvCore::calculateSlant(centre, korvCore::Vec3(lat, lon, alt), korvCore::WGS_84, nullptr);
  // A slant range of 3000 m gives a radius of 30 m, or 40 m while highlighted.
  return slant / (highlighted_ ? 75.0 : 100.0);
}

int PUDrawPoint::drawHandleInKorvid_(const korvCore::Vec3& centre, unsigned int color, double lineWidth) const
{
  if (!inDisplayHost())
    return NONE;
  // No handle while its size is unknown (no eye position) or none (the eye on the
  // point): the host would refuse a circle of no size.
  const double radius = getHandleRadius_(centre);
  // This also turns away the -1 of an unknown eye position and a NaN, which fails the comparison.
  if (!(radius > 0.0 && std::isfinite(radius)))
    return NONE;
  return PIKorvid::createCircle(centre.lat(), centre.lon(), centre.alt(), radius, color, lineWidth, 0.0, -1.0,
                                !useDepthBuffer_);
}

void PUDrawPoint::show()
{
  const unsigned int color = highlighted_ ? highlightColor_ : color_;
  const double width = highlighted_ ? 4.0 : 2.0;

  // The old circle has to go before its id is overwritten; afterwards nothing could remove it.
  if (circleId_ != NONE)
    PIKorvid::removeAnimatedLine(circleId_);
  circleId_ = drawHandleInKorvid_(position_, color, width);

  if (!description_.empty())
  {
    PIKorvid::PIKorv3dLandmark landmark;
    landmark.position = PIData::PIPoint{position_.lat(), position_.lon(), position_.alt()};
    landmark.orientation = PIData::PIPoint{0.0, 0.0, 0.0};
    landmark.iconName.clear();
    landmark.scaleVolume = PIData::PIPoint{0.0, 0.0, 0.0};
    landmark.beginTime = -1.0;
    landmark.endTime = -1.0;
    landmark.labelString = description_;
    landmark.textSettings.fontName = fontName_;
    landmark.textSettings.color = color;
    landmark.textSettings.xOffset = 0.0;
    landmark.textSettings.yOffset = textAbove_ ? 30.0 : -20.0;
    landmark.textSettings.scale = 1.0;
    // An existing text is updated in place and keeps its id, unlike the circle and the altimeter
    // line, which are removed and drawn anew.
    if (textId_ == NONE)
      textId_ = PIKorvid::createKorv3dLandmark(&landmark);
    else
      PIKorvid::updateKorv3dLandmark(textId_, &landmark);
    // Here the override colour goes to the text landmark alone; the circle keeps the normal or
    // highlight colour.
    if (textId_ != NONE)
      PIKorvid::setKorv3dLandmarkColor(textId_, useOverrideColor_, overrideColor_);
  }
  else if (textId_ != NONE)
  {
    PIKorvid::removeKorv3dLandmark(textId_);
    textId_ = NONE;
  }

  // The line is removed whatever the flag says, so switching the altimeter off and redrawing makes
  // it disappear.
  if (altimeterId_ != NONE)
  {
    PIKorvid::removeAnimatedLine(altimeterId_);
    altimeterId_ = NONE;
  }
  if (drawAltimeter_)
  {
    // Both ends share latitude and longitude; the lower end is at altitude 0.
    altimeterId_ = PIKorvid::createAnimatedLine(position_.lat(), position_.lon(), position_.alt(), position_.lat(),
                                                position_.lon(), 0.0, SOLID, SOLID, altimeterColor_, altimeterColor_,
                                                3.0, 50, 0.0, 0.0, -1.0, false);
  }
}

void PUDrawPoint::hide()
{
  if (circleId_ != NONE)
    PIKorvid::removeAnimatedLine(circleId_);
  if (altimeterId_ != NONE)
    PIKorvid::removeAnimatedLine(altimeterId_);
  if (textId_ != NONE)
    PIKorvid::removeKorv3dLandmark(textId_);
  // Resetting the ids makes a second hide() harmless, such as the destructor's after an explicit
  // one.
  circleId_ = NONE;
  altimeterId_ = NONE;
  textId_ = NONE;
}

void PUDrawPoint::setShown(bool shown)
{
  if (shown)
    show();
  else
    hide();
}

// Only the circle counts, so this is false when show() could not draw one, even if it drew a text
// or an altimeter line.
bool PUDrawPoint::isShown() const { return circleId_ != NONE; }

void PUDrawPoint::setHighlighted(bool highlighted)
{
  highlighted_ = highlighted;
  show();
}

namespace
{
// Stores a value; true when it changed.
template <class T>
bool store(T& field, const T& value)
{
  if (field == value)
    return false;
  field = value;
  return true;
}
}

void PUDrawPoint::setColor(unsigned int color)
{
  if (store(color_, color) && isShown())
    show();
}

void PUDrawPoint::setOverrideColor(bool use, unsigned int color)
{
  // Both are stored, whichever changed.
  const bool useChanged = store(useOverrideColor_, use);
  // Stored in a statement of its own: with both calls joined by ||, a changed flag would skip
  // storing the colour.
  const bool colorChanged = store(overrideColor_, color);
  const bool changed = useChanged || colorChanged;
  if (changed && isShown())
    show();
}

void PUDrawPoint::setDrawAltimeter(bool draw)
{
  if (store(drawAltimeter_, draw) && isShown())
    show();
}

void PUDrawPoint::setAltimeterColor(unsigned int color)
{
  if (store(altimeterColor_, color) && isShown())
    show();
}

void PUDrawPoint::setDrawTextAbove(bool above)
{
  if (store(textAbove_, above) && isShown())
    show();
}

void PUDrawPoint::setFontName(const std::string& font)
{
  if (store(fontName_, font) && isShown())
    show();
}

void PUDrawPoint::setDescription(const std::string& description)
{
  description_ = description;
  if (isShown())
    show();
}

void PUDrawPoint::setPosition(const korvCore::Vec3& position)
{
  position_ = position;
  if (isShown())
    show();
}

bool PUDrawPoint::canGrab(const korvCore::Vec3& mouse) const
{
  // At a slant range of 3000 m the mouse grabs within 60 m, or 80 m while highlighted. An unknown
  // eye position gives a limit of -2, which no distance meets.
  const double radius = getHandleRadius_(position_);
  return korvCore::calculateGroundDist(position_, mouse, korvCore::WGS_84, nullptr) <= 2.0 * radius;
}
}
