#include "core/Mgrs.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/GeoConstants.h"
#include "core/String.h"
#include "core/Tokenizer.h"
#include "core/ValidNumber.h"

namespace korvCore
{

namespace
{

const double ONE_HUNDRED_KM = 100000.0;
const double TWO_MILLION = 2000000.0;

// UTM on WGS-84: scale factor 0.9996 times the rectifying radius and times the
// semi-major axis, the footpoint series coefficients and the second
// eccentricity squared (e^2 itself is WGS_E2).
const double UTM_K0_RECTIFYING_RADIUS = 6364902.166165087;
const double UTM_K0_SEMI_MAJOR = 6375585.745200001;
const double UTM_FOOTPOINT_1 = 0.005022893923233553;
const double UTM_FOOTPOINT_2 = 2.9370625123863235e-05;
const double UTM_FOOTPOINT_3 = 2.3505912985831588e-07;
const double UTM_FOOTPOINT_4 = 2.1806071345403276e-09;
const double UTM_EP2 = 0.006739496742276434;
const double UTM_FALSE_EASTING = 500000.0;
const double UTM_FALSE_NORTHING_SOUTH = 10000000.0;

// UPS on WGS-84: eccentricity (1 - e^2 is WGS_ESQC), the pole's false easting
// and northing, the scale from grid radius (metres) to the stereographic
// parameter t, and the Newton tolerance (the square root of the double's
// epsilon, over 10)
const double UPS_E = 0.0818191908426;
const double UPS_FALSE_EASTING_NORTHING = 2000000.0;
const double UPS_RHO_TO_T = 7.913071116618412e-08;
const double UPS_TOLERANCE = 1.4901161193847657e-09;
const double UPS_TAUP_AT_POLE = 1.0141204801825835e+31;  // 2^103

const char* const DIGITS = "0123456789";

int fail(std::string* err, const std::string& message)
{
  if (err != nullptr)
    *err = message;
  return 1;
}

/// A letter as an unsigned byte, so that bytes above 0x7F compare above 'Z'
inline unsigned char letterAt(const std::string& letters, size_t pos)
{
  return static_cast<unsigned char>(letters[pos]);
}

/// UPS square layout of one polar letter
struct UpsLetterRow
{
  char letter;
  bool northPole;
  unsigned char firstColumn;
  unsigned char lastColumn;
  unsigned char lastRow;
  // Easting of the west edge of firstColumn; falseNorthing is likewise the south edge of row A.
  double falseEasting;
  double falseNorthing;
};

// The pole lies at 2000000 m on both axes. The columns of A and Y end there and those of B and Z
// begin there: column Z under letter A starts at 800000 + 1600000 - 500000 = 1900000.
const UpsLetterRow UPS_ROWS[] = {
  {'A', false, 'J', 'Z', 'Z', 800000.0, 800000.0},
  {'B', false, 'A', 'R', 'Z', 2000000.0, 800000.0},
  {'Y', true, 'J', 'Z', 'P', 800000.0, 1300000.0},
  {'Z', true, 'A', 'J', 'P', 2000000.0, 1300000.0},
};

/// Text of a value as written in the UPS range messages
std::string upsValueText(double value)
{
  // With the stream's default of six digits, 4000001 would read 4e+06 and hide why it was refused.
  std::ostringstream os;
  os.precision(10);
  os << value;
  return os.str();
}

}

int Mgrs::convertMgrsToGeodetic(const std::string& mgrs, double& lat, double& lon, std::string* err)
{
  int zone = 0;
  std::string letters;
  double easting = 0.0;
  double northing = 0.0;
  if (breakMgrsString(mgrs, zone, letters, easting, northing, err) != 0)
    return 1;

  if (zone != 0)
  {
    bool northern = false;
    double utmEasting = 0.0;
    double utmNorthing = 0.0;
    if (convertMgrsToUtm(zone, letters, easting, northing, northern, utmEasting, utmNorthing, err) != 0)
      return 1;
    return convertUtmToGeodetic(zone, northern, utmEasting, utmNorthing, lat, lon, err);
  }

  bool northPole = false;
  double upsEasting = 0.0;
  double upsNorthing = 0.0;
  if (convertMgrsToUps(letters, easting, northing, northPole, upsEasting, upsNorthing, err) != 0)
    return 1;
  return convertUpsToGeodetic(northPole, upsEasting, upsNorthing, lat, lon, err);
}

int Mgrs::breakMgrsString(const std::string& mgrs, int& zone, std::string& letters,
  double& easting, double& northing, std::string* err)
{
  std::string text = removeQuotes(mgrs);
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());

