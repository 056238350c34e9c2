// Application queries: overhead mode (400), the cursor (401, 424), the selection
// (402), magnetic variance (403), altitudes and screen positions (424).

#include <cmath>

#include "core/MagneticVariance.h"
#include "core/Seconds.h"
#include "core/TimeStamp.h"
#include "framework/data/PIDataRecords.h"
#include "framework/display/PIDisplayServices.h"
#include "standin/host/data/Scenario.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
// The vertical datums the stand-in answers in. Its earth is the bare ellipsoid
// with no geoid model and no user offset, so a surface altitude is 0 in each.
bool knownDatum(int datum)
{
  return datum == PIData::PI_VERTDATUM_WGS84 || datum == PIData::PI_VERTDATUM_MSL ||
         datum == PIData::PI_VERTDATUM_USER;
}

// Angles are radians, so 0.785 (45 degrees) passes while a latitude of 45 given in degrees is
// refused. The poles themselves pass because the bound is inclusive. Longitude only has to be
// finite, so a value beyond a full turn is accepted as it stands.
bool usableLatLon(double lat, double lon)
{
  return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 1.5707963267948966;
}

// Writes a position through the three out-pointers; `alt` may be null.
void writePosition(CatchAllArgs& a, const GeoPosition& p)
{
  // writeAt takes its type from the value and casts the caller's untyped pointer to it, so the
  // slots must point at the same type as the fields of the position. It skips null pointers, so a
  // caller may leave out whichever coordinate it does not want.
  writeAt(a, 0, p.latitude);
  writeAt(a, 1, p.longitude);
  writeAt(a, 2, p.altitude);
}
}

