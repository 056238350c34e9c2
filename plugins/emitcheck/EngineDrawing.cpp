// The validation engine in the host's view: emitter beams, labels, bearing lines
// and the camera.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/Calculations.h"
#include "core/String.h"
#include "core/Vec3.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/display/PIKorvidGraphics.h"
#include "framework/display/PIKorvidViews.h"
#include "plugins/emitcheck/Engine.h"

using namespace PLUGIN_UTILS;

namespace
{
constexpr double kMetresPerNauticalMile = 1852.0;
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kPi = 3.14159265358979323846;
// Lines longer than this are drawn in pieces, so that they follow the earth's curve instead of
// cutting through it.
constexpr double kSegmentLength = 10000.0;  // metres

unsigned int bandColour(BANDTYPE type)
{
  switch (type)
  {
  case I_BAND:
    return 0x0000FF2F;  // blue
  case J_BAND:
    return 0x00FF002F;  // green
  default:
    return 0xFFFFFF2F;  // white
  }
}

const char* bandLetter(BANDTYPE type)
{
  switch (type)
  {
  case I_BAND:
    return "I";
  case J_BAND:
    return "J";
  default:
    return "Unknown";
  }
}

// The signal is printed as a signed int, so 7 gives "-7". The longest result, a minus sign before
// an 11-character number, fits the buffer with room to spare.
std::string signalSuffix(std::uint32_t signal)
{
  char text[32];
  std::snprintf(text, sizeof(text), "-%d", static_cast<int>(signal));
  return text;
}

// "pods/a/x.csv" gives "x.csv", a path without a slash comes back whole, and one that ends in a
// slash gives an empty text.
std::string lastComponent(const std::string& path)
{
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The beam every emitter gets: a 10 degree body-axis beam of `length` metres.
unsigned long createEmitterBeam(unsigned long platform, const std::string& name, double length, double time)
{
  // Angles are in radians and the length in metres. The caller keeps the returned id to colour,
  // switch or remove the beam later; 0 means there is none.
  PIData::PIBeamHeader header;
  header.name = name;
  header.azimuthOffset = 0.0;
  header.elevationOffset = 0.0;
  header.horizontalBeamWidth = 0.17453292519943295;
  header.verticalBeamWidth = 0.17453292519943295;
  header.targetPlatform = 0;
  header.type = 10;
  header.missileOffset = false;
  header.originalId = 0;
  PIData::PIBeamPoint point;
  point.azimuth = 0.0;
  point.elevation = 0.0;
  point.length = length;
  point.time = time;
  return PIData::createBeam(platform, &header, &point, true);
}
}

// Replaces the beam of each valid emitter that has entries, then switches it on and off once per
// entry. Emitters skipped here keep the beam they had.
void Engine::DrawAllEmitterBeams(double beamLengthNm)
{
  for (const auto& emitter : emitters)
  {
    if (!emitter->valid || emitter->entries.empty())
      continue;
    // The old beam must go before its id is overwritten, since beamId is the one record kept of it
    // and ClearEmitterBeams could not find it afterwards.
    if (emitter->beamId != 0)
      PIData::removePlatformBeamOrGate(emitter->beamId, true);
    // The first entry's on time dates both the beam and its colour, so this relies on the entries
    // being in time order.
    const double firstOn = emitter->entries.front()->onTime;
    emitter->beamId = createEmitterBeam(emitter->platformId,
                                        emitter->unit + "_" + emitter->radarName + signalSuffix(emitter->signal),
                                        kMetresPerNauticalMile * beamLengthNm, firstOn);
    if (emitter->beamId == 0)
      continue;  // the host made no beam: nothing to colour or describe
    PIData::setColor(emitter->beamId, bandColour(emitter->bandType), firstOn);
    const double begin = PIData::clockGetBegin();
    entityStrings.sendGD(emitter->beamId, begin, -1.0, "PRI", emitter->pri);
    entityStrings.sendGD(emitter->beamId, begin, -1.0, "PW", emitter->pw);
    entityStrings.sendGD(emitter->beamId, begin, -1.0, "RF", emitter->rf);
    entityStrings.sendGD(emitter->beamId, begin, -1.0, "SCAN", emitter->scan);
    entityStrings.sendCD(emitter->beamId, begin, "Band", bandLetter(emitter->bandType));
    entityStrings.sendCD(emitter->beamId, begin, "Pod", lastComponent(emitter->bandFile));
    for (const auto& period : emitter->entries)
    {
      PIData::setStatus(emitter->beamId, PIData::PI_STATUS_ON, period->onTime);
      PIData::setStatus(emitter->beamId, PIData::PI_STATUS_OFF, period->offTime);
    }
  }
}

// Draws the periods of one radar on every valid emitter of the unit, ignoring letter case. The
// match is on the name of each period, not on the emitter's radarName, so an emitter may
// contribute only some of its periods. An emitter without a matching period keeps its present
// beam.
void Engine::DrawOneEmitterBeam(const std::string& unit, const std::string& radarName, unsigned int colour,
                                double beamLengthNm)
{
  const std::string wantedUnit = korvCore::upperCase(unit);
  const std::string wantedRadar = korvCore::upperCase(radarName);
  for (const auto& emitter : emitters)
  {
    if (!emitter->valid || korvCore::upperCase(emitter->unit) != wantedUnit)
      continue;
    bool first = true;
    for (const auto& period : emitter->entries)
    {
      if (korvCore::upperCase(period->name) != wantedRadar)
        continue;
      // The beam is made lazily, at the first matching period, so the old one is removed only when
      // there is something to put in its place. Later matches just add on and off times to the
      // same beam.
      if (first)
      {
        first = false;
        if (emitter->beamId != 0)
          PIData::removePlatformBeamOrGate(emitter->beamId, true);
        emitter->beamId = createEmitterBeam(emitter->platformId, unit + period->name + "-Beam",
                                            kMetresPerNauticalMile * beamLengthNm, period->onTime);
      }
      // Creation failed at the first match and is not tried again for this emitter, so its
      // remaining periods have nothing to switch.
      if (emitter->beamId == 0)
        break;
      PIData::setColor(emitter->beamId, colour, period->onTime);
      PIData::setStatus(emitter->beamId, PIData::PI_STATUS_ON, period->onTime);
      PIData::setStatus(emitter->beamId, PIData::PI_STATUS_OFF, period->offTime);
    }
  }
}

void Engine::ClearEmitterBeams()
{
  for (const auto& emitter : emitters)
  {
    if (!emitter->valid || emitter->beamId == 0)
      continue;
    PIData::removePlatformBeamOrGate(emitter->beamId, true);
    // Zero marks the emitter as having no beam, so a later draw or clear does not remove the same
    // id twice.
    emitter->beamId = 0;
  }
}

// Sends the labels of each valid emitter once; the labelled flag makes repeated calls cheap and
// keeps them from sending duplicates.
void Engine::UpdateEmitterLabels()
{
  for (const auto& emitter : emitters)
  {
    if (!emitter->valid || emitter->labelled)
      continue;
    for (const auto& period : emitter->entries)
    {
      // The signal is part of the tag, so two signals with the same radar name on one platform
      // keep separate On and Off labels.
      const std::string tag = period->name + signalSuffix(emitter->signal);
      entityStrings.sendGD(emitter->platformId, period->onTime, -1.0, tag, "On");
      entityStrings.sendGD(emitter->platformId, period->offTime, -1.0, tag, "Off");
    }
    emitter->labelled = true;
  }
}

// With the latest possible time point as deadline the other overload does not stop early, so its
// result can be dropped.
void Engine::UpdateRacketLabels() { UpdateRacketLabels(std::chrono::steady_clock::time_point::max()); }

// Sends racket labels until done (true) or until the deadline has passed (false). Progress is kept
// in labelsSent and labelled, so after false the caller calls again and the work goes on at the
// next unsent entry.
bool Engine::UpdateRacketLabels(std::chrono::steady_clock::time_point deadline)
{
  for (const auto& racket : rackets)
  {
    if (!racket->valid || racket->labelled)
      continue;
    for (; racket->labelsSent < racket->entries.size();)
    {
      const RacketEntry& entry = *racket->entries[racket->labelsSent++];
      char bearing[64];
      std::snprintf(bearing, sizeof(bearing), "%3.0lf", Bearing180to360(entry.assessedBearing));
      entityStrings.sendGD(racket->platformId, entry.time - 1.0, 2.0, "Assessment",
                           entry.assessedEmitter + " @ " + bearing);
      // The clock is read only after every 256th label of a racket, which keeps its cost low but
      // lets a call run somewhat past the deadline. If the 256th label was also the last, the next
      // call finds nothing left to send and just sets labelled.
      if ((racket->labelsSent & 255) == 0 && std::chrono::steady_clock::now() >= deadline)
        return false;
    }
    racket->labelled = true;
  }
  return true;
}

// Draws at most one line per racket, for the entry nearest to now within the window on either
// side, limits included. With now 100 and window 30, entries at 80 and 110 both qualify and 110
// wins; one at 140 is ignored. If the nearest entry has no bearing, no other takes its place.
void Engine::DrawAllBearings(double now, double window, double beamLengthNm)
{
  ClearDrawing();
  for (const auto& racket : rackets)
  {
    if (!racket->valid || racket->entries.empty())
      continue;
    PIData::PIPlatformPoint start;
    if (!GetPlatformPoint(now, racket->unit, &start))
      continue;
    const RacketEntry* nearest = nullptr;
    double smallest = 0.0;
    for (const auto& entry : racket->entries)
    {
      if (entry->time < now - window || entry->time > now + window)
        continue;
      const double distance = std::fabs(now - entry->time);
      // The strict comparison keeps the earlier one in the list when two entries are equally near.
      if (nearest == nullptr || distance < smallest)
      {
        nearest = entry.get();
        smallest = distance;
      }
    }
    // An entry without a bearing has no line to draw.
    if (nearest != nullptr && nearest->assessedBearing != NO_BEARING)
      DrawBearing(start, now, kMetresPerNauticalMile * beamLengthNm, nearest->assessedBearing);
  }
}

void Engine::DrawOneBearing(const std::string& unit, double entryTime, double bearing, const std::string& emitterUnit,
                            double now, double window)
{
  // Clearing comes before the checks, so a request that is turned down leaves no line of an
  // earlier selection on display.
  ClearDrawing();
  if (unit.empty() || entryTime < now - window || entryTime > now + window || bearing == NO_BEARING)
    return;
  PIData::PIPlatformPoint start;
  if (!GetPlatformPoint(now, unit, &start))
    return;
  double length = 10000.0;
  PIData::PIPlatformPoint other;
  if (GetPlatformPoint(now, emitterUnit, &other))
  {
    double centre[3];
    // The line runs a tenth past the emitter's distance, so that it visibly passes it: 20000 m
    // apart gives 22000 m. Without a position for the emitter the default length stands. The
    // centre is not needed here, but the call fills it in.
    length = 1.1 * getBoundingBox(start, other, centre);
  }
  DrawBearing(start, now, length, bearing);
}

// Takes the bearing in degrees and the length in metres, and finds the end point on the earth's
// surface at the start's altitude. Positions hold latitude in x and longitude in y, both in
// radians, and altitude in z.
void Engine::DrawBearing(const PIData::PIPlatformPoint& start, double time, double length, double bearing)
{
  const double azimuth = bearing * kDegreesToRadians;
  PIData::PIPlatformPoint end = start;
  korvCore::sodanoDirect(start.position.x, start.position.y, start.position.z, length, azimuth, &end.position.x,
                         &end.position.y);
  end.position.z = start.position.z;
  DrawEarthCurvedLine(start, end, time, length, azimuth);
}

// Zero for distance or azimuth means not given, and the value is then worked out from the end
// points. A bearing due north also arrives as azimuth 0; that does no harm, as its end point
// yields the same direction again.
void Engine::DrawEarthCurvedLine(const PIData::PIPlatformPoint& start, const PIData::PIPlatformPoint& end, double time,
                                 double distance, double azimuth)
{
  const PIData::PIPoint& a = start.position;
  const PIData::PIPoint& b = end.position;
  auto segment = [&](const PIData::PIPoint& from, const PIData::PIPoint& to) {
    // Each piece is shown for one second centred on the given time, so the caller has to draw
    // again as the clock moves on.
    const int id = PIKorvid::createAnimatedLine(from.x, from.y, from.z, to.x, to.y, to.z, 0xFF00, 0x00FF, 0xFF7300FF,
                                                0x0047FFFF, 1.0, 50, 0.0, time - 0.5, time + 0.5, true);
    // Only ids of lines really made are kept, because ClearDrawing removes whatever is in this
    // list.
    if (id != PIKorvid::PI_NO_GRAPHIC)
      animatedLines.push_back(id);
  };

  if (distance == 0.0)
    distance = korvCore::sodanoInverse(a.x, a.y, a.z, b.x, b.y);
  if (distance <= kSegmentLength)
  {
    segment(a, b);
    return;
  }
  if (azimuth == 0.0)
    korvCore::calculateAbsAzEl(korvCore::Vec3(a.x, a.y, a.z), korvCore::Vec3(b.x, b.y, b.z), &azimuth, nullptr,
                               nullptr, korvCore::WGS_84, nullptr);
  // The number of points between the ends, at least 1 here because shorter lines have returned.
  // 25000 m gives 2 points, at 10000 and 20000 m, and a last piece of 5000 m.
  const int n = static_cast<int>(distance / kSegmentLength);
  const double altitudeStep = (b.z - a.z) / (n + 1);
  // A line with a single point between is halved instead: 15000 m becomes two pieces of 7500 m,
  // not 10000 and 5000.
  const double step = n == 1 ? distance / 2.0 : kSegmentLength;
  PIData::PIPoint previous = a;
  for (int k = 1; k <= n; ++k)
  {
    PIData::PIPoint point;
    // Every point is reckoned from the start, not from the point before it, so rounding errors do
    // not add up along the line.
    korvCore::sodanoDirect(a.x, a.y, a.z, k * step, azimuth, &point.x, &point.y);
    point.z = a.z + k * altitudeStep;
    segment(previous, point);
    previous = point;
  }
  segment(previous, b);
}

// Returns the ground distance in metres and fills centre with the midpoint in latitude and
// longitude and the higher of the two altitudes.
double Engine::getBoundingBox(const PIData::PIPlatformPoint& first, const PIData::PIPlatformPoint& second,
                              double centre[3])
{
  const PIData::PIPoint& a = first.position;
  const PIData::PIPoint& b = second.position;
  centre[0] = a.x + (b.x - a.x) / 2.0;
  double lonB = b.y;
  // Across +-180 degrees the short way round: the centre lies on the date line side.
  if (lonB - a.y > kPi)
    lonB -= 2.0 * kPi;
  else if (a.y - lonB > kPi)
    lonB += 2.0 * kPi;
  double lon = a.y + (lonB - a.y) / 2.0;
  // Brings the midpoint back into the range above -180 up to 180 degrees. From 170 to -160
  // degrees, the second longitude was taken as 200, the middle is 185, and this turns it into
  // -175.
  if (lon > kPi)
    lon -= 2.0 * kPi;
  else if (lon <= -kPi)
    lon += 2.0 * kPi;
  centre[1] = lon;
  centre[2] = std::max(a.z, b.z);
  return korvCore::sodanoInverse(a.x, a.y, a.z, b.x, b.y);
}

// With both positions known, the camera is centred between them at a range equal to their
// distance, so the view scales with the separation. With only the unit's, it is centred there and
// range and angles stay as they were. messages must not be null, since a unit without a position
// is reported through it.
void Engine::SetView(const std::string& unit, double time, const std::string& emitterUnit,
                     std::vector<std::string>* messages)
{
  PIData::PIPlatformPoint start;
  if (!GetPlatformPoint(time, unit, &start))
  {
    messages->push_back("Error: View not changed because of invalid racket platform.");
    return;
  }
  PIData::PIPlatformPoint other;
  if (GetPlatformPoint(time, emitterUnit, &other))
  {
    double centre[3];
    const double distance = getBoundingBox(start, other, centre);
    PIKorvid::setCameraCenterPos(centre[0], centre[1], centre[2]);
    PIKorvid::setCameraRAE(distance, 0.0, 1.5707963267948966);
  }
  else
    PIKorvid::setCameraCenterPos(start.position.x, start.position.y, start.position.z);
}

void Engine::ClearDrawing()
{
  for (int id : animatedLines)
    PIKorvid::removeAnimatedLine(id);
  // The ids are dead once their lines are removed; keeping them would have the next clear remove
  // them again.
  animatedLines.clear();
}