  const size_t firstLetter = text.find_first_not_of(DIGITS);
  if (firstLetter == std::string::npos)
    return fail(err, "Invalid MGRS string: Missing grid zone designator.");

  int zoneValue = 0;
  if (!isValidNumber(text.substr(0, firstLetter), zoneValue, false))
  {
    // No zone digits: a polar square starts with its (capital) letter
    const char first = text[0];
    // Upper-casing comes only further down, so lower-case polar letters are refused here. A zone
    // written as 0 skips this test and takes the polar route, where convertMgrsToUps checks the
    // letter.
    if (first == 'A' || first == 'B' || first == 'Y' || first == 'Z')
      zoneValue = 0;
    else
      return fail(err, "Invalid MGRS string: expected zone number.");
  }
  else if (zoneValue > 60)
    return fail(err, "Invalid MGRS string: zone number out of range (0-60).");
  zone = zoneValue;

  const size_t lastLetter = text.find_last_not_of(DIGITS);
  // Spans from the first to the last non-digit, so a digit caught between letters lands in gzd and
  // is refused: "18S4J" yields "S4J", which fails the character check.
  std::string gzd = text.substr(firstLetter, lastLetter - firstLetter + 1);
  if (gzd.size() > 3)
    return fail(err, "Invalid MGRS string: GZD or Grid Sqare ID is too large.");
  if (gzd.size() < 3)
    return fail(err, "Invalid MGRS string: GZD or Grid Sqare ID missing.");
  for (char& c : gzd)
  {
    c = asciiUpper(c);
    if (c < 'A' || c > 'Z' || c == 'I' || c == 'O')
      return fail(err, "Invalid MGRS string: Invalid character found.");
  }
  letters = gzd;

  const std::string location = text.substr(lastLetter + 1);
  if (location.empty())
  {
    easting = 0.0;
    northing = 0.0;
    return 0;
  }
  if (location.size() % 2 != 0)
    return fail(err, "Invalid MGRS string: Numeric easting and northing location are different length.");

  const size_t half = location.size() / 2;
  if (!isValidNumber(location.substr(0, half), easting, false))
    return fail(err, "Invalid MGRS string: Numeric easting location is not a valid number.");
  if (!isValidNumber(location.substr(half), northing, false))
    return fail(err, "Invalid MGRS string: Numeric northing location is not a valid number.");

  // Five digits per half are metres; fewer are coarser, more are fractions of a metre
  for (size_t h = half; h < 5; ++h)
  {
    // In "2306" each half has two digits, so 23 and 06 pass through three rounds and become 23000
    // and 6000.
    easting *= 10.0;
    northing *= 10.0;
  }
  for (size_t h = 5; h < half; ++h)
  {
    easting /= 10.0;
    northing /= 10.0;
  }
  return 0;
}

