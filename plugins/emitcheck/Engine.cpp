// The validation engine: platforms, reports, emitters and matching.
#include "plugins/emitcheck/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <chrono>

#include "core/Calculations.h"
#include "core/String.h"
#include "core/TimeFormatter.h"
#include "core/Vec3.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "utils/TimeStringFunctions.h"

using namespace PLUGIN_UTILS;

namespace
{
// 180 divided by pi; the azimuth that TrackBearing converts is in radians.
constexpr double kRadiansToDegrees = 57.29577951308232;

// Letter case folded as ASCII, whatever the locale.
bool sameIgnoringCase(const std::string& a, const std::string& b)
{
  return a.size() == b.size() && korvCore::caseEqual(a, b);
}

bool sameIgnoringCase(const FX::FXString& a, const std::string& b)
{
  return a.length() == static_cast<FX::FXint>(b.size()) &&
         korvCore::caseEqual(std::string(a.text(), static_cast<std::size_t>(a.length())), b);
}

std::string text(const FX::FXString& s) { return std::string(s.text(), static_cast<std::size_t>(s.length())); }

FX::FXString fox(const std::string& s) { return FX::FXString(s.data(), static_cast<FX::FXint>(s.size())); }

// The LLA frame of every point the engine asks for.
PIData::PICoordReferenceFrame llaFrame()
{
  PIData::PICoordReferenceFrame frame;
  frame.coordSystem = PIData::PI_COORDSYS_LLA;
  frame.originLla = PIData::PI_INVALID_POINT;
  frame.verticalDatum = PIData::PI_VERTDATUM_WGS84;
  frame.userVertOffsetValue = 0.0;
  frame.magneticVariance = PI_MAGVAR_TRUE;
  frame.userMagVarValue = 0.0;
  frame.tpXOffset = frame.tpYOffset = frame.tpAngle = 0.0;
  frame.referenceTimeEci = 0.0;
  return frame;
}

// getDataPoint answers true on failure, hence the negation. The point is reset first, so nothing
// of an earlier query stays in it.
bool pointAt(unsigned long id, double time, PIData::PIPlatformPoint& point)
{
  point = PIData::PIPlatformPoint();
  return !PIData::getDataPoint(id, time, &point, PIData::PI_RETRIEVE_INTERPOLATE, llaFrame());
}

korvCore::Vec3 lla(const PIData::PIPlatformPoint& p) { return korvCore::Vec3(p.position.x, p.position.y, p.position.z); }
}

Engine::Engine() = default;

Engine::~Engine() { ClearDrawing(); }

// ---- platforms and reports ------------------------------------------------------

std::vector<std::string> Engine::EntityRemoved(unsigned long id)
{
  // The reports of a removed platform are unbound, not erased, because validation rows hold plain
  // pointers to rackets and emitters. With valid false the matching passes over them until a later
  // validation binds them again. The answer is the names of the units that lost their platform.
  std::vector<std::string> gone;
  entityStrings.removeEntity(id);
  platforms.erase(std::remove_if(platforms.begin(), platforms.end(),
                                 [id](const std::unique_ptr<Platform>& p) { return p->id == id; }),
                  platforms.end());
  for (const auto& racket : rackets)
  {
    if (racket->platformId != id)
      continue;
    racket->platformId = 0;
    racket->valid = false;
    gone.push_back(racket->unit);
  }
  for (const auto& emitter : emitters)
  {
    // A beam goes with its platform (and is reported first).
    if (emitter->beamId == id)
      emitter->beamId = 0;
    if (emitter->platformId != id)
      continue;
    emitter->platformId = 0;
    emitter->beamId = 0;
    emitter->valid = false;
    gone.push_back(emitter->unit);
  }
  // One unit can own several emitters and rackets. unique drops only neighbours that are equal, so
  // the names are sorted first.
  std::sort(gone.begin(), gone.end());
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  return gone;
}

