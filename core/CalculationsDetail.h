#ifndef KORVCORE_CALCULATIONSDETAIL_H
#define KORVCORE_CALCULATIONSDETAIL_H

#include "core/Vec3.h"

/// Shared by the Calculations sources only; not part of the library's interface.
namespace korvCore
{
  class CoordinateConverter;

  namespace calcDetail
  {
    /**
     * The converter to measure from a geodetic position: the caller's when its origin is set
     * and is that very position; otherwise this thread's own converter, re-centred on the
     * position (an unchanged origin costs nothing). Never null.
     */
    const CoordinateConverter* initConverter(const CoordinateConverter* converter, const Vec3& lla);

    /**
     * Radius (rad, 10 degrees) of the region around the antipode of point 1, measured as Sodano's
     * arc on the auxiliary sphere (the arc exceeds pi minus this radius), where sodanoInverse
     * answers GeographicLib's geodesic instead of the closed form. Chosen from the measured map
     * in tests/data/sodano_antipode_error_map.txt.
     */
    constexpr double SODANO_ANTIPODE_RADIUS = 0.17453292519943295;

    /**
     * Sodano's closed-form inverse solution alone, everywhere (sodanoInverse without the
     * antipodal region). arc (optional) receives the arc (rad) between the two points on the
     * auxiliary sphere, 0 for identical points.
     */
    double sodanoInverseClosedForm(double lat1, double lon1, double alt, double lat2, double lon2,
      double* azFwd, double* azBack, double* arc);

    /// Reports at severity 2: the text, then the reporting line, then end of line
    void reportError(const char* text, int line);

    /// Reports at severity 3: the text, then the reporting line, then end of line
    void reportWarning(const char* text, int line);
  }
}

#endif