int Mgrs::convertMgrsToUtm(int zone, const std::string& letters, double easting, double northing,
  bool& northern, double& utmEasting, double& utmNorthing, std::string* err)
{
  if (zone < 1 || zone > 60)
    return fail(err, "Invalid MGRS coordinate: Zone is not in range 1-60");
  if (letters.size() != 3)
    return fail(err, "Invalid MGRS coordinate: GZD is invalid.");
  if (easting > ONE_HUNDRED_KM)
    return fail(err, "Invalid MGRS coordinate: Easting is out of range.");
  if (northing > ONE_HUNDRED_KM)
    return fail(err, "Invalid MGRS coordinate: Northing is out of range.");

  const unsigned char band = letterAt(letters, 0);
  const unsigned char column = letterAt(letters, 1);
  const unsigned char row = letterAt(letters, 2);

  // Around Svalbard zones 31, 33, 35 and 37 are widened and take over the area of these three.
  // Likewise 32V is widened westwards, which leaves 31V only its first columns.
  if (band == 'X' && (zone == 32 || zone == 34 || zone == 36))
    return fail(err, "Invalid MGRS coordinate: Zones 32X, 34X, and 36X do not exist.");
  if (zone == 31 && band == 'V' && column > 'D')
    return fail(err, "Invalid MGRS coordinate: Zone 31V must have grid column letter D or lower.");
  // Row letters run from A to V; anything below A is no row letter either
  if (row > 'V' || row < 'A')
    return fail(err, "Invalid MGRS coordinate: Grid row letter is out of range.");

  char firstColumn = 0;
  char lastColumn = 0;
  double rowOffset = 0.0;
  getGridValues_(zone, firstColumn, lastColumn, rowOffset);
  if (column < static_cast<unsigned char>(firstColumn) || column > static_cast<unsigned char>(lastColumn))
    return fail(err, "Invalid MGRS coordinate: Grid column letter is out of range.");

  // The column and row letters skip I and O
  double gridEasting = (column - firstColumn + 1) * ONE_HUNDRED_KM;
  // Only the J to R set spans a skipped letter, O. Columns count from 100 km, not 0: P in zone 2
  // gives 700000 - 100000 = 600000.
  if (firstColumn == 'J' && column > 'O')
    gridEasting -= ONE_HUNDRED_KM;

  double gridNorthing = (row - 'A') * ONE_HUNDRED_KM;
  if (row > 'I')
    gridNorthing -= ONE_HUNDRED_KM;
  if (row > 'O')
    gridNorthing -= ONE_HUNDRED_KM;

  double minNorthing = 0.0;
  double northingOffset = 0.0;
  if (getLatitudeBandMinNorthing_(static_cast<char>(band), minNorthing, northingOffset) != 0)
    return fail(err, "Invalid MGRS coordinate: Latitude band letter is invalid.");

  // Row letters repeat every 2000 km; the band picks the cycle
  gridNorthing -= rowOffset;
  // In even zones row F, not A, sits at northing 0, so rows A to E fall below zero and belong to
  // the end of the cycle. The result lies from 0 up to, but not including, 2000 km.
  if (gridNorthing < 0.0)
    gridNorthing += TWO_MILLION;
  gridNorthing += northingOffset;
  // One added cycle is enough, because each band's minimum is less than 2000 km above its offset.
  // For 18SUJ row J gives 800000, less 500000 is 300000; band S adds 2000000, and 2300000 is below
  // 3500000, so the square starts at 4300000.
  if (gridNorthing < minNorthing)
    gridNorthing += TWO_MILLION;

  utmEasting = gridEasting + easting;
  utmNorthing = gridNorthing + northing;
  northern = band > 'M';
  return 0;
}

