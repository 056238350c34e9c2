#ifndef KORVCORE_CALCULATIONS_H
#define KORVCORE_CALCULATIONS_H

#include "core/Coordinate.h"
#include "core/NumericalSearch.h"

/**
 * Measurements between positions of the earth, relative angles and rates of a host and a
 * target, and gates.
 *
 * Units and conventions, at every boundary of this header:
 * - positions are geodetic (latitude rad, longitude rad, altitude m above the WGS-84
 *   ellipsoid) unless a parameter says otherwise;
 * - angles are radians; azimuths are clockwise from true north; lengths are metres, speeds m/s;
 * - orientations are Euler (yaw, pitch, roll) relative to local north-east-down axes, with the
 *   direction cosine matrix of d3EulertoDCM; body axes are north-east-down unit vectors;
 * - velocities given with a geodetic position are east-north-up components at that position.
 *
 * A converter argument may be null. These functions never change a caller's converter: when it
 * is not already centred on the first position they use a converter of their own, one per
 * thread, re-centred as needed (so results never depend on earlier calls).
 *
 * Failures are reported at severity 2 or 3 through korvNotify (text, then the reporting line)
 * and answer the neutral value the function names; nothing here throws.
 */
namespace korvCore
{
  class CoordinateConverter;

  /// The frame in which two positions are compared (32-bit signed values)
  enum EarthModelCalculations : int
  {
    WGS_84 = 0,               ///< on the ellipsoid: geodesics, ECEF slant range, X-East angles at the first position
    FLAT_EARTH = 1,           ///< in the east-north-up frame of the caller's converter (its origin must be set)
    TANGENT_PLANE_WGS_84 = 2, ///< in the X-East tangent plane at the first position
    PERFECT_SPHERE = 3        ///< on a sphere of radius 6378137 m plus the altitude
  };

  /// Horizon model of calculateHorizonDist (32-bit signed values; any other value is read as 0)
  enum HorizonCalculations : int
  {
    GEOMETRIC_HORIZON = 0, ///< the true earth radius
    OPTICAL_HORIZON = 1,   ///< earth radius scaled by the first factor given to calculateHorizonDist
    RADAR_HORIZON = 2      ///< earth radius scaled by the second factor
  };

  // ---------------------------------------------------------------------------------------
  // Earth-model distances and geodesics

  /**
   * Geodesic distance (m) from point 1 to point 2, by E. M. Sodano's non-iterative inverse
   * solution, on the WGS-84 ellipsoid enlarged by an altitude (both semi-axes grow in the
   * ratio of a). Against GeographicLib's GeodSolve (tests/data/geodsolve_inverse.csv) the
   * distance agrees within 5e-8 of itself plus 1 mm up to 10,000 km and the azimuths within
   * 2e-6 degrees; from 10,000 to 20,000 km the distance agrees within 1e-6 of itself (at most
   * 20 m) outside the antipodal region.
   * Antipodal region: the closed form breaks down near the antipode of point 1 (tens of km off
   * within 0.2 degree of it). Where the arc between the points on the auxiliary sphere exceeds
   * 170 degrees (point 2 within 10 degrees of arc of the antipode), the distance and azimuths
   * are GeographicLib's Geodesic on the same enlarged ellipsoid (exact to rounding: well
   * within 1 mm and 1e-9 rad). The region comes from the measured map in
   * tests/data/sodano_antipode_error_map.txt.
   * @param lat1, lon1  point 1 (rad)
   * @param alt  altitude (m) that enlarges the ellipsoid
   * @param lat2, lon2  point 2 (rad)
   * @param azFwd  optional: azimuth (rad, in (-pi, pi]) at point 1 towards point 2
   * @param azBack  optional: azimuth (rad, in (-pi, pi]) at point 2 pointing back to point 1
   * @return the distance; identical points answer 0 with both azimuths 0
   */
  double sodanoInverse(double lat1, double lon1, double alt, double lat2, double lon2,
    double* azFwd = nullptr, double* azBack = nullptr);

  /**
   * Point reached from point 1 along the geodesic of an initial azimuth after a distance,
   * by Sodano's non-iterative direct solution on the ellipsoid enlarged by the altitude.
   * Agrees with GeodSolve (tests/data/geodsolve_direct.csv) within 3e-7 of the distance plus
   * 1 mm up to 10,000 km. Outputs are not normalised. All outputs null: reported, nothing done.
   * @param lat1, lon1  point 1 (rad); alt  altitude (m); dist  distance (m); azimuth  initial azimuth (rad)
   * @param lat2, lon2  optional: point 2 (rad)
   * @param azBack  optional: azimuth (rad) at point 2 pointing back along the geodesic
   */
  void sodanoDirect(double lat1, double lon1, double alt, double dist, double azimuth,
    double* lat2, double* lon2 = nullptr, double* azBack = nullptr);

