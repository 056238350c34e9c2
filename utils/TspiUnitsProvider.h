#ifndef KORV_UTILS_TSPIUNITSPROVIDER_H
#define KORV_UTILS_TSPIUNITSPROVIDER_H

// The display settings that TSPI text is written with (time format, geodetic and
// other units, precisions, coordinate system, datums, reference year) and the
// converter of bearings between magnetic references and altitudes between
// vertical datums.
//
// Units at these interfaces: angles and bearings radians, altitudes metres,
// times seconds since the start of a reference year.

#include <memory>

#include "utils/UnitConvenienceFunctions.h"

namespace korvCore
{
class TimeStamp;
class Vec3;
enum CoordinateSystem : int;
enum MagneticVariance : int;
enum TimeFormat : int;
enum VerticalDatum : int;
}

namespace UTILS
{
// Converts a bearing between magnetic references and an altitude between
// vertical datums at a position (in the given system) and time. The last
// argument is the value the user reference stands for (user variance, radians;
// user datum offset, metres).
class DatumConvertInterface
{
public:
  virtual ~DatumConvertInterface() = default;
  // The bearing (rad, referred to `from`) referred to `to`.
  virtual double convertMagneticDatum(const korvCore::Vec3& position, const korvCore::TimeStamp& time, double bearing,
                                      korvCore::CoordinateSystem system, korvCore::MagneticVariance from,
                                      korvCore::MagneticVariance to, double userVariance) const = 0;
  // The position's altitude (m, referred to `from`) referred to `to`.
  virtual double convertVerticalDatum(const korvCore::Vec3& position, const korvCore::TimeStamp& time,
                                      korvCore::CoordinateSystem system, korvCore::VerticalDatum from,
                                      korvCore::VerticalDatum to, double userOffset) = 0;
};

// Answers 0.0 to both questions, whatever it is asked.
class NullDatumConvert : public DatumConvertInterface
{
public:
  double convertMagneticDatum(const korvCore::Vec3& position, const korvCore::TimeStamp& time, double bearing,
                              korvCore::CoordinateSystem system, korvCore::MagneticVariance from,
                              korvCore::MagneticVariance to, double userVariance) const override;
  double convertVerticalDatum(const korvCore::Vec3& position, const korvCore::TimeStamp& time,
                              korvCore::CoordinateSystem system, korvCore::VerticalDatum from,
                              korvCore::VerticalDatum to, double userOffset) override;
};

// Reads and writes the display settings.
class TspiUnitsProvider
{
public:
  virtual ~TspiUnitsProvider() = default;

  virtual void setTimeFormat(korvCore::TimeFormat format) = 0;
  virtual void setGeodeticPrecision(unsigned int precision) = 0;
  virtual void setGeodeticUnits(UnitType_t units) = 0;
  virtual void setAngleUnits(UnitType_t units) = 0;
  virtual void setAltitudeUnits(UnitType_t units) = 0;
  virtual void setDistanceUnits(UnitType_t units) = 0;
  virtual void setSpeedUnits(UnitType_t units) = 0;
  virtual void setCoordinateSystem(korvCore::CoordinateSystem system) = 0;
  virtual void setVerticalDatum(korvCore::VerticalDatum datum) = 0;
  virtual void setMagneticVariance(korvCore::MagneticVariance reference) = 0;
  virtual void setPrecision(unsigned int precision) = 0;
  virtual void setReferenceYear(int year) = 0;
  virtual void setDatumConvert(std::shared_ptr<DatumConvertInterface> converter) = 0;

  virtual korvCore::TimeFormat timeFormat() const = 0;
  virtual unsigned int geodeticPrecision() const = 0;
  virtual UnitType_t geodeticUnits() const = 0;
  virtual UnitType_t angleUnits() const = 0;
  virtual UnitType_t altitudeUnits() const = 0;
  virtual UnitType_t distanceUnits() const = 0;
  virtual UnitType_t speedUnits() const = 0;
  virtual korvCore::CoordinateSystem coordinateSystem() const = 0;
  virtual korvCore::VerticalDatum verticalDatum() const = 0;
  virtual korvCore::MagneticVariance magneticVariance() const = 0;
  virtual unsigned int precision() const = 0;
  virtual int referenceYear() const = 0;
  virtual std::shared_ptr<DatumConvertInterface> datumConvert() const = 0;
};

// Holds the settings, stored unchecked. Defaults: ordinal time, geodetic
// precision 6 in Degrees Minutes, angles in Degrees, altitudes and distances in
// Meters, speeds in Meters per Second, ECEF, WGS-84 heights, true north,
// precision 3, reference year 1970, no datum converter.
class TspiUnitsProviderAdapter : public TspiUnitsProvider
{
public:
  TspiUnitsProviderAdapter();
  // The settings of any provider, read through its getters; the datum converter
  // is shared.
  explicit TspiUnitsProviderAdapter(const TspiUnitsProvider& other);
  TspiUnitsProviderAdapter(const TspiUnitsProviderAdapter& other);
  TspiUnitsProviderAdapter& operator=(const TspiUnitsProviderAdapter& other) = default;
  ~TspiUnitsProviderAdapter() override;

  void setTimeFormat(korvCore::TimeFormat format) override;
  void setGeodeticPrecision(unsigned int precision) override;
  void setGeodeticUnits(UnitType_t units) override;
  void setAngleUnits(UnitType_t units) override;
  void setAltitudeUnits(UnitType_t units) override;
  void setDistanceUnits(UnitType_t units) override;
  void setSpeedUnits(UnitType_t units) override;
  void setCoordinateSystem(korvCore::CoordinateSystem system) override;
  void setVerticalDatum(korvCore::VerticalDatum datum) override;
  void setMagneticVariance(korvCore::MagneticVariance reference) override;
  void setPrecision(unsigned int precision) override;
  void setReferenceYear(int year) override;
  void setDatumConvert(std::shared_ptr<DatumConvertInterface> converter) override;

  korvCore::TimeFormat timeFormat() const override;
  unsigned int geodeticPrecision() const override;
  UnitType_t geodeticUnits() const override;
  UnitType_t angleUnits() const override;
  UnitType_t altitudeUnits() const override;
  UnitType_t distanceUnits() const override;
  UnitType_t speedUnits() const override;
  korvCore::CoordinateSystem coordinateSystem() const override;
  korvCore::VerticalDatum verticalDatum() const override;
  korvCore::MagneticVariance magneticVariance() const override;
  unsigned int precision() const override;
  int referenceYear() const override;
  std::shared_ptr<DatumConvertInterface> datumConvert() const override;

private:
  korvCore::TimeFormat timeFormat_;
  unsigned int geodeticPrecision_ = 6;
  UnitType_t geodeticUnits_ = UNITS_DEGREES_MINUTES;
  UnitType_t angleUnits_ = UNITS_DEGREES;
  UnitType_t altitudeUnits_ = UNITS_METERS;
  UnitType_t distanceUnits_ = UNITS_METERS;
  UnitType_t speedUnits_ = UNITS_METERS_PER_SECOND;
  korvCore::CoordinateSystem coordinateSystem_;
  korvCore::VerticalDatum verticalDatum_;
  korvCore::MagneticVariance magneticVariance_;
  unsigned int precision_ = 3;
  int referenceYear_ = 1970;
  std::shared_ptr<DatumConvertInterface> datumConvert_;
};
}

#endif