int Mgrs::convertMgrsToUps(const std::string& letters, double easting, double northing,
  bool& northPole, double& upsEasting, double& upsNorthing, std::string* err)
{
  if (letters.size() != 3)
    return fail(err, "Invalid UPS coordinate: GZD string must be 3 characters.");

  const UpsLetterRow* layout = nullptr;
  for (const UpsLetterRow& candidate : UPS_ROWS)
  {
    if (letters[0] == candidate.letter)
      layout = &candidate;
  }
  if (layout == nullptr)
    return fail(err, "Invalid UPS coordinate: First letter of GZD must be A, B, Y, or Z.");
  northPole = layout->northPole;

  const unsigned char column = letterAt(letters, 1);
  const unsigned char row = letterAt(letters, 2);
  // The letters excluded by name can lie between firstColumn and lastColumn, yet name no square.
  // The subtractions below close the gaps they leave.
  if (column < layout->firstColumn || column > layout->lastColumn ||
    column == 'D' || column == 'E' || column == 'M' || column == 'N' || column == 'V' || column == 'W')
    return fail(err, "Grid column letter is not valid for provided GZD.");
  // Row letters run from A; anything below A is no row letter either
  if (row > layout->lastRow || row < 'A')
    return fail(err, "Grid row letter is outside of the range of possible values.");

  double gridNorthing = (row - 'A') * ONE_HUNDRED_KM + layout->falseNorthing;
  if (row > 'I')
    gridNorthing -= ONE_HUNDRED_KM;
  if (row > 'O')
    gridNorthing -= ONE_HUNDRED_KM;

  double gridEasting = (column - layout->firstColumn) * ONE_HUNDRED_KM + layout->falseEasting;
  if (layout->firstColumn == 'A')
  {
    // Each step removes the letters skipped so far: D and E, then I, then M, N and O. Column P is
    // 15 letters after A but the tenth in use, so it starts 900 km east of A.
    if (column > 'C')
      gridEasting -= 200000.0;
    if (column > 'I')
      gridEasting -= ONE_HUNDRED_KM;
    if (column > 'L')
      gridEasting -= 300000.0;
  }
  else
  {
    // Counted from J the gaps are M, N, O and then V, W: X is 14 letters on, but 900 km east.
    if (column > 'L')
      gridEasting -= 300000.0;
    if (column > 'U')
      gridEasting -= 200000.0;
  }

  // ZAH without digits gives 2000000 + 0 and 1300000 + 700000, which is exactly the pole that
  // convertUpsToGeodetic handles separately.
  upsEasting = gridEasting + easting;
  upsNorthing = gridNorthing + northing;
  return 0;
}

int Mgrs::convertUtmToGeodetic(int zone, bool northern, double easting, double northing,
  double& lat, double& lon, std::string* err)
{
  if (zone < 1 || zone > 60)
    return fail(err, "Invalid UTM coordinate: Zone is not in range 1-60.");
  // Written so that NaN fails the range tests as well
  if (!(easting >= 0.0 && easting <= 1000000.0))
    return fail(err, "Invalid UTM coordinate: Easting is not within expected range.");
  if (!(northing >= 0.0 && northing <= 10000000.0))
    return fail(err, "Invalid UTM coordinate: Northing is not within expected range.");

  // Southern northings count up to 10000000 at the equator, so this turns them into negative
  // distances and, through mu, into southern latitudes.
  const double trueNorthing = northern ? northing : northing - UTM_FALSE_NORTHING_SOUTH;
  const double mu = trueNorthing / UTM_K0_RECTIFYING_RADIUS;

  // Footpoint latitude
  const double cosMu = std::cos(mu);
  const double cos2Mu = cosMu * cosMu;
  // phi1 is the latitude on the central meridian that has this northing; the series below correct
  // it for the distance east or west.
  const double phi1 = mu + std::sin(mu) * cosMu *
    (UTM_FOOTPOINT_1 + UTM_FOOTPOINT_2 * cos2Mu + UTM_FOOTPOINT_3 * cos2Mu * cos2Mu +
     UTM_FOOTPOINT_4 * cos2Mu * cos2Mu * cos2Mu);

  const double sinPhi1 = std::sin(phi1);
  const double cosPhi1 = std::cos(phi1);
  const double tanPhi1 = std::tan(phi1);
  const double t = tanPhi1 * tanPhi1;
  const double eta2 = UTM_EP2 * cosPhi1 * cosPhi1;
  const double d = (easting - UTM_FALSE_EASTING) * std::sqrt(1.0 - WGS_E2 * sinPhi1 * sinPhi1) / UTM_K0_SEMI_MAJOR;
  const double d2 = d * d;

  // Latitude uses even powers of d and longitude odd ones, so points mirrored about the central
  // meridian share a latitude. At easting 500000 d is 0, leaving phi1 and the central meridian
  // itself, -75 degrees for zone 18.
  lat = phi1 - (tanPhi1 / 2.0) * (1.0 + eta2) * d2 *
    (1.0 + d2 * (-(1.0 / 12.0) * (5.0 + 3.0 * t + eta2 - 9.0 * t * eta2 - 4.0 * eta2 * eta2) +
      d2 * (1.0 / 360.0) * (61.0 + 90.0 * t + 45.0 * t * t + eta2 * (46.0 - 252.0 * t - 90.0 * t * t))));

  lon = (6.0 * zone - 183.0) * DEG2RAD + (d / cosPhi1) *
    (1.0 + d2 * (-(1.0 / 6.0) * (1.0 + 2.0 * t + eta2) +
      d2 * ((1.0 / 120.0) * (5.0 + 28.0 * t + 24.0 * t * t + eta2 * (6.0 + 8.0 * t)) -
        d2 * (1.0 / 5040.0) * (61.0 + 662.0 * t + 1320.0 * t * t + 720.0 * t * t * t))));

  // A square of zone 1 or 60 may reach across the 180 degree meridian: wrap into (-pi, pi]
  // before checking (values already inside are left as they are)
  if (lon > PI || lon <= -PI)
  {
    // remainder brings -180.5 degrees to 179.5, but can return -pi itself, which the next test
    // moves to +pi.
    lon = std::remainder(lon, TWO_PI);
    if (lon <= -PI)
      lon += TWO_PI;
  }
  if (!(lat >= -HALF_PI && lat <= HALF_PI && lon >= -PI && lon <= PI))
    return fail(err, "UTM to geodetic conversion resulted in position outside valid range.");
  return 0;
}

