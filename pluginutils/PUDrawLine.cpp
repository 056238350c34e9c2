/*
 * Draws a polyline over the inherited point list, one host line for each pair of neighbouring
 * points, and keeps the host ids so the lines can be removed again. Showing, hiding and changes of
 * colour or width end in addConnectors_, which drops the old lines and builds new ones. The base
 * class has to update the points and the shown flag first, because the rebuild reads both.
 */
#include "pluginutils/PUDrawLine.h"

#include "core/Calculations.h"
#include "core/CoordinateConverter.h"
#include "framework/display/PIKorvidGraphics.h"

namespace PluginUtils
{
namespace
{
constexpr int NONE = PIKorvid::PI_NO_GRAPHIC;
constexpr unsigned int SOLID = 0xFFFF;
}

PUDrawLine::PUDrawLine() = default;

PUDrawLine::PUDrawLine(const PUDrawLine& other)
  : PUDrawPoints(other), color_(other.color_), lineWidth_(other.lineWidth_), useDepthBuffer_(other.useDepthBuffer_)
{
  // The base constructor has already drawn the copied points, so this adds only the connectors;
  // the handles are hidden afterwards.
  if (shown_)
    show();
  setPointsVisible(false);
}

PUDrawLine::~PUDrawLine() { PUDrawLine::clear(); }

void PUDrawLine::show()
{
  PUDrawPoints::show();
  shown_ = true;
  addConnectors_();
}

void PUDrawLine::hide()
{
  PUDrawPoints::hide();
  shown_ = false;
  // With the flag now false, this only removes the connectors.
  addConnectors_();
}

void PUDrawLine::clear()
{
  PUDrawPoints::clear();
  removeConnectors_();
}

void PUDrawLine::setColor(unsigned int color)
{
  color_ = color;
  addConnectors_();
}

void PUDrawLine::setLineWidth(double width)
{
  lineWidth_ = width;
  addConnectors_();
}

void PUDrawLine::setPointsVisible(bool visible)
{
  for (PUDrawPoint* point : points_)
    point->setShown(visible);
}

void PUDrawLine::removeConnectors_()
{
  for (const int id : connectors_)
  {
    if (id != NONE)
      PIKorvid::removeAnimatedLine(id);
  }
  connectors_.clear();
}

void PUDrawLine::addConnectors_()
{
  removeConnectors_();
  if (!shown_ || points_.size() < 2)
    return;
  for (std::size_t k = 1; k < points_.size(); ++k)
  {
    const PUDrawPoint& from = *points_[k - 1];
    const PUDrawPoint& to = *points_[k];
    // The end point decides a segment's colour: with points A, B, C, an override on B colours A-B,
    // not B-C.
    const unsigned int color = to.getUsingOverrideColor() ? to.getOverrideColor() : color_;
    const int id = PIKorvid::createAnimatedLine(from.getLatitude(), from.getLongitude(), from.getAltitude(),
                                                to.getLatitude(), to.getLongitude(), to.getAltitude(), SOLID, SOLID,
                                                color, color, lineWidth_, 50, 0.0, 0.0, -1.0, !useDepthBuffer_);
    if (id == NONE)
    {
      // hide() clears the flag before it calls back here, so the nested call removes the
      // connectors drawn so far and returns.
      hide();
      return;
    }
    connectors_.push_back(id);
  }
}

double PUDrawLine::getBearing(const PUDrawPoint& from, const PUDrawPoint& to)
{
  korvCore::CoordinateConverter converter;
  converter.setReferenceOrigin(from.getPosition());
  double azimuth = 0.0;
  korvCore::calculateAbsAzEl(from.getPosition(), to.getPosition(), &azimuth, nullptr, nullptr, korvCore::WGS_84,
                             &converter);
  return azimuth;
}
}
