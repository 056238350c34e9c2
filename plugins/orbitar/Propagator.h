#ifndef KORV_PLUGINS_ORBITAR_PROPAGATOR_H
#define KORV_PLUGINS_ORBITAR_PROPAGATOR_H

#include <cstddef>
#include <string>

/**
 * One satellite's two-line element set: the name and both lines as read, the fields shown to
 * the user (read again from fixed columns of line 1 on every call) and the geodetic output of a
 * propagated Earth-fixed state. Derived classes propagate.
 *
 * Units of the geodetic output: latitude and longitude (rad, WGS-84 geodetic) and altitude (m
 * above the ellipsoid); heading (rad, clockwise from north, in [0, 2 pi)), pitch (rad) and
 * roll (always 0); velocity (m/s) as east, north and up components.
 */
class Propagator
{
public:
  Propagator(const std::string& name, const std::string& line1, const std::string& line2);
  virtual ~Propagator();

  /// Greenwich mean sidereal angle (rad) at the element set's epoch
  virtual double epochGmst() const = 0;

  /**
   * State at a time (s since the epoch, may be negative). lla, orientation and velocity take
   * three doubles each. 0 on success, otherwise an error code, and then the outputs are untouched.
   */
  virtual int propagate(double time, double* lla, double* orientation, double* velocity) const = 0;

  /// Replaces the name and the two lines
  void setTLE(const std::string& name, const std::string& line1, const std::string& line2);

  /// Catalogue number, columns 3-7 of line 1 (Alpha-5 decoded: "A0001" is 100001); blanks read 0
  int idNumber() const;
  /// Launch year, columns 10-11 of line 1, expanded to four digits (below 57: 20yy, else 19yy)
  int launchYear() const;
  /// Epoch year, columns 19-20 of line 1, expanded like the launch year
  int epochYear() const;
  /// Epoch day of the year with its fraction, columns 21-32 of line 1 (1.0 is 1 January 00:00)
  double epochDay() const;
  /// Seconds from 1 January 00:00 of the epoch year to the epoch: 86400 (epochDay - 1)
  double epochTime() const;
  /// Estimated position error (km) at a time (s since the epoch): one km per day of age
  double estimatedError(double time) const;

  const std::string& name() const { return name_; }
  const std::string& line1() const { return line1_; }
  const std::string& line2() const { return line2_; }

protected:
  /**
   * Geodetic position, orientation and east-north-up velocity of an Earth-fixed position (m)
   * and velocity (m/s); each pointer addresses three doubles. A null pointer: nothing written.
   */
  void toGeodetic_(const double* ecefPos, const double* ecefVel, double* lla, double* orientation,
    double* velocity) const;

  /**
   * Real number in columns first..last (from 1, both included) of a line, read as strtod does in
   * the "C" locale, whatever the process locale
   * (a field without a number gives 0). Refused unless 1 <= first < last < the line's length:
   * reported at error severity and answered with minus infinity.
   */
  double getDouble_(size_t first, size_t last, const std::string& line) const;
  /// Integer field as getDouble_, read as strtol in base 10; a refused request answers -2147483647
  int getInt_(size_t first, size_t last, const std::string& line) const;

  std::string name_;
  std::string line1_;
  std::string line2_;
};

#endif
