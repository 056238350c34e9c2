// GOG text of objects.

#include <ostream>

#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"

std::ostream& CPGOGObject::writePrefs(std::ostream& out) const
{
  return out;
}

void CPGOGText::writeTo(std::ostream&) const
{
}

void CPGOGCircle::writeTo(std::ostream&) const
{
}

void CPGOGArc::writeTo(std::ostream&) const
{
}

void CPGOGEllipsoid::writeTo(std::ostream&) const
{
}

void CPGOGCylinder::writeTo(std::ostream&) const
{
}

void LatLonAltBox::writeTo(std::ostream&) const
{
}

void InternalsLL::writeTo(std::ostream&) const
{
}

void CPGOGPoints::writeTo(std::ostream&) const
{
}

#include "gog/CPGOGFile.h"

void CPGOGFile::writeTo(std::ostream&) const
{
}