  /**
   * Ground distance (m): WGS_84 the geodesic at altitude 0 (altitudes ignored); FLAT_EARTH and
   * TANGENT_PLANE_WGS_84 the horizontal distance in their frame. Other models: reported, 0.
   */
  double calculateGroundDist(const Vec3& fromLla, const Vec3& toLla, EarthModelCalculations model,
    const CoordinateConverter* converter);

  /// Straight-line distance (m) in the model's frame (WGS_84: ECEF; needs no converter). Failure: reported, 0.
  double calculateSlant(const Vec3& fromLla, const Vec3& toLla, EarthModelCalculations model,
    const CoordinateConverter* converter);

  /// Altitude (m) of the second position relative to the first, positive when it is higher. Failure: reported, 0.
  double calculateAltitude(const Vec3& fromLla, const Vec3& toLla, EarthModelCalculations model,
    const CoordinateConverter* converter);

  /**
   * True angles from the first position to the second (rad). All outputs null: reported,
   * nothing written; unusable model or converter: reported, requested outputs 0.
   * @param azim  optional: azimuth clockwise from true north in [0, 2pi)
   * @param elev  optional: elevation above the local horizontal in [-pi/2, pi/2]
   * @param cmp  optional: angle between local north and the line of sight in [0, pi]
   */
  void calculateAbsAzEl(const Vec3& fromLla, const Vec3& toLla, double* azim, double* elev, double* cmp,
    EarthModelCalculations model, const CoordinateConverter* converter);

  /**
   * Converts two geodetic coordinates into the model's frame: WGS_84 ECEF (a converter must be
   * passed), FLAT_EARTH east-north-up (converter with origin), TANGENT_PLANE_WGS_84 X-East at
   * the first position. The second input must not be the first output.
   * @return true when both were converted
   */
  bool convertLocations(const Coordinate& fromLla, const Coordinate& toLla, EarthModelCalculations model,
    const CoordinateConverter* converter, Coordinate& fromOut, Coordinate& toOut);

  /**
   * Down-range and cross-range (m) of the second position relative to the geodesic that
   * leaves the first position with the yaw as its azimuth, found by a bisection and then a
   * secant search on the foot point. Down-range is negative for a target behind; cross-range
   * positive to the right of the heading line (looking along it), negative to its left.
   * @param yaw  azimuth of the heading line (rad)
   * @param downRng, crossRng  outputs; at most one may be null
   * @param minDist  (m) a target nearer than this answers SEARCH_CONVERGED with (0, 0)
   * @param minCross  (m) a cross-range below this answers SEARCH_CONVERGED with down-range +-distance, cross-range 0
   * @return SEARCH_CONVERGED; SEARCH_FAILED (both outputs null, or no foot point found);
   *   SEARCH_MAX_ITER_EXCEEDED
   */
  NumericalSearchType calculateGeodesicDRCR(const Vec3& fromLla, const double& yaw, const Vec3& toLla,
    double* downRng, double* crossRng, double minDist, double minCross);

  /**
   * Straight-line down-range, cross-range and vertical component (m) of the second position
   * relative to a heading: the slant range split by the true azimuth and elevation.
   * All outputs null: reported, nothing written.
   * @param yaw  heading (rad)
   */
  void calculateDRCRDownValue(const Vec3& fromLla, const double& yaw, const Vec3& toLla,
    EarthModelCalculations model, const CoordinateConverter* converter,
    double* downRng, double* crossRng, double* downValue);

  /// Distance (m) from the earth's centre to the WGS-84 surface at a geodetic latitude (rad)
  double calculateEarthRadius(double lat);

  /// The ECEF point (m) itself when within 5 mm of the ellipsoid, else the surface point below or above it
  Vec3 clampEcefPointToGeodeticSurface(const Vec3& ecef);

  /**
   * Distance (m) to the horizon from a geodetic position: sqrt(2 R h k + h^2), R the earth
   * radius there, h the altitude (0 when h <= 0), k the factor the type selects (1 for
   * GEOMETRIC_HORIZON and unknown types).
   */
  double calculateHorizonDist(const Vec3& lla, HorizonCalculations type, double opticalFactor, double radarFactor);

  /**
   * Point (m) of the spherical model (radius 6378137 m + alt) of a geodetic position. Its first
   * two components are negated against the usual earth-centred axes.
   */
  void geodeticToSpherical(double lat, double lon, double alt, Vec3& point);

