#ifndef KORV_UTILS_MGRSCONVERT_H
#define KORV_UTILS_MGRSCONVERT_H

// MGRS texts <-> geodetic positions through GeographicLib (UTMUPS, MGRS), and the
// split of a text into its zone-and-square part and its easting and northing
// digits. Latitudes and longitudes are radians. An MGRS text written here has
// five digits each of easting and northing (1 m); a text read names the
// south-west corner of its square, not the centre.
//
// Failing operations return 1 and, when `error` is not null, store the reason:
// GeographicLib's own message, or one of the format messages below. Nothing
// throws.

#include <string>

namespace UTILS
{
class MgrsConvert
{
public:
  // The MGRS text of the position (standard zone, no MGRS limits). 0 or 1.
  static int geodeticToMgrs(double latitude, double longitude, std::string& mgrs, std::string* error);
  // The south-west corner of the text's square (MGRS limits applied). On
  // failure latitude and longitude are set to 0. 0 or 1.
  static int mgrsToGeodetic(const std::string& mgrs, double& latitude, double& longitude, std::string* error);

  // Splits "32VNM1234567890" into "32VNM", "12345" and "67890" (a zone-and-square
  // part alone gives empty digits). Fails when no letter stands in the first three
  // characters, when the digits cannot be halved, or when the part before them is
  // not 3 to 5 characters long. 0 or 1.
  static int divideMgrs(const std::string& mgrs, std::string& zoneAndSquare, std::string& easting,
                        std::string& northing, std::string* error);

  static std::string combineMgrs(const std::string& zoneAndSquare, const std::string& eastingNorthing);
  static std::string combineMgrs(const std::string& zoneAndSquare, const std::string& easting,
                                 const std::string& northing);

  // True when mgrsToGeodetic reads the text.
  static bool isValidMgrs(const std::string& mgrs, std::string* error);
  static bool isValidMgrs(const std::string& zoneAndSquare, const std::string& eastingNorthing, std::string* error);
  static bool isValidMgrs(const std::string& zoneAndSquare, const std::string& easting, const std::string& northing,
                          std::string* error);

private:
  MgrsConvert() = delete;
};
}

#endif