bool Engine::GetPlatforms(std::vector<std::string>* messages)
{
  // The list is rebuilt from nothing, so the used marks set by FindPlatform go with the old
  // records.
  platforms.clear();
  std::vector<unsigned long> ids;
  PIData::getPlatformList(&ids);
  for (unsigned long id : ids)
  {
    PIData::PIPlatformHeader header;
    if (PIData::getHeader(id, &header))
      continue;  // the host could not say what the platform is called
    auto platform = std::make_unique<Platform>();
    platform->id = id;
    // Only the part before the first colon is the name reports refer to: "ALPHA 1 : lead" is
    // stored as "ALPHA 1".
    const std::size_t colon = header.name.find(':');
    if (colon == std::string::npos)
      platform->name = header.name;
    else
      platform->name = trim(std::string_view(header.name).substr(0, colon));
    platforms.push_back(std::move(platform));
  }
  if (platforms.empty())
  {
    messages->push_back("Error: No platforms defined in Korvid.");
    return false;
  }
  return true;
}

unsigned long Engine::FindPlatform(const std::string& name)
{
  // Compares in upper case and marks the platform found as used, so a lookup has a side effect. 0
  // stands for not found, which is why callers treat an id of 0 as no platform.
  const std::string wanted = korvCore::upperCase(name);
  for (const auto& platform : platforms)
  {
    if (platform->name.size() == wanted.size() && korvCore::upperCase(platform->name) == wanted)
    {
      platform->used = true;
      return platform->id;
    }
  }
  return 0;
}

bool Engine::GetPlatformPoint(double time, const std::string& name, PIData::PIPlatformPoint* point)
{
  const unsigned long id = FindPlatform(name);
  if (id == 0)
    return false;
  // The time is held to the platform's own data span before a point is interpolated; both ends of
  // the span count as inside.
  if (PIData::getEarliestTime(id) > time || time > PIData::getLatestTime(id))
    return false;
  return pointAt(id, time, *point);
}

std::string Engine::getYearOfData()
{
  // Takes the earliest time of the first platform that has data, prints it as an ordinal time text
  // with its year and reads the year back from that text. "2008" is the answer when no platform
  // has data or the text cannot be made.
  const int referenceYear = PIData::getReferenceYear();
  std::vector<unsigned long> ids;
  PIData::getPlatformList(&ids);
  for (unsigned long id : ids)
  {
    const double first = PIData::getEarliestTime(id);
    if (first == PIData::PI_INVALID_DOUBLE)
      continue;
    try
    {
      const std::string ordinal = UTILS::printTimeString(first, referenceYear, korvCore::FMT_ORDINAL, 5, true, false,
                                                         UTILS::NUMERIC_DECIMAL);
      return std::to_string(UTILS::getYearFromTimeString(ordinal, true));
    }
    catch (const std::exception&)
    {
      break;  // a reference year the time texts cannot place
    }
  }
  return "2008";
}

namespace
{
// Binds each report of a list to its platform (the twins ValidateRackets and
// ValidateEmitters).
template <class List>
bool bindReports(Engine& engine, List& reports, const char* noneText, const char* opening, const char* noValidText,
                 std::vector<std::string>* messages)
{
  // Looks up the platform of each report by its unit name and stores the span of its data, which
  // later limits the bearing search. A report that fails gets a message and valid false, but the
  // whole fails only if no report is left valid. GetPlatforms must have run before, since
  // FindPlatform searches the list it builds.
  if (reports.empty())
  {
    messages->push_back(noneText);
    return false;
  }
  bool anyValid = false;
  for (auto& report : reports)
  {
    report->valid = true;
    report->platformId = engine.FindPlatform(report->unit);
    if (report->platformId == 0)
    {
      report->valid = false;
      messages->push_back(std::string(opening) + korvCore::quotedForMessage(report->unit) + " does not exist.");
    }
    else
    {
      report->trackBegin = PIData::getEarliestTime(report->platformId);
      report->trackEnd = PIData::getLatestTime(report->platformId);
      if (report->trackBegin == PIData::PI_INVALID_DOUBLE || report->trackEnd == PIData::PI_INVALID_DOUBLE)
      {
        report->valid = false;
        messages->push_back(std::string(opening) + korvCore::quotedForMessage(report->unit) +
                            " exists but has no assoicated data.");
      }
    }
    anyValid = anyValid || report->valid;
  }
  if (!anyValid)
  {
    messages->push_back(noValidText);
    return false;
  }
  return true;
}
}

