/*
 * Cuts fields out of fixed columns of a satellite's stored element lines and turns a propagated
 * Earth-fixed state into geodetic position, heading and pitch. The column readers ask acceptField
 * first and report a refusal before answering their marker value. No field is cached, so new lines
 * given to setTLE count from the next call. The geodetic conversion uses no member and serves
 * derived classes once they have a position and velocity.
 */
#include "plugins/orbitar/Propagator.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

#include "core/CoordinateConverter.h"
#include "core/NumberText.h"
#include "plugins/orbitar/CatalogueNumber.h"
#include "core/GeoConstants.h"
#include "core/Vec3.h"
#include "standin/notify/korvNotify.h"

namespace
{
  /// Answer of a refused integer field: the smallest int plus one
  constexpr int REFUSED_INT = -2147483647;
  /// Heading magnitudes below this (rad) after the wrap become 0
  constexpr double HEADING_ZERO = 1e-10;

  /// Two-digit year: below 57 in the 2000s, otherwise in the 1900s
  int expandYear(int yy)
  {
    // 57 becomes 1957 and 56 becomes 2056; a blank field reads 0 and so gives 2000.
    return yy < 57 ? 2000 + yy : 1900 + yy;
  }

  bool acceptField(size_t first, size_t last, const std::string& line)
  {
    // Testing first >= 1 keeps first - 1 from wrapping round as an unsigned value. The strict
    // comparisons refuse one-column fields and a field ending on the line's last character: 69
    // characters allow last up to 68.
    return first >= 1 && first < last && last < line.size();
  }

  void reportRefusal(const char* kind, size_t first, size_t last, const std::string& line)
  {
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
      korvNotify::notify(korvNotify::NOTIFY_ERROR) << "Unable to get " << kind << " [" << first << ", " << last
                                                   << "] from TLE line: " << line << std::endl;
  }
}

Propagator::Propagator(const std::string& name, const std::string& line1, const std::string& line2)
  : name_(name), line1_(line1), line2_(line2)
{
}

Propagator::~Propagator() = default;

void Propagator::setTLE(const std::string& name, const std::string& line1, const std::string& line2)
{
  name_ = name;
  line1_ = line1;
  line2_ = line2;
}

int Propagator::idNumber() const
{
  int number = 0;
  // The size test makes sure that the five characters from position 2 exist; a shorter line falls
  // through to getInt_, which reports it.
  if (line1_.size() > 7 && ParseTLE::decodeAlpha5(line1_.c_str() + 2, number))
    return number;
  return getInt_(3, 7, line1_);
}

int Propagator::launchYear() const
{
  return expandYear(getInt_(10, 11, line1_));
}

int Propagator::epochYear() const
{
  return expandYear(getInt_(19, 20, line1_));
}

double Propagator::epochDay() const
{
  return getDouble_(21, 32, line1_);
}

double Propagator::epochTime() const
{
  // Day 1.5 gives 43200 s, because day numbers start at 1.
  return 86400.0 * (epochDay() - 1.0);
}

double Propagator::estimatedError(double time) const
{
  return time / 86400.0;
}

double Propagator::getDouble_(size_t first, size_t last, const std::string& line) const
{
  if (!acceptField(first, last, line))
  {
    reportRefusal("double", first, last, line);
    return -std::numeric_limits<double>::infinity();
  }
  const std::string field = line.substr(first - 1, last - first + 1);
  return korvCore::cLocaleStrtod(field.c_str());
}

int Propagator::getInt_(size_t first, size_t last, const std::string& line) const
{
  if (!acceptField(first, last, line))
  {
    reportRefusal("int", first, last, line);
    return REFUSED_INT;
  }
  const std::string field = line.substr(first - 1, last - first + 1);
  return static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
}

void Propagator::toGeodetic_(const double* ecefPos, const double* ecefVel, double* lla, double* orientation,
  double* velocity) const
{
  if (!ecefPos || !ecefVel || !lla || !orientation || !velocity)
    return;
  const korvCore::Vec3 pos(ecefPos[0], ecefPos[1], ecefPos[2]);
  const korvCore::Vec3 vel(ecefVel[0], ecefVel[1], ecefVel[2]);
  korvCore::Vec3 geo;
  korvCore::CoordinateConverter::convertEcefToGeodeticPos(pos, geo);
  korvCore::Vec3 enu;
  korvCore::CoordinateConverter::convertEcefToGeodeticVel(geo, vel, enu, korvCore::LOCAL_LEVEL_FRAME_NED);

  double heading = std::atan2(enu[0], enu[1]);
  if (heading < 0.0 || heading >= korvCore::TWO_PI)
  {
    heading = std::fmod(heading, korvCore::TWO_PI);
    // A tiny negative angle plus 2 pi would round to 2 pi itself, outside the half-open range, so
    // it becomes 0; -pi/2 becomes 3 pi/2.
    if (std::fabs(heading) < HEADING_ZERO)
      heading = 0.0;
    else if (heading < 0.0)
      heading += korvCore::TWO_PI;
  }
  // atan2 keeps vertical motion defined: with no horizontal speed the pitch is plus or minus pi/2.
  const double pitch = std::atan2(enu[2], std::sqrt(enu[0] * enu[0] + enu[1] * enu[1]));

  for (int i = 0; i < 3; ++i)
  {
    lla[i] = geo[i];
    velocity[i] = enu[i];
  }
  orientation[0] = heading;
  orientation[1] = pitch;
  orientation[2] = 0.0;
}
