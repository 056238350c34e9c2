#ifndef KORVCORE_MGRS_H
#define KORVCORE_MGRS_H

#include <string>

namespace korvCore
{

/**
 * Reads Military Grid Reference System (MGRS) texts into WGS-84 geodetic
 * positions, through Universal Transverse Mercator (UTM) coordinates or, for
 * the polar letters A, B, Y and Z, Universal Polar Stereographic (UPS)
 * coordinates.
 *
 * An MGRS text names the south-west corner of its square: "18SUJ2306" is the
 * point 23000 m east and 6000 m north of the corner of square UJ, not the
 * centre of the 1 km square. The letter rules are those of the MGRS standard.
 *
 * The UTM inverse is the classical transverse Mercator series in the
 * footpoint latitude. Against GeographicLib (GeoConvert 2.1.2, fixture
 * core/tests/data/mgrs_geoconvert.csv) it agrees within 0.01 mm up to 3
 * degrees from the central meridian; in the parts of the widened zones 32V
 * and 31X..37X beyond that the series error grows to about 1.4 mm. The UPS
 * inverse follows C. F. F. Karney's polar stereographic formulation with the
 * conformal latitude and agrees within 0.001 mm.
 *
 * Every operation answers 0 on success and 1 on failure; on failure the
 * message of the first fault found is written into @p err when it is not
 * null. Nothing throws and nothing keeps state. Latitudes and longitudes are
 * radians; eastings and northings metres.
 */
class Mgrs
{
public:
  /// MGRS text to latitude and longitude (radians).
  static int convertMgrsToGeodetic(const std::string& mgrs, double& lat, double& lon, std::string* err = nullptr);

  /**
   * Splits an MGRS text into its zone (1 to 60, or 0 for the polar zones),
   * its three upper-case letters (band, column, row; or the three polar
   * letters) and the easting and northing in metres within the 100 km square.
   * Quotes around the text and blanks anywhere in it are ignored. Some
   * outputs may have been written when a later check fails.
   */
  static int breakMgrsString(const std::string& mgrs, int& zone, std::string& letters,
    double& easting, double& northing, std::string* err = nullptr);

  /**
   * Zone (1 to 60), the three letters and the position within the square to
   * UTM easting and northing (metres); @p northern is true for bands N to X.
   */
  static int convertMgrsToUtm(int zone, const std::string& letters, double easting, double northing,
    bool& northern, double& utmEasting, double& utmNorthing, std::string* err = nullptr);

  /**
   * Polar letters and the position within the square to UPS easting and
   * northing (metres); @p northPole is true for Y and Z.
   */
  static int convertMgrsToUps(const std::string& letters, double easting, double northing,
    bool& northPole, double& upsEasting, double& upsNorthing, std::string* err = nullptr);

  /**
   * UTM coordinates (metres) to latitude and longitude (radians). The longitude is wrapped
   * into (-pi, pi] (squares of zones 1 and 60 reach across the 180 degree meridian) before
   * the range check, so only a latitude outside [-pi/2, pi/2] answers "outside valid range".
   */
  static int convertUtmToGeodetic(int zone, bool northern, double easting, double northing,
    double& lat, double& lon, std::string* err = nullptr);

  /// UPS coordinates (metres) to latitude and longitude (radians).
  static int convertUpsToGeodetic(bool northPole, double easting, double northing,
    double& lat, double& lon, std::string* err = nullptr);

private:
  Mgrs() = delete;

  /// Column letters of a UTM zone and its row offset (metres)
  static void getGridValues_(int zone, char& firstColumn, char& lastColumn, double& rowOffset);
  /// Minimum northing and northing offset of a latitude band (metres); 1 for an invalid band
  static int getLatitudeBandMinNorthing_(char band, double& minNorthing, double& northingOffset);
  static double atanh_(double x);
  static double hypot_(double x, double y);
  /// Tangent of the conformal latitude from the tangent of the latitude
  static double taupf_(double tau);
  /// Tangent of the latitude from the tangent of the conformal latitude (Newton's method)
  static double tauf_(double taup);
};

}

#endif