// The handlers capture this, so the family has to live as long as the host may call them. Handlers
// that return a pointer answer the plug-in with it; in 400 this serves only as a non-null token.
// Those registered through serveCatchAll give the plug-in a null return and pass their results
// back through the record's ints, doubles and out-pointers.
void DisplayFamily::serveApplication_(Host& host)
{
  // 400: no record; a non-null answer means overhead mode.
  host.serve(PI_SERVICE_OVERHEAD_MODE, RecordKind::Bare,
             [this](ServiceRequest&) -> void* { return user_.overheadMode ? this : nullptr; }, kFamily);

  // 401: writes the latest cursor position, PI_INVALID_DOUBLE when there is none.
  host.serve(PI_SERVICE_CURSOR_LAT_LON, RecordKind::PointerAndPointer,
             [this](ServiceRequest& r) -> void* {
               auto& record = r.as<PI_DATA_POINTER_AND_POINTER>();
               const bool known = user_.cursorOnEarth;
               // The two coordinates are written independently, so a caller may pass null for
               // either. The return is null in both cases, which leaves PI_INVALID_DOUBLE as the
               // only sign that the cursor is off the earth.
               if (auto* lat = static_cast<double*>(record.pointer))
                 *lat = known ? user_.cursor.latitude : PIData::PI_INVALID_DOUBLE;
               if (auto* lon = static_cast<double*>(record.secondPointer))
                 *lon = known ? user_.cursor.longitude : PIData::PI_INVALID_DOUBLE;
               return nullptr;
             },
             kFamily);

  // 402: {&id, null} selects, {null, &answer} asks.
  host.serve(PI_SERVICE_SELECTION, RecordKind::PointerAndPointer,
             [this](ServiceRequest& r) -> void* {
               auto& record = r.as<PI_DATA_POINTER_AND_POINTER>();
               if (const auto* id = static_cast<const unsigned long*>(record.pointer))
               {
                 // Id 0 skips the existence check because it clears the selection. An unknown id
                 // is refused and the previous selection stays.
                 if (*id != 0 && !entityExists_(*id))
                   refuse_("setCurrentSelection", "unknown entity " + std::to_string(*id));
                 else
                   user_.selection = *id;
               }
               // This runs after the selecting half, so a record with both pointers set reads back
               // the new selection. The stored id is not cleared when its entity goes, hence the
               // check on each read: a vanished entity reads as 0.
               if (auto* answer = static_cast<unsigned long*>(record.secondPointer))
                 *answer = entityExists_(user_.selection) ? user_.selection : 0;
               return nullptr;
             },
             kFamily);

  // 403: doubles {lat, lon, alt, time}, or doubles {answer} with pointers {&id}.
  serveCatchAll(host, PI_SERVICE_MAGNETIC_VARIANCE, [this](CatchAllArgs& a) {
    const Scenario* s = scenario_();
    GeoPosition at;
    // The scenario's current time is the default for both request forms, and the entity form has
    // no way to give another.
    double time = s != nullptr ? s->now() : 0.0;
    if (a.hasPointers(1))
    {
      if (!entityPosition(idAt(a, 0), at))
        return refuse_("getMagneticVariance", "entity " + std::to_string(idAt(a, 0)) + " has no position now");
    }
    else if (a.hasDoubles(4))
    {
      // A time of exactly -1 means now and keeps the default set above. Other values are taken
      // literally as seconds from the start of the reference year, so -2 is two seconds before it.
      at = GeoPosition{a.doubleAt(0), a.doubleAt(1), a.doubleAt(2)};
      if (a.doubleAt(3) != -1.0)
        time = a.doubleAt(3);
      if (!usableLatLon(at.latitude, at.longitude) || !std::isfinite(at.altitude) || !std::isfinite(time))
        return refuse_("getMagneticVariance", "needs a finite position with latitude in [-pi/2, pi/2] and time");
    }
    else
      return refuse_("getMagneticVariance", "needs a position and time, or an entity");
    // The 1970 fallback serves only the position form: without a scenario entityPosition fails,
    // and the entity form has already been refused.
    const int year = s != nullptr ? s->referenceYear() : 1970;
    double variance = 0.0;
    korvCore::WorldMagneticModel model;
    if (model.calculateMagneticVariance(korvCore::Vec3(at.latitude, at.longitude, at.altitude),
                                        korvCore::TimeStamp(year, korvCore::Seconds(time)), variance) != 0)
      return refuse_("getMagneticVariance", "the magnetic model has no value there");
    // In the position form slot 0 came in as the latitude, so the answer overwrites it only after
    // the inputs are read and the model has succeeded.
    a.setDouble(0, variance);
  });

  serveCatchAll(host, PI_SERVICE_MOUSE_CURSOR, [this](CatchAllArgs& a) {
    switch (a.subOperation())
    {
    case PI_CURSOR_LLA:
      // ints {0, answer, datum}, pointers {lat, lon, alt}
      if (!knownDatum(a.intAt(2, -1)))
        return refuse_("getMouseCursorLLA", "vertical datum " + std::to_string(a.intAt(2, -1)) + " is unknown");
      // Int 1 is the status, 1 for failure and 0 for success. It is set to failure first so that
      // the plain returns below need not set it, and is cleared only once the position has been
      // written. A mouse off the earth is an ordinary outcome, so it is not reported as a refusal.
      a.setInt(1, 1);
      if (user_.pixels.enabled)
      {
        GeoPosition p;
        if (!user_.pixels.positionAt(user_.mouseX, user_.mouseY, p))
          return;
        writePosition(a, p);
        a.setInt(1, 0);
        break;
      }
      if (!user_.cursorOnEarth)
        return;
      writePosition(a, user_.cursor);
      a.setInt(1, 0);
      break;
    case PI_CURSOR_LLA_AT_XY:
    {
      // ints {1, answer, x, y, datum}, pointers {lat, lon, alt}: the current viewport.
      if (!a.hasInts(5) || !knownDatum(a.intAt(4)))
        return refuse_("getMouseCursorLLA", "needs a screen position and a known vertical datum");
      a.setInt(1, 1);
      if (user_.pixels.enabled)
      {
        GeoPosition p;
        if (!user_.pixels.positionAt(a.intAt(2), a.intAt(3), p))
          return;
        writePosition(a, p);
        a.setInt(1, 0);
        break;
      }
      // The pixel is resolved with the camera and size of the same viewport; mixing viewports
      // would shift the result. cameraCentre is used rather than the camera's own coordinates, so
      // a tethered camera is followed to where its entities are now.
      const std::string viewport = currentViewport();
      const Camera& camera = views_.camera(viewport);
      GeoPosition p;
      if (!screenToEarth(camera, cameraCentre(camera), viewportSize(viewport), a.intAt(2), a.intAt(3), p))
        return;
      writePosition(a, p);
      a.setInt(1, 0);
      break;
    }
    case PI_CURSOR_ALTITUDE_FOR_LL:
      // ints {2, datum}, doubles {answer, lat, lon}
      if (!a.hasDoubles(3) || !usableLatLon(a.doubleAt(1), a.doubleAt(2)) || !knownDatum(a.intAt(1, -1)))
        return refuse_("getAltitudeForLL", "needs a latitude in [-pi/2, pi/2], a finite longitude and a known datum");
      a.setDouble(0, 0.0);
      break;
    case PI_CURSOR_ENTITY:
      if (user_.pixels.enabled)
      {
        // The explicit unsigned long fixes the width written through the caller's untyped pointer,
        // whatever integer type the expression has.
        writeAt<unsigned long>(a, 0, user_.pixels.platformAt(user_.mouseX, user_.mouseY));
        break;
      }
      writeAt<unsigned long>(a, 0, entityExists_(user_.entityUnderCursor) ? user_.entityUnderCursor : 0);
      break;
    case PI_CURSOR_PLATFORM:
    {
      if (user_.pixels.enabled)
      {
        writeAt<unsigned long>(a, 0, user_.pixels.platformAt(user_.mouseX, user_.mouseY));
        break;
      }
      // The platform under the cursor, or the one the entity under it hangs on.
      const Scenario* s = scenario_();
      const Entity* e = s != nullptr ? s->entity(user_.entityUnderCursor) : nullptr;
      // Climbs from host to host, for example from a gate to its beam to the platform. It ends at
      // a platform or at null when a host is not found, which answers 0. The scenario pointer
      // needs no test here because an entity can only have come from it.
      while (e != nullptr && e->kind() != EntityKind::Platform)
        e = s->entity(e->hostId());
      writeAt<unsigned long>(a, 0, e != nullptr ? e->id() : 0);
      break;
    }
    case PI_CURSOR_GEODETIC_TO_SCREEN:
    {
      // ints {5, answer}, pointers {x, y}, doubles {lat, lon, alt}, strings {viewport}
      a.setInt(1, 1);
      const std::string viewport = a.stringAt(0);
      if (!a.hasDoubles(3) || !usableLatLon(a.doubleAt(0), a.doubleAt(1)) || !std::isfinite(a.doubleAt(2)))
        return refuse_("geodeticToScreenXY", "needs a finite position with latitude in [-pi/2, pi/2]");
      // The name has to be checked first because viewportSize answers the full screen size for an
      // unknown name, which would give plausible but meaningless pixels.
      if (!viewportExists(viewport))
        return refuse_("geodeticToScreenXY", "unknown viewport \"" + viewport + "\"");
      const Camera& camera = views_.camera(viewport);
      double x = 0.0, y = 0.0;
      if (!projectToScreen(camera, cameraCentre(camera), viewportSize(viewport),
                           GeoPosition{a.doubleAt(0), a.doubleAt(1), a.doubleAt(2)}, x, y))
        return;  // not on the screen
      writeAt(a, 0, x);
      writeAt(a, 1, y);
      a.setInt(1, 0);
      break;
    }
    default: refuse_("mouse cursor service", operationText(a));
    }
  });
}
}
