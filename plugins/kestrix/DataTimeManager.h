#ifndef KORV_KESTRIX_DATATIMEMANAGER_H
#define KORV_KESTRIX_DATATIMEMANAGER_H

// DIS time stamps (seconds past the hour and an absolute flag) placed on one time
// line, seconds since 1970-01-01 00:00:00 UTC.
//
// Absolute stamps are anchored to the start of the UTC hour of the local clock when
// the first of them arrived: the publisher's hour is not known, so the feed stays
// consistent with itself. Each publishing id rolls over to the next hour on its own:
// a step back of more than 900 s adds 3600 s. An id heard for the first time is
// placed against the latest stamp of all: more than 900 s earlier in the hour it is
// already in the next hour; more than 2700 s later it still lies in the previous one.
// Relative stamps before any absolute one count from the preference offsetTime;
// after one they take the latest time produced so far.
//
// One manager per connection; main thread only.

#include <cstdint>
#include <map>

#include "core/TimeStamp.h"

namespace DISPlugin
{
class DISPrefs;

// The latest stamp of an id and the hours it rolled over.
struct TimeStampAndRollover
{
  TimeStampAndRollover() = default;
  TimeStampAndRollover(double stamp, std::uint32_t roll) : timeStamp(stamp), rollover(roll) {}

  // Later: more hours rolled over, or as many and a greater time.
  bool operator<(const TimeStampAndRollover& other) const
  {
    if (rollover != other.rollover)
      return rollover < other.rollover;
    return timeStamp < other.timeStamp;
  }

  double timeStamp = 0.0;      // seconds past the hour
  std::uint32_t rollover = 0;  // seconds, a multiple of 3600
};

class DataTimeManager
{
public:
  // Reads debugOutput and offsetTime at each use.
  explicit DataTimeManager(const DISPrefs& prefs);
  virtual ~DataTimeManager() = default;
  DataTimeManager(const DataTimeManager&) = delete;
  DataTimeManager& operator=(const DataTimeManager&) = delete;

  // The stamp as a time stamp of reference year 1970.
  korvCore::TimeStamp getPduTime(double secondsPastHour, unsigned long disId, bool absolute);
  // The same time in seconds since 1970, as a double.
  double getPduSeconds(double secondsPastHour, unsigned long disId, bool absolute);
  // Forgets the id's roll-over record; nothing when it has none.
  void removeRollover(unsigned long disId);

  // The hour anchor, seconds since 1970; -DBL_MAX until the first absolute stamp.
  double hourStart() const { return hourStart_; }
  const std::map<std::uint64_t, TimeStampAndRollover>& rollovers() const { return rollovers_; }
  const TimeStampAndRollover& latestStamp() const { return latestStamp_; }

private:
  // base + seconds past the hour + the id's roll-over, seconds since 1970.
  double manageDataTimeRollover_(unsigned long disId, double secondsPastHour, double base);

  std::map<std::uint64_t, TimeStampAndRollover> rollovers_;
  TimeStampAndRollover latestStamp_;
  double latestTime_ = 0.0;
  double hourStart_;
  bool absoluteSeen_ = false;
  bool relativeWarned_ = false;
  const DISPrefs& prefs_;
};
}

#endif
