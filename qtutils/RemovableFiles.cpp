/*
 * Chooses which files of a folder should go; it only fills a list of names and deletes nothing.
 * calculate passes the current time to calculateAt, which works in two passes. The first picks
 * files by age and gathers the others with their total size, the second walks those from oldest to
 * newest and applies the size rule before the count rule.
 */
#include "qtutils/RemovableFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace korvQt
{
namespace
{
// Oldest first.
bool compareByTime(const QFileInfo& a, const QFileInfo& b)
{
  return a.lastModified() < b.lastModified();
}

// Seconds from `from` to `to` as a signed 32-bit number; ages beyond its range
// stay at its limits instead of wrapping around.
int ageSeconds(const QDateTime& from, const QDateTime& to)
{
  // Clamped while still 64 bits wide: 3000000000 seconds becomes 2147483647 instead of a negative
  // age.
  const qint64 seconds = from.secsTo(to);
  return static_cast<int>(std::clamp<qint64>(seconds, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max()));
}
}

DetermineRemovable::~DetermineRemovable() = default;

RemovableFiles::RemovableFiles(bool limitByAge, int maxAgeSeconds, bool limitBySize,
                               long long maxTotalBytes, bool limitByCount, int maxFileCount)
  : limitByAge_(limitByAge),
    maxAgeSeconds_(maxAgeSeconds),
    limitBySize_(limitBySize),
    maxTotalBytes_(maxTotalBytes),
    limitByCount_(limitByCount),
    maxFileCount_(maxFileCount)
{
}

RemovableFiles::~RemovableFiles() = default;

void RemovableFiles::calculate(const QDir& dir, QStringList& removeList) const
{
  calculateAt(dir, removeList, QDateTime::currentDateTime());
}

void RemovableFiles::calculateAt(const QDir& dir, QStringList& removeList, const QDateTime& now) const
{
  if (!limitByAge_ && !limitBySize_ && !limitByCount_)
    return;

  // A filter given here replaces the one set on dir, so its case flag is carried over by hand.
  const QFileInfoList listing = dir.entryInfoList(QDir::Files | (dir.filter() & QDir::CaseSensitive));
  long long seen = 0;
  long long total = 0;
  QFileInfoList candidates;
  for (const QFileInfo& info : listing)
  {
    ++seen;
    if (limitByAge_ && ageSeconds(info.lastModified(), now) >= maxAgeSeconds_)
      removeList.append(info.fileName());
    else if (limitBySize_ || limitByCount_)
    {
      candidates.append(info);
      total += info.size();
    }
  }

  std::stable_sort(candidates.begin(), candidates.end(), compareByTime);
  for (const QFileInfo& info : candidates)
  {
    // Sizes 40, 30 and 50 with a limit of 80 start at 120; dropping the oldest leaves 80, which is
    // within the limit. The count rule takes the files left as seen minus the names already in
    // removeList, age removals included, which is why that list must start empty.
    if (limitBySize_ && total > maxTotalBytes_)
    {
      removeList.append(info.fileName());
      total -= info.size();
    }
    else if (limitByCount_ && seen - removeList.size() > maxFileCount_)
      removeList.append(info.fileName());
  }
}
}
