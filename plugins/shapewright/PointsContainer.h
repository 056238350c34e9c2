#ifndef KORV_PLUGINS_SHAPEWRIGHT_POINTSCONTAINER_H
#define KORV_PLUGINS_SHAPEWRIGHT_POINTSCONTAINER_H

// The vertex list of a multi-point shape as the points list panel edits it. Points
// are geodetic (latitude and longitude in radians, altitude in metres). An index
// equal to the number of points stands for a new point after the last one.

#include "core/Vec3.h"

namespace OverlayEditor
{
class PointsContainer
{
public:
  virtual ~PointsContainer() = default;
  virtual unsigned long getNumPoints() const = 0;
  virtual korvCore::Vec3 pointAtIndex(unsigned long index) const = 0;
  virtual void setPointAtIndex(unsigned long index, const korvCore::Vec3& point) = 0;
  virtual void insertPointAtIndex(unsigned long index, const korvCore::Vec3& point) = 0;
  virtual void deletePointAtIndex(unsigned long index) = 0;
};
}

#endif
