/*
 * Places a stamp on the 1970 time line as base plus seconds past the hour plus whole hours rolled
 * over. getPduSeconds chooses the base by the kind of stamp, and manageDataTimeRollover_ finds the
 * hours from the id's own record or, for a newcomer, from latestStamp_. Results depend on the
 * order in which stamps arrive, because each call may change the records that later calls are
 * judged by.
 */
#include "plugins/kestrix/DataTimeManager.h"

#include <algorithm>
#include <cfloat>

#include "framework/common/PICommonNotify.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/DISUtilities.h"

namespace DISPlugin
{
namespace
{
// A step back of more than a quarter hour is the next hour.
constexpr double kRolloverStep = 900.0;
// A newcomer more than three quarters of an hour later in the hour than the latest
// stamp is still in the previous hour.
constexpr double kPreviousHour = -2700.0;
constexpr std::uint32_t kHour = 3600;

korvCore::TimeStamp since1970(double seconds) { return korvCore::TimeStamp(1970, korvCore::Seconds(seconds)); }
}

// -DBL_MAX marks the hour anchor as not yet set.
DataTimeManager::DataTimeManager(const DISPrefs& prefs) : hourStart_(-DBL_MAX), prefs_(prefs) {}

korvCore::TimeStamp DataTimeManager::getPduTime(double secondsPastHour, unsigned long disId, bool absolute)
{
  return since1970(getPduSeconds(secondsPastHour, disId, absolute));
}

double DataTimeManager::getPduSeconds(double secondsPastHour, unsigned long disId, bool absolute)
{
  if (absolute)
  {
    absoluteSeen_ = true;
    // The anchor is read from the clock once and then kept; reading it again after the hour
    // changed would add that hour twice, as the roll-overs already count it.
    if (hourStart_ == -DBL_MAX)
      hourStart_ = systemTimeOfCurrentHour();
    const double time = manageDataTimeRollover_(disId, secondsPastHour, hourStart_);
    // Stamps of different ids interleave, so the maximum keeps the latest time from stepping back.
    latestTime_ = std::max(latestTime_, time);
    return time;
  }
  if (absoluteSeen_)
  {
    if (prefs_.debugOutput && !relativeWarned_)
    {
      PICommon::notify("Use of an unsupported relative timestamp detected; using current time from received data "
                       "with absolute timestamps.\n",
                       PICommon::NOTIFY_WARN, "");
      relativeWarned_ = true;
    }
    return latestTime_;
  }
  if (prefs_.debugOutput && !relativeWarned_)
  {
    PICommon::notify("Use of an unsupported relative timestamp detected.\n", PICommon::NOTIFY_WARN, "");
    relativeWarned_ = true;
  }
  const double time = manageDataTimeRollover_(disId, secondsPastHour, prefs_.offsetTime);
  latestTime_ = std::max(latestTime_, time);
  return time;
}

// The id's next stamp is then placed as a newcomer's, against latestStamp_, which stays as it is.
void DataTimeManager::removeRollover(unsigned long disId) { rollovers_.erase(disId); }

double DataTimeManager::manageDataTimeRollover_(unsigned long disId, double secondsPastHour, double base)
{
  const auto found = rollovers_.find(disId);
  if (found != rollovers_.end())
  {
    TimeStampAndRollover& record = found->second;
    const double previous = record.timeStamp;
    const double step = previous - secondsPastHour;
    // Previous 3590 and now 5 give a step of 3585, so the id gains 3600 s. Previous 100 and now 50
    // give 50: a late stamp that stays in the same hour.
    if (step > kRolloverStep)
    {
      record.rollover += kHour;
      if (prefs_.debugOutput)
        PICommon::Notify(PICommon::NOTIFY_NOTICE) << uniqueIDToStr(disId) << "  Hour rollover: " << previous
                                                  << " : " << secondsPastHour << " : " << step << "\n";
    }
    else if (latestStamp_ < record)
      latestStamp_ = record;
    record.timeStamp = secondsPastHour;
    return (base + secondsPastHour) + record.rollover;
  }

  const double step = latestStamp_.timeStamp - secondsPastHour;
  const std::uint32_t latestRoll = latestStamp_.rollover;
  // With the latest stamp at 3590 and a newcomer at 20, the step is 3570, so its record starts one
  // hour beyond the latest roll-over.
  if (step > kRolloverStep)
  {
    rollovers_[disId] = TimeStampAndRollover(secondsPastHour, latestRoll + kHour);
    return (base + secondsPastHour) + (latestRoll + kHour);
  }
  // With the latest stamp at 10 and roll-over 3600, a newcomer at 3590 gives -3580 and lands in
  // the hour before. The first test keeps the unsigned subtraction from wrapping. No record is
  // stored, so the id's next stamp is judged as a newcomer's again.
  if (latestRoll >= kHour && step < kPreviousHour)
    return (base + secondsPastHour) + (latestRoll - kHour);
  const TimeStampAndRollover record(secondsPastHour, latestRoll);
  rollovers_[disId] = record;
  if (latestStamp_ < record)
    latestStamp_ = record;
  return (base + secondsPastHour) + latestRoll;
}
}
