#ifndef KORV_PLUGINS_ORBITAR_PROPAGATORAIAA_H
#define KORV_PLUGINS_ORBITAR_PROPAGATORAIAA_H

#include <map>
#include <string>

#include "plugins/orbitar/Propagator.h"

namespace AIAA
{
  struct elsetrec;
}

/**
 * SGP4 propagation of one element set (WGS-84, operation mode 'i', the plug-in's reader), TEME
 * turned Earth-fixed by the Greenwich mean sidereal angle alone (no polar motion, UT1 = UTC).
 * Every call reads and initialises the lines afresh; nothing is kept between calls.
 *
 * Against python3-sgp4 (io.twoline2rv with wgs84 and 'i', propagation.sgp4) the TEME state
 * agrees within 1 mm and 1 micrometre per second per component.
 */
class PropagatorAIAA : public Propagator
{
public:
  PropagatorAIAA(const std::string& name, const std::string& line1, const std::string& line2);
  ~PropagatorAIAA() override;

  double epochGmst() const override;

  /**
   * 0 on success; otherwise the model's error code (1, 2, 3, 4 or 6), or AIAA::UNREADABLE_ELEMENTS
   * for lines whose fields do not all read, reported at error severity with the satellite's
   * name; the outputs are then untouched.
   */
  int propagate(double time, double* lla, double* orientation, double* velocity) const override;

  /**
   * Reads and initialises the element record from the lines; false (reported, as propagate
   * does) when the fields do not all read.
   */
  bool initialise(AIAA::elsetrec& satrec) const;

  /**
   * Propagates an initialised record (s since the epoch): the TEME state (km, km/s) in teme
   * (six doubles, may be null), then the geodetic output. Same results and reports as propagate.
   */
  int propagateRecord(AIAA::elsetrec& satrec, double time, double* lla, double* orientation, double* velocity,
    double* teme = nullptr) const;

  /// Earth-fixed position (m) and velocity (m/s) of a TEME state (km, km/s) at a UT1 Julian date
  static void temeToEcef(const double* r, const double* v, double jd, double* ecefPos, double* ecefVel);

private:
  void reportError_(int code) const;

  std::map<int, std::string> errorText_;
};

#endif