  /**
   * Spherical-model point to (east, north, up) (m) in the plane tangent to the sphere at a
   * reference position. sphereOrigin: the reference's spherical point when the caller has it
   * (null: computed here). Nothing happens when refLla and tangentPoint are the same object.
   */
  void sphere2TangentPlane(const Vec3& refLla, const Vec3& spherePoint, Vec3& tangentPoint,
    const Vec3* sphereOrigin = nullptr);

  /// Inverse of sphere2TangentPlane. Nothing happens when refLla and spherePoint are the same object.
  void tangentPlane2Sphere(const Vec3& refLla, const Vec3& tangentPoint, Vec3& spherePoint,
    const Vec3* sphereOrigin = nullptr);

  // ---------------------------------------------------------------------------------------
  // Relative angles, body frames and rates

  /// Body x axis (north-east-down unit vector) of yaw and pitch (rad)
  void calculateBodyUnitX(double yaw, double pitch, Vec3& vecX);
  /// Body y axis of yaw, pitch and roll (rad)
  void calculateBodyUnitY(double yaw, double pitch, double roll, Vec3& vecY);
  /// Body z axis of yaw, pitch and roll (rad)
  void calculateBodyUnitZ(double yaw, double pitch, double roll, Vec3& vecZ);

  /// Yaw (rad, (-pi, pi]) and pitch (rad) of a body x axis; straight down or up give yaw 0 and pitch -+pi/2
  void calculateYawPitchFromBodyUnitX(const Vec3& vecX, double& yaw, double& pitch);

  /**
   * Angles (rad) of a direction relative to a host's body. All outputs null: reported.
   * @param enuRel  direction to the target (east, north, up)
   * @param hostOri  host orientation
   * @param azim, elev  optional: yaw and pitch of the direction in the host's body frame
   * @param cmp  optional: angle between the host's nose (yaw and pitch only) and the direction
   */
  void calculateRelAng(const Vec3& enuRel, const Vec3& hostOri, double* azim, double* elev, double* cmp);

  /// As calculateRelAng for a direction given by true azimuth and elevation (rad)
  void calculateRelAngToTrueAzEl(double trueAz, double trueEl, const Vec3& hostOri,
    double* azim, double* elev, double* cmp);

  /**
   * Angles (rad) of a target position relative to a host's body, compared under WGS_84 or
   * TANGENT_PLANE_WGS_84 (X-East at the host) or FLAT_EARTH (caller's converter with origin).
   * All outputs null: reported. Any other model: reported, requested outputs 0.
   */
  void calculateRelAzEl(const Vec3& hostLla, const Vec3& hostOri, const Vec3& targetLla,
    double* azim, double* elev, double* cmp, EarthModelCalculations model, const CoordinateConverter* converter);

  /**
   * Aspect angle (rad, [0, pi]) under which an observer sees a target: 0 when the target's nose
   * points at the observer, pi when straight away; co-located positions answer pi/2.
   */
  double calculateAspectAngle(const Vec3& observerLla, const Vec3& targetLla, const Vec3& targetOri);

  /// Orientation reached by applying a relative orientation after a host orientation (rad)
  void calculateGeodeticOriFromRelOri(const Vec3& hostOri, const Vec3& relOri, Vec3& ori);

  /**
   * Angle of attack, sideslip and total angle of attack (rad) of an east-north-up velocity
   * against an orientation (roll used only when useRoll). A zero velocity answers zeros.
   */
  void calculateAoaSideslipTotalAoa(const Vec3& enuVel, const Vec3& ori, bool useRoll,
    double* aoa, double* ss, double* totalAoa);

  /**
   * Closing velocity (m/s) of host and target, positive when they approach, compared in the
   * model's frame (WGS_84 ECEF, FLAT_EARTH caller's east-north-up, TANGENT_PLANE_WGS_84 X-East
   * at the host). Velocities east-north-up at their positions. Failure: reported, 0.
   */
  double calculateClosingVelocity(const Vec3& hostLla, const Vec3& targetLla, EarthModelCalculations model,
    const CoordinateConverter* converter, const Vec3& hostVel, const Vec3& targetVel);

  /// Magnitude (m/s) of the velocity difference of host and target, as calculateClosingVelocity
  double calculateVelocityDelta(const Vec3& hostLla, const Vec3& targetLla, EarthModelCalculations model,
    const CoordinateConverter* converter, const Vec3& hostVel, const Vec3& targetVel);

