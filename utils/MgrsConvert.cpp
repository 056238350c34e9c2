/*
 * Converts between radians and MGRS texts, and splits, joins and checks such texts. Both
 * conversions pass through UTM/UPS zone, hemisphere and x/y values, and turn GeographicLib's
 * exceptions into a return code with a message. Splitting looks only at the layout of the
 * characters, while the validity checks end in a real conversion. The class keeps no state, so
 * calls can come in any order.
 */
#include "utils/MgrsConvert.h"

#include <cmath>
#include <exception>

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>

namespace UTILS
{
namespace
{
// GeographicLib works in degrees: angles are multiplied by this on the way in and divided by it on
// the way out.
constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;

// Returns the failure code itself, so a caller can store the message and leave in one statement.
// On success nothing calls it, and *error keeps its earlier text.
int failWith(std::string* error, const std::string& message)
{
  if (error != nullptr)
    *error = message;
  return 1;
}

// Compares directly because std::isdigit is undefined for a negative char and the input may hold
// any byte.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}

int MgrsConvert::geodeticToMgrs(double latitude, double longitude, std::string& mgrs, std::string* error)
{
  mgrs.clear();
  // GeographicLib turns a position that is not a number into the text "INVALID".
  if (!std::isfinite(latitude) || !std::isfinite(longitude))
    return failWith(error, "Latitude and longitude must be finite numbers.");
  try
  {
    int zone = 0;
    bool northp = false;
    double x = 0, y = 0, gamma = 0, k = 0;
    GeographicLib::UTMUPS::Forward(latitude * kDegreesPerRadian, longitude * kDegreesPerRadian, zone, northp, x, y,
                                   gamma, k, GeographicLib::UTMUPS::STANDARD, false);
    // Precision 5 means five digits each for easting and northing. The call may throw, which the
    // handler below turns into a failure with an empty text.
    GeographicLib::MGRS::Forward(zone, northp, x, y, 5, mgrs);
    return 0;
  }
  catch (const std::exception& e)
  {
    mgrs.clear();
    return failWith(error, e.what());
  }
}

int MgrsConvert::mgrsToGeodetic(const std::string& mgrs, double& latitude, double& longitude, std::string* error)
{
  try
  {
    int zone = 0, precision = 0;
    bool northp = false;
    double x = 0, y = 0;
    // The final false asks for the corner of the square instead of its centre. precision is filled
    // in by the call but not needed afterwards.
    GeographicLib::MGRS::Reverse(mgrs, zone, northp, x, y, precision, false);
    // GeographicLib reads a text starting "INV" as the invalid zone without an error.
    if (zone == GeographicLib::UTMUPS::INVALID)
    {
      latitude = longitude = 0.0;
      return failWith(error, "MGRS string is invalid, it names no position.");
    }
    double lat = 0, lon = 0, gamma = 0, k = 0;
    GeographicLib::UTMUPS::Reverse(zone, northp, x, y, lat, lon, gamma, k, true);
    latitude = lat / kDegreesPerRadian;
    longitude = lon / kDegreesPerRadian;
    return 0;
  }
  catch (const std::exception& e)
  {
    latitude = longitude = 0.0;
    return failWith(error, e.what());
  }
}

int MgrsConvert::divideMgrs(const std::string& mgrs, std::string& zoneAndSquare, std::string& easting,
                            std::string& northing, std::string* error)
{
  // The outputs are emptied before mgrs is read, so mgrs must not be the same string as one of
  // them. Every failure below leaves all three empty.
  zoneAndSquare.clear();
  easting.clear();
  northing.clear();
  std::size_t letter = 0;
  while (letter < mgrs.size() && isDigit(mgrs[letter]))
    ++letter;
  // letter is the count of leading digits. A text of digits only, an empty text and one with three
  // or more leading digits fail here.
  if (letter == mgrs.size() || letter >= 3)
    return failWith(error, "MGRS string is invalid, expected non-numeric character in the first 3 positions.");
  std::size_t digits = letter;
  while (digits < mgrs.size() && !isDigit(mgrs[digits]))
    ++digits;
  // For "32VNM1234567890" letter is 2 and digits is 5, so digitCount is 10 and each half gets 5
  // characters.
  const std::size_t digitCount = mgrs.size() - digits;
  if (digitCount % 2 != 0)
    return failWith(error, "MGRS string is invalid, easting and northing are not the same length.");
  if (digits < 3 || digits > 5)
    return failWith(error, "MGRS string is invalid, incorrect number of characters in GZD.");
  zoneAndSquare = mgrs.substr(0, digits);
  easting = mgrs.substr(digits, digitCount / 2);
  northing = mgrs.substr(digits + digitCount / 2);
  return 0;
}

std::string MgrsConvert::combineMgrs(const std::string& zoneAndSquare, const std::string& eastingNorthing)
{
  return zoneAndSquare + eastingNorthing;
}

std::string MgrsConvert::combineMgrs(const std::string& zoneAndSquare, const std::string& easting,
                                     const std::string& northing)
{
  return combineMgrs(zoneAndSquare, easting + northing);
}

bool MgrsConvert::isValidMgrs(const std::string& mgrs, std::string* error)
{
  double latitude = 0, longitude = 0;
  return mgrsToGeodetic(mgrs, latitude, longitude, error) == 0;
}

bool MgrsConvert::isValidMgrs(const std::string& zoneAndSquare, const std::string& eastingNorthing,
                              std::string* error)
{
  // Checked before joining, because the joined text no longer shows where the digits were meant to
  // start.
  if (eastingNorthing.size() % 2 != 0)
  {
    failWith(error, "Easting/Northing length must be even");
    return false;
  }
  return isValidMgrs(combineMgrs(zoneAndSquare, eastingNorthing), error);
}

bool MgrsConvert::isValidMgrs(const std::string& zoneAndSquare, const std::string& easting,
                              const std::string& northing, std::string* error)
{
  // Equal lengths must be tested here: "123" and "4" add up to an even 4 and would pass the check
  // in the next overload.
  if (easting.size() != northing.size())
  {
    failWith(error, "Easting and Northing lengths do not match");
    return false;
  }
  return isValidMgrs(zoneAndSquare, easting + northing, error);
}
}