bool Engine::ValidateRackets(std::vector<std::string>* messages)
{
  return bindReports(*this, rackets, "Error: Must select at least one Racket Report", "Error: The racket platform ",
                     "Error: No valid rackets defined.", messages);
}

bool Engine::ValidateEmitters(std::vector<std::string>* messages)
{
  return bindReports(*this, emitters, "Error: Must define at least one Emitter", "Error: The emitter platform ",
                     "Error: No valid emitters defined.", messages);
}

// ---- emitters ---------------------------------------------------------------------

Band* Engine::FindBand(BANDTYPE type)
{
  // If several band reports cover the same band, the first one loaded is taken.
  for (const auto& band : bands)
    if (band->bandType == type)
      return band.get();
  return nullptr;
}

bool Engine::FindRadarName(const DebriefEntry* entry, const Band* band, BandEntry** found)
{
  // The first line with the signal number wins when a band report lists it twice. On false, found
  // is left untouched, so the caller sets it to null beforehand.
  for (const auto& candidate : band->entries)
  {
    if (candidate->signal == entry->signal)
    {
      *found = candidate.get();
      return true;
    }
  }
  return false;
}

bool Engine::FindEmitterToUpdate(const Debrief* debrief, const DebriefEntry* entry, Emitter** found)
{
  // Unit, debrief file and signal number together identify an emitter. A signal switched on in two
  // lines of one debrief thus gives one Emitter with two periods, while the same signal in another
  // debrief file gets an Emitter of its own.
  for (const auto& emitter : emitters)
  {
    if (sameIgnoringCase(emitter->unit, debrief->callSign) && emitter->debriefFile == debrief->fileName &&
        emitter->signal == static_cast<std::uint32_t>(entry->signal))
    {
      *found = emitter.get();
      return true;
    }
  }
  return false;
}

bool Engine::GetEmittersFromDebriefAndBand()
{
  if (debriefs.empty())
    return false;
  // A running report still has rows to match against these emitters, so it is ended before they
  // are destroyed.
  if (run_.running)
    CancelReport();
  // The rows point into the emitters about to go (what the person gave them is kept
  // for the rows made next), and their beams would be left in the view with nothing
  // to remove them.
  keepRows_();
  releaseRetired_();
  for (const auto& emitter : emitters)
    if (emitter->beamId != 0)
      PIData::removePlatformBeamOrGate(emitter->beamId, true);
  emitters.clear();

  for (const auto& debrief : debriefs)
  {
    // A debrief with no band report mapped to it yields no emitters, as there is nothing to turn
    // its signal numbers into radar names.
    if (debrief->band == nullptr)
      continue;
    const Band* band = debrief->band;
    for (const auto& entry : debrief->entries)
    {
      BandEntry* bandEntry = nullptr;
      // A signal the band report does not list is passed over without a message.
      if (!FindRadarName(entry.get(), band, &bandEntry))
        continue;
      Emitter* emitter = nullptr;
      if (!FindEmitterToUpdate(debrief.get(), entry.get(), &emitter))
      {
        auto made = std::make_unique<Emitter>();
        // Takeoff and landing stand in for COMEX and FINEX. The new emitter has valid false and no
        // platform id until ValidateEmitters binds it, so it cannot be matched before that.
        made->unit = debrief->callSign;
        made->comexText = debrief->takeoffText;
        made->comexTime = debrief->takeoffTime;
        made->finexText = debrief->landingText;
        made->finexTime = debrief->landingTime;
        made->debriefFile = debrief->fileName;
        made->bandFile = band->fileName;
        made->bandType = band->bandType;
        made->radarName = bandEntry->radarName;
        made->pri = bandEntry->pri;
        made->pw = bandEntry->pw;
        made->rf = bandEntry->rf;
        made->scan = bandEntry->scan;
        made->signal = static_cast<std::uint32_t>(bandEntry->signal);
        // The plain pointer is taken before the move; the vector then owns the same object, so the
        // pointer stays good for adding the period below.
        emitter = made.get();
        emitters.push_back(std::move(made));
      }
      auto period = std::make_unique<EmitterEntry>();
      period->name = bandEntry->radarName;
      period->onText = entry->onText;
      period->onTime = entry->onTime;
      period->offText = entry->offText;
      period->offTime = entry->offTime;
      period->debriefLineNumber = entry->lineNumber;
      period->bandLineNumber = bandEntry->lineNumber;
      emitter->entries.push_back(std::move(period));
    }
  }
  return true;
}

