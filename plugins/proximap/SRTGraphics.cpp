/*
 * Keeps an animated line and a label in the host's scene for each flagged platform, and writes the
 * label text. An update takes the old lines away, draws again from the cache entries and deletes
 * the associations left without a line, so lineId also marks what was drawn this time. The cache
 * has to be refreshed before update runs, since positions, bearings and flags all come from its
 * entries. Label contents are remade only when their recorded inputs differ.
 */
#include "plugins/proximap/SRTGraphics.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/Calculations.h"
#include "core/Constants.h"
#include "framework/display/PIKorvidGraphics.h"
#include "framework/display/PIKorvidLandmarks.h"
#include "plugins/proximap/SRTFormat.h"
#include "plugins/proximap/SRTSettings.h"
#include "utils/UnitConvenienceFunctions.h"

namespace
{
// The two patterns share no bit and together fill all sixteen, so the colours alternate in runs of
// eight without overlap or gap.
constexpr unsigned int STIPPLE_1 = 0xFF00;
constexpr unsigned int STIPPLE_2 = 0x00FF;
constexpr double LINE_WIDTH = 1.0;
constexpr int ARC_SEGMENTS = 50;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

struct Abbreviation
{
  int code;
  const char* text;
};

// The labels' own unit texts; other codes take the utility library's.
const Abbreviation ABBREVIATIONS[] = {
    {1, "secs"},   {2, "mins"},  {3, "hrs"},     {4, "jul"},      {5, "mon"},   {6, "dtg"},
    {10, "rad"},   {11, "deg"},  {15, "bam"},    {16, "mil"},     {17, "mrad"}, {20, "m"},
    {21, "km"},    {22, "yd"},   {23, "sm"},     {24, "ft"},      {25, "in"},   {26, "nm"},
    {27, "cm"},    {28, "mm"},   {29, "kyd"},    {30, "dm"},      {31, "fm"},   {32, "kf"},
    {40, "m/sec"}, {41, "km/hr"}, {42, "kts"},   {43, "mph"},     {44, "ft/sec"}, {46, "km/sec"},
    {47, "dm/hr"}, {48, "yd/sec"}};
}

std::string SRTGraphics::unitAbbreviation(int unitCode)
{
  // A code without a row, such as 12, falls through to the utility library's text.
  for (const Abbreviation& a : ABBREVIATIONS)
  {
    if (a.code == unitCode)
      return a.text;
  }
  return UTILS::unitsGetTypeAbbrevStringNoNull(static_cast<UTILS::UnitType_t>(unitCode));
}

SRTGraphics::Association::Association(std::uint64_t platform, std::uint64_t reference)
    : platformId(platform), referenceId(reference)
{
}

// Removes only what still has an id. Code that removes a host object earlier must set its id back
// to NO_ID, or the object would be removed a second time here.
SRTGraphics::Association::~Association()
{
  if (lineId != NO_ID)
    PIKorvid::removeAnimatedLine(lineId);
  if (landmarkId != NO_ID)
    PIKorvid::removeKorv3dLandmark(landmarkId);
}

SRTGraphics::SRTGraphics(const SRTSettings& settings, const SRTCache& cache)
    : inHost_(SRTCache::inKorvid()), settings_(settings), cache_(cache)
{
}

SRTGraphics::~SRTGraphics() = default;

