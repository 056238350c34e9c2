#include "gog/CPGOGPoints.h"

#include <algorithm>

CPGOGPoints::CPGOGPoints(int pointKind) : CPGOGObject(GOG::KIND_POINTS)
{
  switch (pointKind)
  {
    case GOG::KIND_LINE:
      kind = GOG::KIND_LINE;
      name = "lines";
      break;
    case GOG::KIND_LINESEGS:
      kind = GOG::KIND_LINESEGS;
      name = "linesegs";
      break;
    case GOG::KIND_POLYGON:
      kind = GOG::KIND_POLYGON;
      name = "polygon";
      break;
    default:
      name = "points";
      lineWidth = 2;
      break;
  }
}

CPGOGPoints::~CPGOGPoints() = default;

bool CPGOGPoints::operator==(const CPGOGObject& other) const
{
  return dynamic_cast<const CPGOGPoints*>(&other) != nullptr && CPGOGObject::operator==(other);
}

void CPGOGPoints::addPoint(double first, double second, double third, bool skipRepeated)
{
  if (skipRepeated && points.size() >= 3)
  {
    const double* last = &points[points.size() - 3];
    if (last[0] == first && last[1] == second && last[2] == third)
      return;
  }
  points.push_back(first);
  points.push_back(second);
  points.push_back(third);
  // The list may have moved; the finished points are still its first ones.
  if (pointArray != nullptr)
    pointArray = points.data();
}

void CPGOGPoints::reservePoints(std::size_t count)
{
  points.reserve(points.size() + 3 * count);
  if (pointArray != nullptr)
    pointArray = points.data();
}

void CPGOGPoints::finishProcessing(bool isRelative, double lat, double lon, double alt)
{
  CPGOGObject::finishProcessing(isRelative, lat, lon, alt);
  valueCount = static_cast<unsigned int>(points.size());
  pointCount = valueCount / 3;
  // The list is the flat array: no copy. Room it grew into and does not use goes back
  // (a list read from a file grows by doubling, up to twice its size).
  if (points.capacity() - points.size() > points.size() / 8)
    points.shrink_to_fit();
  pointArray = points.data();
  for (std::size_t i = 0; i < points.size(); ++i)
  {
    const double value = points[i];
    double& low = (i % 3 == 0) ? minFirst : (i % 3 == 1) ? minSecond : minThird;
    double& high = (i % 3 == 0) ? maxFirst : (i % 3 == 1) ? maxSecond : maxThird;
    low = std::min(low, value);
    high = std::max(high, value);
  }
}

const double* CPGOGPoints::getPoint_(unsigned long i) const
{
  if (!pointArray || i >= pointCount)
    return nullptr;
  return pointArray + 3 * i;
}