int Mgrs::convertUpsToGeodetic(bool northPole, double easting, double northing,
  double& lat, double& lon, std::string* err)
{
  // Written so that NaN fails the range tests as well
  if (!(easting >= 0.0 && easting <= 4000000.0))
    return fail(err, "Easting (" + upsValueText(easting) + ") is not within the range of UPS: [4000000, 0].");
  if (!(northing >= 0.0 && northing <= 4000000.0))
    return fail(err, "Northing (" + upsValueText(northing) + ") is not within the range of UPS: [4000000, 0].");

  const double x = easting - UPS_FALSE_EASTING_NORTHING;
  const double y = northing - UPS_FALSE_EASTING_NORTHING;
  // At the pole t would be 0 and 1/t infinite, and no longitude is defined; 0 is the chosen
  // answer.
  if (x == 0.0 && y == 0.0)
  {
    lat = northPole ? HALF_PI : -HALF_PI;
    lon = 0.0;
    return 0;
  }

  const double rho = hypot_(x, y);
  const double t = UPS_RHO_TO_T * rho;
  // t shrinks to 0 towards the pole, so taup, the tangent of the conformal latitude, grows without
  // bound there; t = 1 would be the equator.
  const double taup = (rho == 0.0) ? UPS_TAUP_AT_POLE : (1.0 / t - t) / 2.0;
  const double tau = tauf_(taup);
  if (northPole)
  {
    lat = std::atan2(tau, 1.0);
    // In the north the zero meridian runs from the pole towards smaller northings, in the south
    // towards larger ones, hence the sign of y. Easting 3000000 with northing 2000000 is 90
    // degrees east at either pole.
    lon = std::atan2(x, -y);
  }
  else
  {
    lat = -std::atan2(tau, 1.0);
    lon = std::atan2(x, y);
  }
  return 0;
}

void Mgrs::getGridValues_(int zone, char& firstColumn, char& lastColumn, double& rowOffset)
{
  // The three column sets repeat every third zone: zone 18 leaves remainder 0 and gets S to Z.
  switch (zone % 3)
  {
  case 1:
    firstColumn = 'A';
    lastColumn = 'H';
    break;
  case 2:
    firstColumn = 'J';
    lastColumn = 'R';
    break;
  default:
    firstColumn = 'S';
    lastColumn = 'Z';
    break;
  }
  rowOffset = (zone % 2 == 0) ? 500000.0 : 0.0;
}