  /**
   * Range rate (m/s), positive when closing: each speed (the magnitude of its velocity) along
   * its yaw, projected on the true bearing from host to target. Failure: reported, 0.
   */
  double calculateRangeRate(const Vec3& hostLla, const Vec3& hostOri, const Vec3& targetLla, const Vec3& targetOri,
    EarthModelCalculations model, const CoordinateConverter* converter, const Vec3& hostVel, const Vec3& targetVel);

  /**
   * Bearing rate (rad/s, positive clockwise) of the target seen from the host, from the speeds
   * along their yaws and the ground distance. Failure, including host and target on the same
   * ground point: reported, 0.
   */
  double calculateBearingRate(const Vec3& hostLla, const Vec3& hostOri, const Vec3& targetLla, const Vec3& targetOri,
    EarthModelCalculations model, const CoordinateConverter* converter, const Vec3& hostVel, const Vec3& targetVel);

  /**
   * East-north-up velocity (m/s) in the tangent plane at the current position, from two
   * geodetic positions and the time step (s) between them. A step below 1e-6 s in magnitude,
   * or equal positions, give the zero vector.
   */
  void calculateVelFromGeodeticPos(const Vec3& currPos, const Vec3& prevPos, double deltaTime, Vec3& velVec);

  /// Heading (rad, [0, 2pi)) and pitch (rad) of an east-north-up velocity as (heading, pitch, 0)
  void calculateFlightPathAngles(const Vec3& velVec, Vec3& fpa);

  /// East-north-up velocity of a speed (m/s), heading and pitch (rad)
  void calculateVelocity(double speed, double heading, double pitch, Vec3& velVec);

  /**
   * Velocity and flight-path orientation from two positions in the same system and the time
   * step (s) between them, written in an output system (NED, NWU, ENU, LLA, ECEF or X-East).
   * @param refLla  origin of the flat and tangent-plane systems, used for ECEF output from them
   * @return false (outputs untouched) for input systems ECI and generic tangent plane, a time
   *   step that is zero or not finite, an unsupported output system, or a failed conversion
   */
  bool calculateVelOriFromPos(const Vec3& currPos, const Vec3& prevPos, double deltaTime,
    CoordinateSystem sysIn, Vec3& velOut, Vec3& oriOut, const Vec3& refLla, CoordinateSystem sysOut);

  // ---------------------------------------------------------------------------------------
  // Gates, offsets and closest points

  /**
   * Geodetic position of a body-frame offset (m; forward, left, up) from a start position and
   * orientation.
   */
  void calculateGeodeticOffsetPos(const Vec3& startLla, const Vec3& bodyOri, const Vec3& bodyOffset, Vec3& offsetLla);

  /// Geodetic end of the straight line (not a geodesic) of azimuth, elevation (rad) and range (m)
  void calculateGeodeticEndPoint(const Vec3& startLla, double azimuth, double elevation, double range, Vec3& endLla);

  /**
   * Mid point of two positions: high resolution halfway along the geodesic (Sodano), low
   * resolution the mean latitude and the mean longitude on the eastward path from begin to end.
   * @param wrapped  optional: true when the path crosses the +-180 degree meridian (begin's
   *   longitude greater than end's)
   */
  void calculateGeodeticMidPoint(const Vec3& beginLla, const Vec3& endLla, bool highResolution, Vec3& midLla,
    bool* wrapped = nullptr);

  /**
   * Point of the segment start-end closest to a position, and the distance (m) to it, measured
   * in the X-East plane at the start. A segment shorter than 1e-6 m answers 0 and leaves
   * closestLla unchanged.
   */
  double getClosestPoint(const Vec3& startLla, const Vec3& endLla, const Vec3& positionLla, Vec3& closestLla);

  /**
   * Whether a position lies inside a gate seen from its host: slant range in [minRange,
   * maxRange], true azimuth within width/2 of the gate azimuth (across north as well),
   * elevation within height/2 of the gate elevation; bounds inclusive. Angles rad, ranges m.
   */
  bool positionInGate(const Vec3& gateHostLla, const Vec3& positionLla, double azimuth, double elevation,
    double width, double height, double minRange, double maxRange,
    EarthModelCalculations model, const CoordinateConverter& converter);

  /**
   * Whether a laser (straight line from its host) lies inside a gate: its start and numPoints
   * points evenly along it up to its far end must all be inside (numPoints <= 0: the start only).
   */
  bool laserInGate(const Vec3& gateHostLla, const Vec3& laserHostLla, double azimuth, double elevation,
    double width, double height, double minRange, double maxRange,
    double laserAzimuth, double laserElevation, double laserRange,
    EarthModelCalculations model, const CoordinateConverter& converter, int numPoints);
}

#endif