void SRTGraphics::update(const std::set<std::uint64_t>& ids)
{
  if (!inHost_)
    return;
  // With lines switched off the host objects go but the associations stay. Their landmarkId of
  // NO_ID makes the next draw build the label afresh, even if its inputs are the same.
  if (!settings_.drawLines)
  {
    for (auto& item : associations_)
    {
      Association& a = *item.second;
      if (a.lineId != NO_ID)
        PIKorvid::removeAnimatedLine(a.lineId);
      if (a.landmarkId != NO_ID)
        PIKorvid::removeKorv3dLandmark(a.landmarkId);
      a.lineId = NO_ID;
      a.landmarkId = NO_ID;
    }
    return;
  }
  // Every line goes before anything is drawn, so that after the drawing loop NO_ID can only mean
  // that no line was made in this update.
  for (auto& item : associations_)
  {
    Association& a = *item.second;
    if (a.lineId != NO_ID)
      PIKorvid::removeAnimatedLine(a.lineId);
    a.lineId = NO_ID;
  }
  const std::uint64_t referenceId = settings_.reference();
  const SRTCache::CacheEntry* reference = cache_.get(referenceId);
  if (reference != nullptr)
  {
    for (const std::uint64_t id : ids)
    {
      // The reference may be in the watched set too; a line from it to itself would have no
      // length.
      if (id == referenceId)
        continue;
      const SRTCache::CacheEntry* platform = cache_.get(id);
      if (platform != nullptr && platform->drawAssociation)
        drawAssociation_(platform, reference);
    }
  }
  // Erasing an association runs its destructor, which also takes away a landmark left from an
  // earlier update. The iterator comes from erase because the old one is no longer valid.
  for (auto it = associations_.begin(); it != associations_.end();)
  {
    if (it->second->lineId == NO_ID)
      it = associations_.erase(it);
    else
      ++it;
  }
}

std::string SRTGraphics::labelText(const SRTCache::CacheEntry& entry) const
{
  const double range = UTILS::unitsConvertValue(UTILS::UNITS_METERS,
                                                static_cast<UTILS::UnitType_t>(settings_.distanceUnits),
                                                entry.groundDistance);
  // The entry holds both directions in true radians, so the setting only picks one. A bearing of
  // 0.7854 prints as 45, and one of 6.28 (359.8 degrees) as 360.
  double bearing = settings_.useToRefHeading ? entry.bearingToSource : entry.bearingFromSource;
  const char* north = "T";
  if (settings_.useMagVar)
  {
    bearing = cache_.toMagnetic(bearing);
    north = "M";
  }
  // A magnetic bearing is unknown while the variance is.
  std::string text = std::isfinite(bearing) ? srtFormat("%lld%s %s", srtRoundHalfAway(DEGREES_PER_RADIAN * bearing),
                                                        korvCore::STR_DEGREE_SYMBOL_ASCII.c_str(), north)
                                            : std::string("---");
  text += srtFormat(" %lld %s", srtRoundHalfAway(range), unitAbbreviation(settings_.distanceUnits).c_str());
  if (settings_.includeAltitude)
  {
    const double altitude = UTILS::unitsConvertValue(UTILS::UNITS_METERS,
                                                     static_cast<UTILS::UnitType_t>(settings_.altitudeUnits),
                                                     entry.altitude);
    // Rounding to tenths first settles halves away from zero instead of leaving them to printf:
    // 0.25 becomes 2.5, then 3, and prints as 0.3. Likewise 1234.56 prints as 1234.6.
    const double tenths = static_cast<double>(srtRoundHalfAway(altitude * 10.0)) / 10.0;
    // The suffix only names the datum; no conversion happens here. The cache must have been
    // updated with the same mean sea level choice for the suffix to fit entry.altitude.
    const char* datum = !settings_.includeVerticalDatum ? "" : settings_.useMslAlt ? " MSL" : " HAE";
    text += srtFormat(" %.1lf %s%s", tenths, unitAbbreviation(settings_.altitudeUnits).c_str(), datum);
  }
  return text;
}