// ---- matching -----------------------------------------------------------------------

bool Engine::TrackBearing(double time, unsigned long from, unsigned long to, double* bearing)
{
  // Both platforms need a point at this time; if one has none the answer is false and bearing is
  // not written.
  PIData::PIPlatformPoint a;
  PIData::PIPlatformPoint b;
  if (!pointAt(from, time, a) || !pointAt(to, time, b))
    return false;
  double azimuth = 0.0;
  korvCore::calculateAbsAzEl(lla(a), lla(b), &azimuth, nullptr, nullptr, korvCore::WGS_84, nullptr);
  *bearing = Bearing360to180(azimuth * kRadiansToDegrees);
  return true;
}

double Engine::CalculateBestBearing(double start, double end, unsigned long from, double reported, unsigned long to,
                                    double* bearingTime)
{
  *bearingTime = -1.0;
  // An empty span comes from callers whose time limits do not overlap, and gives NO_BEARING with a
  // time of -1.
  if (end < start)
    return NO_BEARING;
  double previous = NO_BEARING;
  double best = NO_BEARING;
  // Samples the bearing once a second, both ends included. If two neighbouring samples lie on
  // either side of the reported bearing, it was truly passed in between and is itself the answer:
  // differences of -0.4 and then 0.3 return the reported value. Otherwise the sample closest to it
  // is remembered.
  for (double t = start; t <= end; t += 1.0)
  {
    double current = 0.0;
    if (!TrackBearing(t, from, to, &current))
      return previous;
    // On the first sample previous equals current, so both differences are the same and no
    // crossing can be found yet.
    if (previous == NO_BEARING)
    {
      best = previous = current;
      *bearingTime = t;
    }
    const double previousDiff = BearingDelta(previous, reported);
    const double currentDiff = BearingDelta(current, reported);
    // The difference also changes sign where the bearing passes the direction opposite to the
    // reported one, for example from 179 to -179. Requiring one side to be within 45 degrees keeps
    // that from counting as a crossing.
    const bool near = std::fabs(previousDiff) < 45.0 || std::fabs(currentDiff) < 45.0;
    if (near && ((previousDiff < 0.0 && currentDiff >= 0.0) || (previousDiff > 0.0 && currentDiff <= 0.0)))
    {
      *bearingTime = t;
      return reported;
    }
    previous = current;
    if (std::fabs(currentDiff) < std::fabs(BearingDelta(best, reported)))
    {
      *bearingTime = t;
      best = current;
    }
  }
  // Cut towards zero to one decimal: 47.38 gives 47.3 and -47.38 gives -47.3. A value such as
  // -0.04 would become -0, which the next line turns into 0.
  const double truncated = std::trunc(best * 10.0) / 10.0;
  return truncated == 0.0 ? 0.0 : truncated;  // never -0
}

