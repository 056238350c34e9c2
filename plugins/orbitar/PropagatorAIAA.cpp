/*
 * Runs the SGP4 model on the stored element lines and delivers its result as a geodetic state. A
 * call to propagate builds a fresh record with initialise, then propagateRecord gets a TEME state
 * in kilometres, turns it with temeToEcef into Earth-fixed metres and passes it to toGeodetic_.
 * Callers that need many times for one satellite can initialise once and call propagateRecord
 * repeatedly. Model failures go through reportError_ and come back as the record's error code.
 */
#include "plugins/orbitar/PropagatorAIAA.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

#include "core/GeoConstants.h"
#include "plugins/orbitar/SGP4.h"
#include "standin/notify/korvNotify.h"

namespace
{
  /// Size of the line buffers handed to the reader, which edits them
  constexpr size_t LINE_BUFFER = 130;

  void copyLine(const std::string& line, char (&buffer)[LINE_BUFFER])
  {
    // Zero filling and copying at most 129 characters keep the text terminated, and a short line
    // leaves zero bytes where the reader looks at fixed columns.
    std::memset(buffer, 0, LINE_BUFFER);
    std::memcpy(buffer, line.data(), std::min(line.size(), LINE_BUFFER - 1));
  }
}

PropagatorAIAA::PropagatorAIAA(const std::string& name, const std::string& line1, const std::string& line2)
  : Propagator(name, line1, line2),
    errorText_{ { 1, "Mean elements, ecc >= 1.0 or ecc < -0.001" },
                { 2, "Mean motion less than 0.0" },
                { 3, "Pert elements, ecc < 0.0  or  ecc > 1.0" },
                { 4, "Semi-latus rectum < 0.0" },
                { 5, "Epoch elements are sub-orbital" },
                { 6, "Satellite has decayed" },
                { AIAA::UNREADABLE_ELEMENTS, "Element lines could not be read" } }
{
}

PropagatorAIAA::~PropagatorAIAA() = default;

void PropagatorAIAA::reportError_(int code) const
{
  if (!korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
    return;
  korvNotify::NotifyHandler& out = korvNotify::notify(korvNotify::NOTIFY_ERROR);
  out << "Code [";
  const auto text = errorText_.find(code);
  if (text != errorText_.end())
    out << text->second;
  else
    out << code;
  out << "] occurred with " << name_ << " in AIAA::sgp4" << std::endl;
}

bool PropagatorAIAA::initialise(AIAA::elsetrec& satrec) const
{
  char longstr1[LINE_BUFFER];
  char longstr2[LINE_BUFFER];
  // The reader rewrites columns in place, so it gets copies and the stored lines keep their text.
  copyLine(line1_, longstr1);
  copyLine(line2_, longstr2);
  if (AIAA::twoline2rv(longstr1, longstr2, satrec))
    return true;
  reportError_(satrec.error);
  return false;
}

void PropagatorAIAA::temeToEcef(const double* r, const double* v, double jd, double* ecefPos, double* ecefVel)
{
  const double theta = AIAA::gstime(jd);
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  // A rotation by theta about the z axis with kilometres turned into metres. The position comes
  // first because the velocity lines subtract the Earth's rotation using it; the outputs must not
  // overlap r or v, which are still read after the first write.
  ecefPos[0] = 1000.0 * (c * r[0] + s * r[1]);
  ecefPos[1] = 1000.0 * (-s * r[0] + c * r[1]);
  ecefPos[2] = 1000.0 * r[2];
  ecefVel[0] = 1000.0 * (c * v[0] + s * v[1]) + korvCore::EARTH_ROTATION_RATE * ecefPos[1];
  ecefVel[1] = 1000.0 * (-s * v[0] + c * v[1]) - korvCore::EARTH_ROTATION_RATE * ecefPos[0];
  ecefVel[2] = 1000.0 * v[2];
}

int PropagatorAIAA::propagateRecord(AIAA::elsetrec& satrec, double time, double* lla, double* orientation,
  double* velocity, double* teme) const
{
  double r[3];
  double v[3];
  // The model counts minutes, so 90 s goes in as 1.5; satrec is not const because the model stores
  // its time, error and integrator state there.
  if (!AIAA::sgp4(AIAA::wgs84, satrec, time / 60.0, r, v))
  {
    reportError_(satrec.error);
    return satrec.error;
  }
  if (teme)
  {
    std::memcpy(teme, r, sizeof r);
    std::memcpy(teme + 3, v, sizeof v);
  }
  double ecefPos[3];
  double ecefVel[3];
  temeToEcef(r, v, satrec.jdsatepoch + time / 86400.0, ecefPos, ecefVel);
  toGeodetic_(ecefPos, ecefVel, lla, orientation, velocity);
  return 0;
}

int PropagatorAIAA::propagate(double time, double* lla, double* orientation, double* velocity) const
{
  AIAA::elsetrec satrec;
  if (!initialise(satrec))
    return satrec.error;
  return propagateRecord(satrec, time, lla, orientation, velocity);
}

double PropagatorAIAA::epochGmst() const
{
  AIAA::elsetrec satrec;
  initialise(satrec);
  // In mode 'i' the record's gsto holds the same angle, up to the rounding of the day offset used
  // in sgp4init.
  return AIAA::gstime(satrec.jdsatepoch);
}
