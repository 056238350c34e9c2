#ifndef KORVCORE_COORDINATECONVERTER_H
#define KORVCORE_COORDINATECONVERTER_H

#include "core/Coordinate.h"
#include "core/GeoConstants.h"

namespace korvCore
{
  /// Local level axes for orientations and for CoordinateConverter::setLocalToEarthMatrix
  enum LocalLevelFrame : int
  {
    LOCAL_LEVEL_FRAME_NED = 0,  ///< north, east, down
    LOCAL_LEVEL_FRAME_NWU = 1,  ///< north, west, up
    LOCAL_LEVEL_FRAME_ENU = 2   ///< east, north, up (every value other than 0 and 1 is read as ENU)
  };

  /**
   * Converts a Coordinate between the coordinate systems of CoordinateSystem.
   *
   * The converter holds a reference origin on the WGS-84 ellipsoid (latitude and longitude in
   * radians, altitude in metres) with everything derived from it, plus the offsets and rotation
   * of the generic tangent plane. Geodetic, ECEF and ECI conversions need no origin and are
   * static; flat-earth (NED, NWU, ENU) conversions need an origin away from the poles, X-East
   * and generic tangent-plane conversions any origin.
   *
   * Conventions: velocities and accelerations of LLA states are east, north, up components;
   * the ECI frame is the ECEF frame as it stood at elapsed ECI time 0, the earth turning eastward
   * about z at EARTH_ROTATION_RATE (no precession, nutation or polar motion).
   *
   * Geodetic from ECEF uses a closed, non-iterative method; over altitudes from -10 km to
   * 40,000 km it agrees with the exact inverse of the forward formula within 3e-11 rad in
   * latitude and 4e-8 m in altitude. ECEF and X-East values agree with GeographicLib's
   * Geocentric and LocalCartesian (tests/data/cartconvert_*.csv).
   *
   * Results are 0 for success and 1 for failure; failures other than a call with the same
   * object as input and output are reported at severity 2 through korvNotify. A failed
   * conversion leaves its output untouched.
   */
  class CoordinateConverter
  {
  public:
    CoordinateConverter();
    CoordinateConverter(const CoordinateConverter& other);
    CoordinateConverter& operator=(const CoordinateConverter& other);
    virtual ~CoordinateConverter();

    /// Sets the reference origin: latitude (rad, clamped to [-pi/2, pi/2]), longitude (rad, wrapped to [-pi, pi]), altitude (m)
    void setReferenceOrigin(double lat, double lon, double alt);
    void setReferenceOrigin(const Vec3& lla);
    /// As setReferenceOrigin with latitude and longitude in degrees
    void setReferenceOriginDegrees(double latDeg, double lonDeg, double alt);
    void setReferenceOriginDegrees(const Vec3& llaDeg);

    /// Stored origin latitude (rad); +infinity (with a warning) when no origin is set
    double referenceLat() const;
    /// Stored origin longitude (rad); +infinity (with a warning) when no origin is set
    double referenceLon() const;
    /// Stored origin altitude (m); 0 (with a warning) when no origin is set
    double referenceAlt() const;
    /// Stored origin (rad, rad, m)
    const Vec3& referenceOrigin() const;
    /// Meridional radius of curvature at the origin (m)
    double latRadius() const;
    /// Radius of the parallel through the origin (m)
    double lonRadius() const;
    /// 0 no origin set; 1 origin set; 2 origin set at or within 1e-5 rad of a pole
    int referenceOriginState() const { return originState_; }

    /// Offsets (m) and rotation (rad) of the generic tangent plane (COORD_SYS_GTP) relative to X-East
    void setTangentPlaneOffsets(double xOffset, double yOffset, double rotation);
    /// Rotation (rad) of the generic tangent plane; offsets unchanged
    void setTangentPlaneRotation(double rotation);
    double tangentPlaneOffsetX() const { return tangentPlaneOffsetX_; }
    double tangentPlaneOffsetY() const { return tangentPlaneOffsetY_; }
    double tangentPlaneRotation() const { return tangentPlaneRotation_; }

    /**
     * Converts in into the system to, writing out. in and out must be different objects.
     * When in is already in system to, out becomes a copy. Flat-earth, LLA and ECEF
     * orientations convert with the NED local level frame.
     * @return 0 success; 1 failure (out untouched)
     */
    int convert(const Coordinate& in, Coordinate& out, CoordinateSystem to) const;

    /// Fills m with the local unit vectors of frame at (lat, lon) (rad) in ECEF components, one per row
    static void setLocalToEarthMatrix(double lat, double lon, LocalLevelFrame frame, double m[][3]);

    /// ECEF position (m) of a geodetic position; lla and ecef may be the same vector
    static void convertGeodeticPosToEcef(const Vec3& lla, Vec3& ecef, double semiMajorAxis = WGS_A, double eccentricitySquared = WGS_E2);
    /// Geodetic position of an ECEF position (WGS-84); 1 when ecef and lla are the same vector or the method fails
    static int convertEcefToGeodeticPos(const Vec3& ecef, Vec3& lla);