EmitterEntry* Engine::FindBestEmitter(const Racket* racket, const RacketEntry* entry, double maxTimeDiff,
                                      double maxBearingDiff, double* bearing, double* bearingTime, Emitter** emitter)
{
  *emitter = nullptr;
  *bearing = NO_BEARING;
  *bearingTime = -1.0;
  // Larger than any difference between two bearings, so the first period measured is remembered
  // however far off it is.
  double smallest = 361.0;
  EmitterEntry* remembered = nullptr;
  const double t = entry->time;
  // The search has two levels. A period with the assessed name and a bearing within the limit ends
  // it at once, so among several such periods the first in list order wins, not the closest.
  // Without one, the answer is the period with the smallest bearing difference whatever its name,
  // which lets the report show what was probably heard.
  const std::string assessed = korvCore::upperCase(entry->assessedEmitter);
  for (const auto& candidate : emitters)
  {
    if (!candidate->valid)
      continue;
    for (const auto& period : candidate->entries)
    {
      // The period is widened by the tolerance on both sides: on at 100, off at 200 and a
      // tolerance of 30 accept times from 70 to 230, both included.
      if (!(period->onTime - maxTimeDiff <= t && t <= period->offTime + maxTimeDiff))
        continue;
      // The bearing is searched only where the tolerance around t, both tracks and the widened
      // period overlap. With t = 90, a tolerance of 30 and a period from 100 to 200, inside both
      // tracks, the span is 70 to 120.
      const double start = std::max({t - maxTimeDiff, racket->trackBegin, candidate->trackBegin,
                                      period->onTime - maxTimeDiff});
      const double end = std::min({t + maxTimeDiff, racket->trackEnd, candidate->trackEnd,
                                   period->offTime + maxTimeDiff});
      double sampleTime = -1.0;
      const double sample =
          CalculateBestBearing(start, end, racket->platformId, entry->assessedBearing, candidate->platformId,
                               &sampleTime);
      const double difference = std::fabs(BearingDelta(sample, entry->assessedBearing));
      // The comparison is strict, so a difference equal to the limit is not a match.
      if (korvCore::upperCase(period->name) == assessed && maxBearingDiff > difference)
      {
        *emitter = candidate.get();
        *bearing = sample;
        *bearingTime = sampleTime;
        return period.get();
      }
      // Also strict, so the earlier period stays when two are equally close. The three outputs are
      // replaced together with the remembered period and so always describe it.
      if (difference < smallest)
      {
        remembered = period.get();
        *emitter = candidate.get();
        *bearing = sample;
        *bearingTime = sampleTime;
        smallest = difference;
      }
    }
  }
  return remembered;
}

EmitterEntry* Engine::FindNamedEmitter(ValidationEntry* row, double maxTimeDiff, double* bearing, Emitter** emitter)
{
  *emitter = nullptr;
  *bearing = NO_BEARING;
  const double t = row->time;
  // The first period of the named radar that covers the row's time; else the
  // last period of that radar.
  EmitterEntry* taken = nullptr;
  Emitter* takenEmitter = nullptr;
  bool covers = false;
  // The break below leaves only the inner loop, so covers is tested here too; otherwise a later
  // emitter of the same unit could replace the period found.
  for (auto it = emitters.begin(); it != emitters.end() && !covers; ++it)
  {
    Emitter* candidate = it->get();
    if (!candidate->valid || !sameIgnoringCase(row->opforCallSign, candidate->unit))
      continue;
    for (const auto& period : candidate->entries)
    {
      if (!sameIgnoringCase(row->emitterName, period->name))
        continue;
      taken = period.get();
      takenEmitter = candidate;
      covers = period->onTime - maxTimeDiff <= t && t <= period->offTime + maxTimeDiff;
      if (covers)
        break;
    }
  }
  if (taken == nullptr)
    return nullptr;
  *emitter = takenEmitter;
  // The period's own times do not limit the span here, unlike in FindBestEmitter, because the
  // period taken may not cover the row's time at all. The bearing is still worked out around the
  // row's time, so the user sees how the chosen radar lay.
  const double start = std::max({t - maxTimeDiff, row->racket->trackBegin, takenEmitter->trackBegin});
  const double end = std::min({t + maxTimeDiff, row->racket->trackEnd, takenEmitter->trackEnd});
  if (end >= start)
    *bearing = CalculateBestBearing(start, end, row->racket->platformId, row->assessedBearing,
                                    takenEmitter->platformId, &row->calculatedBearingTime);
  else
  {
    *bearing = NO_BEARING;
    row->calculatedBearingTime = -1.0;
  }
  return taken;
}

