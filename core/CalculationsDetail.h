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

    /// Reports at severity 2: the text, then the reporting line, then end of line
    void reportError(const char* text, int line);

    /// Reports at severity 3: the text, then the reporting line, then end of line
    void reportWarning(const char* text, int line);
  }
}

#endif