void SRTGraphics::drawAssociation_(const SRTCache::CacheEntry* platform, const SRTCache::CacheEntry* reference)
{
  if (platform == nullptr || reference == nullptr)
    return;
  // The map creates an empty slot for a new platform, filled just below. An existing one keeps its
  // landmark and recorded inputs.
  std::unique_ptr<Association>& slot = associations_[platform->id];
  if (!slot)
  {
    slot = std::make_unique<Association>(platform->id, reference->id);
    // Only the landmark's text shows, not its icon.
    slot->label.scaleVolume = PIData::PIPoint{0.0, 0.0, 0.0};
  }
  Association& a = *slot;
  a.referenceId = reference->id;

  if (a.lineId != NO_ID)
    PIKorvid::removeAnimatedLine(a.lineId);
  // Both ends use the ellipsoid altitude, not the altitude field, so switching the datum option
  // changes the label's number but does not move the line. If the host answers NO_ID, update
  // deletes this association in its final loop.
  a.lineId = PIKorvid::createAnimatedLine(
      reference->point.position.x, reference->point.position.y, reference->ellipsoidAltitude,
      platform->point.position.x, platform->point.position.y, platform->ellipsoidAltitude, STIPPLE_1, STIPPLE_2,
      settings_.stipple1Color, settings_.stipple2Color, LINE_WIDTH, ARC_SEGMENTS, 0.0, 0.0, -1.0, false);

  // The label is a function of these alone: unchanged, it stays as it is.
  const SRTSettings& s = settings_;
  // Anything new that labelText or the label's position comes to depend on must be added here, or
  // the label would keep its old content. The reference's latitude and longitude are left out
  // because the label uses them only through the bearings, elevation and distance. Any other input
  // that is NaN never equals itself, so the label is then remade at each update.
  std::vector<double> inputs = {platform->point.position.x,
                                platform->point.position.y,
                                platform->ellipsoidAltitude,
                                reference->ellipsoidAltitude,
                                platform->bearingFromSource,
                                platform->bearingToSource,
                                platform->elevationFromSource,
                                platform->groundDistance,
                                platform->altitude,
                                // an unknown (NaN) variance compares equal to itself
                                std::isnan(cache_.magneticVariance()) ? HUGE_VAL : cache_.magneticVariance(),
                                static_cast<double>(s.distanceUnits),
                                static_cast<double>(s.altitudeUnits),
                                static_cast<double>(s.includeAltitude),
                                static_cast<double>(s.includeVerticalDatum),
                                static_cast<double>(s.useMagVar),
                                static_cast<double>(s.useMslAlt),
                                static_cast<double>(s.useToRefHeading),
                                static_cast<double>(s.textColor)};
  if (a.landmarkId == NO_ID || inputs != a.labelInputs || s.font != a.labelFont)
  {
    korvCore::Vec3 labelPoint;
    // Starts at the platform and goes back towards the reference for half the ground distance, so
    // platforms 10000 m apart get their label 5000 m from either.
    korvCore::calculateGeodeticEndPoint(
        korvCore::Vec3(platform->point.position.x, platform->point.position.y, platform->ellipsoidAltitude),
        platform->bearingToSource, platform->elevationFromSource, platform->groundDistance / 2.0, labelPoint);
    // Only latitude and longitude come from the computed end point. The height is the mean of both
    // ends: 1000 m and 3000 m put the label at 2000 m.
    a.label.position = PIData::PIPoint{labelPoint.lat(), labelPoint.lon(),
                                       (reference->ellipsoidAltitude + platform->ellipsoidAltitude) / 2.0};
    a.label.referenceFrame.coordSystem = PIData::PI_COORDSYS_LLA;
    a.label.textSettings.color = s.textColor;
    a.label.textSettings.fontName = s.font;
    a.label.labelString = labelText(*platform);
    // Recorded only once the label is rebuilt, so the next comparison is with what the label
    // really shows.
    a.labelInputs.swap(inputs);
    a.labelFont = s.font;
  }

  // An existing landmark is updated in place and keeps its id, whether or not the label was remade
  // above.
  if (a.landmarkId == NO_ID)
    a.landmarkId = PIKorvid::createKorv3dLandmark(&a.label);
  else
    PIKorvid::updateKorv3dLandmark(a.landmarkId, &a.label);
}