void Engine::fillFromMatch_(ValidationEntry* row, EmitterEntry* match, Emitter* emitter, double bearing,
                            double maxBearingDiff)
{
  // Expects row->comment to hold only the racket's own comment, since the match's comment is
  // appended to it. Any caller that fills a row a second time has to reset the comment first.
  if (match != nullptr)
  {
    row->emitterEntry = match;
    row->emitter = emitter;
    row->emitterName = fox(match->name);
    row->opforCallSign = fox(emitter->unit);
    // True only if the emitter's track spans the whole period: a track from 90 to 150 does not do
    // for a period from 100 to 200.
    row->emitterTrackPoint = emitter->trackBegin <= match->onTime && emitter->trackEnd >= match->offTime;
    row->validRadar = sameIgnoringCase(row->assessedEmitter, match->name);
    row->calculatedBearing = bearing;
    // The same strict limit as in FindBestEmitter, so a row taken there for its name and bearing
    // also counts as valid overall.
    row->validBearing = maxBearingDiff > std::fabs(BearingDelta(bearing, row->assessedBearing));
    row->validOverall = row->validRadar && row->validBearing;
    // The two comments joined by a blank (none after a comment that stands alone).
    if (!row->comment.empty() && !match->comment.empty())
      row->comment += " ";
    row->comment += fox(match->comment);
  }
  else
  {
    row->emitter = nullptr;
    row->emitterEntry = nullptr;
    if (row->automatic)  // a manual row keeps the names the user chose
    {
      row->emitterName = UNKNOWN_TEXT;
      row->opforCallSign = UNKNOWN_TEXT;
    }
    row->emitterTrackPoint = row->validRadar = row->validBearing = row->validOverall = false;
    row->calculatedBearing = NO_BEARING;
  }
  // Copied after the join, so it includes the match's comment but not one given by the user, which
  // matchRow_ puts in afterwards.
  row->originalComment = row->comment;
}

void Engine::makeRows_()
{
  // The old rows must go before the retired reports are released, because rows point into them.
  validation.entries.clear();
  releaseRetired_();  // no row points at an earlier report any more
  std::size_t count = 0;
  for (const auto& racket : rackets)
    count += racket->valid ? racket->entries.size() : 0;
  // Counts by the same valid test as the loop below, so the list does not have to grow while it is
  // filled.
  validation.entries.reserve(count);
  for (const auto& racket : rackets)
  {
    if (!racket->valid)
      continue;
    for (std::size_t i = 0; i < racket->entries.size(); ++i)
    {
      RacketEntry* entry = racket->entries[i].get();
      auto row = std::make_unique<ValidationEntry>();
      row->racket = racket.get();
      row->racketEntry = entry;
      row->entryIndex = i;
      row->unit = fox(racket->unit);
      row->timeText = fox(entry->timeText);
      row->time = entry->time;
      row->assessedEmitter = fox(entry->assessedEmitter);
      row->assessedBearing = entry->assessedBearing;
      row->comment = fox(entry->comment);
      // Both ends of the track count as inside.
      row->racketTrackPoint = racket->trackBegin <= entry->time && entry->time <= racket->trackEnd;
      row->calculatedBearing = NO_BEARING;
      validation.entries.push_back(std::move(row));
    }
  }
}

void Engine::matchRow_(ValidationEntry* row, const GivenValues* given, double maxTimeDiff, double maxBearingDiff)
{
  double bearing = NO_BEARING;
  Emitter* emitter = nullptr;
  EmitterEntry* match = nullptr;
  // A report whose platform is gone has nothing to be matched with.
  const bool matchable = row->racket->valid;
  // For a manual row the names are set before the search, because FindNamedEmitter reads them from
  // the row. given may be null, which means the row has nothing to restore.
  if (given != nullptr && given->manual)
  {
    row->automatic = false;
    row->emitterName = given->emitterName;
    row->opforCallSign = given->callSign;
    if (matchable)
      match = FindNamedEmitter(row, maxTimeDiff, &bearing, &emitter);
  }
  else if (matchable)
    match = FindBestEmitter(row->racket, row->racketEntry, maxTimeDiff, maxBearingDiff, &bearing,
                            &row->calculatedBearingTime, &emitter);
  // Has to run before the given values are put in, since it writes the same flags and the comment.
  fillFromMatch_(row, match, emitter, bearing, maxBearingDiff);
  if (given == nullptr)
    return;
  // What the person gave replaces what the engine made.
  const auto take = [](const std::optional<bool>& value, bool& flag, bool& marked) {
    // An empty optional leaves the engine's flag alone, while a given false is a value like any
    // other. validOverall is not worked out again from a given validRadar or validBearing; it
    // changes only if it was given itself.
    if (value)
    {
      flag = *value;
      marked = true;
    }
  };
  take(given->racketTrackPoint, row->racketTrackPoint, row->given.racketTrackPoint);
  take(given->emitterTrackPoint, row->emitterTrackPoint, row->given.emitterTrackPoint);
  take(given->validRadar, row->validRadar, row->given.validRadar);
  take(given->validBearing, row->validBearing, row->given.validBearing);
  take(given->validOverall, row->validOverall, row->given.validOverall);
  if (given->comment)
  {
    row->comment = *given->comment;
    row->given.comment = true;
  }
}

