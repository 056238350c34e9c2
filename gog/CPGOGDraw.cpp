// OpenGL drawing of objects.

#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"

void CPGOGText::draw(const CPGOGFile*, bool) const
{
}

void CPGOGCircle::draw(const CPGOGFile*, bool) const
{
}

void CPGOGArc::draw(const CPGOGFile*, bool) const
{
}

void CPGOGEllipsoid::draw(const CPGOGFile*, bool) const
{
}

void CPGOGCylinder::draw(const CPGOGFile*, bool) const
{
}

void LatLonAltBox::draw(const CPGOGFile*, bool) const
{
}

void LatLonAltBox::drawInternal(bool, GOGVertexTransform&) const
{
}

void InternalsLL::draw(bool, bool, GOGVertexTransform&) const
{
}

void CPGOGPoints::draw(const CPGOGFile*, bool) const
{
}

#include "gog/CPGOGFile.h"

void CPGOGFile::drawGOG(bool, bool, bool)
{
}