    /// LLA state to ECEF; the frame names the axes of the LLA orientation
    static int convertGeodeticToEcef(const Coordinate& in, Coordinate& out, LocalLevelFrame frame = LOCAL_LEVEL_FRAME_NED);
    /// ECEF state to LLA; the frame names the axes of the LLA orientation
    static int convertEcefToGeodetic(const Coordinate& in, Coordinate& out, LocalLevelFrame frame = LOCAL_LEVEL_FRAME_NED);
    /// East, north, up velocity at lla (altitude unused) from an ECEF velocity
    static void convertEcefToGeodeticVel(const Vec3& lla, const Vec3& ecefVel, Vec3& velOut, LocalLevelFrame frame = LOCAL_LEVEL_FRAME_NED);
    /// East, north, up acceleration at lla from an ECEF acceleration
    static void convertEcefToGeodeticAccel(const Vec3& lla, const Vec3& ecefAcc, Vec3& accOut, LocalLevelFrame frame = LOCAL_LEVEL_FRAME_NED);
    /// Euler angles relative to the local level frame at lla from Euler angles relative to ECEF axes
    static void convertEcefToGeodeticOri(const Vec3& lla, const Vec3& ecefOri, Vec3& oriOut, LocalLevelFrame frame = LOCAL_LEVEL_FRAME_NED);
    /// Euler angles relative to ECEF axes from Euler angles relative to the local level frame at lla
    static void convertGeodeticOriToEcef(const Vec3& lla, const Vec3& localOri, Vec3& oriOut, LocalLevelFrame frame = LOCAL_LEVEL_FRAME_NED);

    /// ECI state to ECEF at the state's elapsed ECI time
    static int convertEciToEcef(const Coordinate& in, Coordinate& out);
    /// ECEF state to ECI at the state's elapsed ECI time
    static int convertEcefToEci(const Coordinate& in, Coordinate& out);

    /// (a, b, c) -> (b, a, -c); in and out may be the same vector
    static void swapNedEnu(const Vec3& in, Vec3& out);
    /// NED <-> ENU state; orientation unchanged
    static int swapNedEnu(const Coordinate& in, Coordinate& out);
    /// (a, b, c) -> (a, -b, -c)
    static void swapNedNwu(const Vec3& in, Vec3& out);
    /// NED <-> NWU state
    static int swapNedNwu(const Coordinate& in, Coordinate& out);
    /// (a, b, c) -> (b, -a, c)
    static void convertEnuToNwu(const Vec3& in, Vec3& out);
    /// ENU -> NWU state
    static int convertEnuToNwu(const Coordinate& in, Coordinate& out);
    /// (a, b, c) -> (-b, a, c)
    static void convertNwuToEnu(const Vec3& in, Vec3& out);
    /// NWU -> ENU state
    static int convertNwuToEnu(const Coordinate& in, Coordinate& out);

  private:
    void calculateReferenceRadius_(double lat, double lon, double alt);
    static int convertEciEcef_(const Coordinate& in, Coordinate& out, CoordinateSystem target);

    void applyTPOffsetRotate_(Coordinate& c) const;
    void reverseTPOffsetRotate_(Coordinate& c) const;

    int convertXEastToEcef_(const Coordinate& in, Coordinate& out) const;
    int convertEcefToXEast_(const Coordinate& in, Coordinate& out) const;
    int convertXEastToGeodetic_(const Coordinate& in, Coordinate& out) const;
    int convertGeodeticToXEast_(const Coordinate& in, Coordinate& out) const;
    int convertGeodeticToFlat_(const Coordinate& in, Coordinate& out, CoordinateSystem target) const;
    int convertFlatToGeodetic_(const Coordinate& in, Coordinate& out) const;
    int convertEcefToFlat_(const Coordinate& in, Coordinate& out, CoordinateSystem target) const;
    int convertFlatToEcef_(const Coordinate& in, Coordinate& out) const;
    /// Routes between systems 1 to 7
    int convertLocal_(const Coordinate& in, Coordinate& out, CoordinateSystem to) const;

    double latRadius_ = 0.0;
    double lonRadius_ = 0.0;
    double invLatRadius_ = 0.0;
    double invLonRadius_ = 0.0;
    Vec3 referenceOrigin_;
    double localToEarth_[3][3];
    double earthToTangentPlane_[3][3];
    Vec3 originEcef_;
    double tangentPlaneOffsetX_ = 0.0;
    double tangentPlaneOffsetY_ = 0.0;
    double tangentPlaneRotation_ = 0.0;
    double cosTangentPlaneRotation_ = 1.0;
    double sinTangentPlaneRotation_ = 0.0;
    int originState_ = 0;
  };
}

#endif