int Mgrs::getLatitudeBandMinNorthing_(char band, double& minNorthing, double& northingOffset)
{
  // Minimum northing and northing offset of bands A to Z; -1 marks no band
  static const double BANDS[26][2] = {
    {-1.0, -1.0},            // A
    {-1.0, -1.0},            // B
    {1100000.0, 0.0},        // C
    {2000000.0, 2000000.0},  // D
    {2800000.0, 2000000.0},  // E
    {3700000.0, 2000000.0},  // F
    {4600000.0, 4000000.0},  // G
    {5500000.0, 4000000.0},  // H
    {-1.0, -1.0},            // I
    {6400000.0, 6000000.0},  // J
    {7300000.0, 6000000.0},  // K
    {8200000.0, 8000000.0},  // L
    {9100000.0, 8000000.0},  // M
    {0.0, 0.0},              // N
    {-1.0, -1.0},            // O
    {800000.0, 0.0},         // P
    {1700000.0, 0.0},        // Q
    {2600000.0, 2000000.0},  // R
    {3500000.0, 2000000.0},  // S
    {4400000.0, 4000000.0},  // T
    {5300000.0, 4000000.0},  // U
    {6200000.0, 6000000.0},  // V
    {7000000.0, 6000000.0},  // W
    {7900000.0, 6000000.0},  // X
    {-1.0, -1.0},            // Y
    {-1.0, -1.0},            // Z
  };
  // Must precede the lookup: a byte above 0x7F may arrive as a negative char and would index
  // outside the table.
  if (band < 'A' || band > 'Z')
    return 1;
  const double* entry = BANDS[band - 'A'];
  if (entry[0] < 0.0)
    return 1;
  minNorthing = entry[0];
  northingOffset = entry[1];
  return 0;
}

double Mgrs::atanh_(double x)
{
  // Needs |x| below 1; taupf_ passes UPS_E times a sine, so it stays near 0.08 at most.
  return (std::log(1.0 + x) - std::log(1.0 - x)) / 2.0;
}

double Mgrs::hypot_(double x, double y)
{
  double a = std::fabs(x);
  double b = std::fabs(y);
  // Dividing by the larger side avoids squaring large values: 3 and 4 give 4 * sqrt(1 + 0.75 *
  // 0.75) = 5. When both are 0 the division is skipped.
  if (a < b)
    std::swap(a, b);
  if (a != 0.0)
    b /= a;
  return a * std::sqrt(1.0 + b * b);
}

double Mgrs::taupf_(double tau)
{
  // tau1 is the secant of the latitude, which makes tau / tau1 its sine.
  const double tau1 = hypot_(1.0, tau);
  const double sig = std::sinh(UPS_E * atanh_(UPS_E * tau / tau1));
  return tau * hypot_(1.0, sig) - sig * tau1;
}

double Mgrs::tauf_(double taup)
{
  // Relative for large taup and absolute below 1, since near a pole taup is huge and a fixed
  // tolerance would be finer than a double can resolve.
  const double tolerance = UPS_TOLERANCE * (std::fabs(taup) >= 1.0 ? std::fabs(taup) : 1.0);
  double tau = taup / WGS_ESQC;
  for (int i = 0; i < 5; ++i)
  {
    // Here tau1 is the conformal tangent of the current guess, unlike tau1 in taupf_. Its distance
    // from taup, divided by the slope of taupf_, is the Newton step; after five rounds the last
    // guess is returned as it stands.
    const double tau1 = taupf_(tau);
    const double dtau = (taup - tau1) * (1.0 + WGS_ESQC * tau * tau) /
      (WGS_ESQC * hypot_(1.0, tau) * hypot_(1.0, tau1));
    tau += dtau;
    if (std::fabs(dtau) < tolerance)
      break;
  }
  return tau;
}

}