void Engine::CalculateReport(double maxTimeDiff, double maxBearingDiff)
{
  // Matches every row in one go with nothing restored: kept values are dropped and each row gets
  // null for its given values. Metrics and labels are not touched here, unlike in a run through
  // StartReport and FinishReport.
  keptRows_.clear();
  makeRows_();
  for (const auto& row : validation.entries)
    matchRow_(row.get(), nullptr, maxTimeDiff, maxBearingDiff);
}

void Engine::ReCalculateOneEntry(ValidationEntry* row, double maxTimeDiff, double maxBearingDiff)
{
  if (row == nullptr || row->racket == nullptr || row->racketEntry == nullptr)
    return;
  double bearing = NO_BEARING;
  Emitter* emitter = nullptr;
  EmitterEntry* match = nullptr;
  // A report whose platform is gone has nothing to be matched with.
  const bool matchable = row->racket->valid;
  if (matchable && row->automatic)
  {
    // The search takes time, bearing and radar from the row, where they may differ from the
    // report. They go into a copy, so the racket entry keeps what was read from the file.
    RacketEntry copy = *row->racketEntry;
    copy.time = row->time;
    copy.assessedBearing = row->assessedBearing;
    copy.assessedEmitter = text(row->assessedEmitter);
    match = FindBestEmitter(row->racket, &copy, maxTimeDiff, maxBearingDiff, &bearing, &row->calculatedBearingTime,
                            &emitter);
  }
  else if (matchable)
    match = FindNamedEmitter(row, maxTimeDiff, &bearing, &emitter);
  // Set back to the racket's comment before the row is filled again; otherwise the match's comment
  // would be appended a second time.
  row->comment = fox(row->racketEntry->comment);
  row->given.comment = false;  // the engine's again
  fillFromMatch_(row, match, emitter, bearing, maxBearingDiff);
}

bool Engine::GenerateReport(double maxTimeDiff, double maxBearingDiff, double beamLengthNm,
                            std::vector<std::string>* messages, Values values)
{
  // Runs the three steps of a report without a pause. The largest time point is a deadline that
  // cannot pass, so both later steps finish in a single call and their answers need no check.
  if (!StartReport(maxTimeDiff, maxBearingDiff, beamLengthNm, values, messages))
    return false;
  ContinueReport(std::chrono::steady_clock::time_point::max());
  FinishReport();
  return true;
}

bool Engine::StartReport(double maxTimeDiff, double maxBearingDiff, double beamLengthNm, Values values,
                         std::vector<std::string>* messages)
{
  if (run_.running)
    CancelReport();
  // Shared by the failure exits below, which come before makeRows_, so the rows of the last report
  // are still in place.
  const auto failed = [&] {
    // The rows there stay; what was given to those already gone is held.
    if (values == Values::Kept)
      holdKeptRows_();
    keptRows_.clear();
    return false;
  };
  // GetPlatforms comes first because binding a report searches the platform list. The emitters are
  // bound next, as labels and beams need their platforms; both are therefore updated even if the
  // rackets fail afterwards.
  if (!GetPlatforms(messages) || !ValidateEmitters(messages))
    return failed();
  UpdateEmitterLabels();
  DrawAllEmitterBeams(beamLengthNm);
  if (!ValidateRackets(messages))
    return failed();
  // The values have to be collected before makeRows_ clears the rows they sit in.
  if (values == Values::Kept)
    keepRows_();
  else
  {
    keptRows_.clear();
    // Held rows of the reports read are dropped with the values of their rows.
    auto& held = validation.heldRows;
    held.erase(std::remove_if(held.begin(), held.end(),
                              [this](const HeldRow& h) { return !h.report.empty() && racketNamed_(h.report) != nullptr; }),
               held.end());
  }
  makeRows_();
  run_.running = true;
  run_.next = 0;
  run_.maxTimeDiff = maxTimeDiff;
  run_.maxBearingDiff = maxBearingDiff;
  run_.values.clear();
  // One slot for each row at the same index, null where nothing was given. ContinueReport and
  // StopReport rely on both lists having the same length and order.
  run_.values.resize(validation.entries.size());
  if (values == Values::Kept)
    placeValues_();
  return true;
}

