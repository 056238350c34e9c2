#ifndef KORV_PLUGINS_SHAPEWRIGHT_GEODESY_H
#define KORV_PLUGINS_SHAPEWRIGHT_GEODESY_H

// Geodesics of the editor's handles. Positions are geodetic (latitude and longitude
// in radians, altitude in metres); bearings are true, clockwise from north, in
// radians.

#include "core/Vec3.h"

namespace OverlayEditor
{
namespace Utils
{
// The point at a distance and a bearing from an origin, at the origin's altitude,
// placed so that measuring it back (korvCore::sodanoInverse from the origin) gives
// the distance to 1e-12 of itself and the bearing to 1e-12 rad, as far as the
// positions' doubles allow (about 1e-9 m on the ground): Sodano's direct and inverse
// solutions differ by up to some 1e-7 of the distance, so a value typed in metres
// would otherwise read back changed.
korvCore::Vec3 pointAtDistance(const korvCore::Vec3& origin, double metres, double bearing);
}
}

#endif
