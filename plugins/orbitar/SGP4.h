#ifndef KORV_PLUGINS_ORBITAR_SGP4_H
#define KORV_PLUGINS_ORBITAR_SGP4_H

/**
 * SGP4 orbit propagation with its deep-space part (SDP4), as published in AIAA 2006-6753,
 * "Revisiting Spacetrack Report #3" (Vallado, Crawford, Hujsak, Kelso), in the revision whose
 * reader, initialisation and propagation take the gravity model and the operation mode.
 *
 * Units: the element record holds the model's units (radians, radians per minute, Earth radii);
 * sgp4 takes minutes since the element set's epoch and answers the position in km and the
 * velocity in km/s in the true-equator mean-equinox frame (TEME) of the epoch.
 *
 * Agreement: with gravity model 1 (WGS-72) and mode 'i', the 33 sets of the published
 * verification file (SGP4-VER.TLE, as shipped with Debian's python3-sgp4) reproduce every line of
 * its expected output (tcppver.out) within 1 mm and 1 micrometre per second per component, and
 * stop at the same steps with the same error codes.
 */
namespace AIAA
{
  /// Gravity model: the constants of the earth used by the reader, the initialisation and sgp4
  enum gravconsttype
  {
    wgs72old = 0, ///< WGS-72 with the original rounded constants of Spacetrack Report #3
    wgs72 = 1,    ///< WGS-72
    wgs84 = 2     ///< WGS-84
  };

  /**
   * Element set and the state that sgp4init derives from it. error: 0, or the code of the last
   * failure (1 mean elements' eccentricity out of range, 2 mean motion not positive, 3 perturbed
   * eccentricity out of range, 4 semi-latus rectum negative, 5 sub-orbital, never set here,
   * 6 decayed).
   */
  struct elsetrec
  {
    long satnum;
    int epochyr, epochtle;
    double epochdays;
    double jdsatepoch;

    int error;
    char operationmode;
    char init, method;

    // Near-earth
    int isimp;
    double aycof, con41, cc1, cc4, cc5, d2, d3, d4, delmo, eta, argpdot, omgcof, sinmao, t, t2cof, t3cof,
      t4cof, t5cof, x1mth2, x7thm1, mdot, nodedot, xlcof, xmcof, nodecf;

    // Deep space
    int irez;
    double d2201, d2211, d3210, d3222, d4410, d4422, d5220, d5232, d5421, d5433, dedt, del1, del2, del3, didt,
      dmdt, dnodt, domdt, e3, ee2, peo, pgho, pho, pinco, plo, se2, se3, sgh2, sgh3, sgh4, sh2, sh3, si2, si3,
      sl2, sl3, sl4, gsto, xfact, xgh2, xgh3, xgh4, xh2, xh3, xi2, xi3, xl2, xl3, xl4, xlamo, zmol, zmos, atime,
      xli, xni;

    // Elements (model units) and derived sizes (Earth radii)
    double a, altp, alta;
    double nddot, ndot, bstar, rcse, inclo, nodeo, ecco, argpo, mo, no;
  };

  /**
   * Constants of a gravity model: tumin (minutes per time unit), mu (km^3/s^2), radiusearthkm,
   * xke (per minute), j2, j3, j4, j3oj2. An unknown model writes "unknown gravity option (%d)\n"
   * to standard error and sets nothing.
   */
  void getgravconst(gravconsttype whichconst, double& tumin, double& mu, double& radiusearthkm, double& xke,
    double& j2, double& j3, double& j4, double& j3oj2);

  /**
   * Initialises the record from the elements: epoch in days since 1949 December 31 00:00 UT,
   * B* (per Earth radius), eccentricity, argument of perigee, inclination, mean anomaly (rad),
   * mean motion (rad/min, Kozai), right ascension of the node (rad). Ends with one propagation to
   * time 0, whose error code stays in the record. Returns true.
   */
  bool sgp4init(gravconsttype whichconst, char opsmode, int satn, double epoch, double xbstar, double xecco,
    double xargpo, double xinclo, double xmo, double xno, double xnodeo, elsetrec& satrec);

  /**
   * Propagates to tsince minutes from the epoch: r (km) and v (km/s) in TEME. False on a failure,
   * with the code in satrec.error; for code 6 (decayed) r and v are written first.
   */
  bool sgp4(gravconsttype whichconst, elsetrec& satrec, double tsince, double r[3], double v[3]);

  /// Greenwich mean sidereal angle (rad, in [0, 2 pi)) of a UT1 Julian date, IAU-82
  double gstime(double jdut1);

  /// Julian date of a calendar date and time of day (UT)
  void jday(int year, int mon, int day, int hr, int minute, double sec, double& jd);

  /// Month, day, hour, minute and second of a day of the year (1.0 is 1 January 00:00)
  void days2mdhms(int year, double days, int& mon, int& day, int& hr, int& minute, double& sec);

  /// Calendar date and time of day of a Julian date
  void invjday(double jd, int& year, int& mon, int& day, int& hr, int& minute, double& sec);

  /**
   * Classical orbital elements of a position (km) and velocity (km/s): semi-latus rectum p (km),
   * semi-major axis a (km), eccentricity, inclination, node, argument of perigee, true anomaly,
   * mean anomaly, argument of latitude, true longitude and longitude of perigee (rad; 999999.1
   * where undefined).
   */
  void rv2coe(double r[3], double v[3], double mu, double& p, double& a, double& ecc, double& incl,
    double& omega, double& argp, double& nu, double& m, double& arglat, double& truelon, double& lonper);

  /// Eccentric (or hyperbolic) anomaly e0 and mean anomaly m of a true anomaly nu
  void newtonnu(double ecc, double nu, double& e0, double& m);

  double asinh(double xval);
  double sgn(double x);
  double mag(double x[3]);
  void cross(double vec1[3], double vec2[3], double outvec[3]);
  double dot(double x[3], double y[3]);
  /// Angle (rad) between two vectors; 999999.1 when either is nearly zero
  double angle(double vec1[3], double vec2[3]);

  /**
   * The published reader: fills the record from two element lines (buffers of 130 characters
   * that it edits) and initialises it. typerun 'v' (verification) reads start, stop and step
   * (minutes) after column 69 of line 2; 'c' (catalogue) sets -1440, 1440 and 10; any other
   * asks for them on standard output and reads them from standard input, as minutes from the
   * epoch when typeinput is 'm', otherwise as year, month, day, hour, minute, second.
   */
  void twoline2rv(char longstr1[130], char longstr2[130], char typerun, char typeinput, char opsmode,
    gravconsttype whichconst, double& startmfe, double& stopmfe, double& deltamin, elsetrec& satrec);

  /// Error code of twoline2rv (the plug-in's reader) for a line whose fields do not all scan
  constexpr int UNREADABLE_ELEMENTS = 7;

  /**
   * The plug-in's reader: WGS-84, operation mode 'i', the published column repairs and scans;
   * an Alpha-5 catalogue number in columns 3-7 ("A0001" is 100001) is decoded.
   * The record starts zeroed; a line whose scan stops before its last required field, or whose
   * epoch day lies outside [0, 367) (it is split into whole days, hours and minutes), leaves
   * satrec.error at UNREADABLE_ELEMENTS and the record uninitialised (sgp4init is not called).
   * Returns true when the record was initialised.
   */
  bool twoline2rv(char longstr1[130], char longstr2[130], elsetrec& satrec);
}

#endif