bool Engine::ContinueReport(std::chrono::steady_clock::time_point deadline)
{
  if (!run_.running)
    return true;
  ValidationEntryList& rows = validation.entries;
  while (run_.next < rows.size())
  {
    // The deadline is looked at after a row is matched, so each call moves on by at least one row
    // even if the time has already passed. The given values are freed once used. True means that
    // all rows are matched; the run itself lasts until FinishReport has ended it.
    std::unique_ptr<GivenValues>& given = run_.values[run_.next];
    matchRow_(rows[run_.next].get(), given.get(), run_.maxTimeDiff, run_.maxBearingDiff);
    given.reset();
    ++run_.next;
    if (std::chrono::steady_clock::now() >= deadline)
      break;
  }
  return run_.next == rows.size();
}

void Engine::FinishReport() { FinishReport(std::chrono::steady_clock::time_point::max()); }

bool Engine::FinishReport(std::chrono::steady_clock::time_point deadline)
{
  if (!run_.running)
    return true;
  // Labels may need several calls when the deadline cuts them short. The counted flag makes the
  // metrics run once, on the first of those calls.
  if (!run_.counted)
  {
    validation.CalculateMetrics();
    run_.values.clear();
    run_.counted = true;
  }
  if (!UpdateRacketLabels(deadline))
    return false;
  // A fresh Run clears running, next and counted together, so the next StartReport finds no run to
  // cancel.
  run_ = Run();
  return true;
}

void Engine::CancelReport()
{
  // StopReport removes the rows not yet matched, so that FinishReport counts and labels matched
  // rows only.
  StopReport();
  FinishReport();
}

void Engine::StopReport()
{
  // Once the run is counted its slots are already cleared and must not be indexed any more.
  if (!run_.running || run_.counted)
    return;
  ValidationEntryList& rows = validation.entries;
  // Values meant for rows that were not reached are moved to the held rows before those rows go,
  // so the user's input outlives the stop. Stopping with next at 40 of 100 keeps rows 0 to 39 and
  // looks for values in 40 to 99.
  for (std::size_t i = run_.next; i < rows.size(); ++i)
    if (run_.values[i])
      validation.heldRows.push_back(heldRowOf_(std::move(*run_.values[i]), *rows[i]));
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(run_.next), rows.end());
}

void Engine::GetCrossReference(std::vector<std::string>* names, bool withUnit)
{
  // Collects each radar name of the valid emitters once, ignoring letter case and keeping the
  // first spelling met. With withUnit the unit is part of the comparison, so the same radar on two
  // units gives two names.
  names->clear();
  for (const auto& emitter : emitters)
  {
    if (!emitter->valid)
      continue;
    for (const auto& period : emitter->entries)
    {
      const std::string name = withUnit ? period->name + ", " + emitter->unit : period->name;
      bool known = false;
      for (const std::string& existing : *names)
        known = known || sameIgnoringCase(existing, name);
      if (!known)
        names->push_back(name);
    }
  }
}

ValidationEntry* Engine::FindValidationEntry(const std::string& unit, const std::string& timeText,
                                             const std::string& assessedEmitter)
{
  // Times are compared as text, so a time written in another form is not found. If several rows
  // agree in all three values, the first in report order is returned.
  for (const auto& row : validation.entries)
    if (sameIgnoringCase(row->unit, unit) && sameIgnoringCase(row->assessedEmitter, assessedEmitter) &&
        sameIgnoringCase(row->timeText, timeText))
      return row.get();
  return nullptr;
}
