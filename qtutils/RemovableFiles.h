#ifndef KORV_QTUTILS_REMOVABLEFILES_H
#define KORV_QTUTILS_REMOVABLEFILES_H

// Which old files of a folder to remove: a policy interface, and the policy that
// combines a maximum age, a maximum total size and a maximum number of files. The
// log writers hand their folder to a policy and remove what it chooses.

#include <QtCore/qcontainerfwd.h>

class QDateTime;
class QDir;
class QString;

namespace korvQt
{
class DetermineRemovable
{
public:
  virtual ~DetermineRemovable();

  // Appends to removeList the names (relative to dir, not paths) of the files of
  // dir that should be removed. Callers pass an empty list.
  virtual void calculate(const QDir& dir, QStringList& removeList) const = 0;
};

// Files are listed with dir's own name filters, case sensitivity of those filters
// and sort order (plain files only, no hidden ones). A rule whose flag is false is
// ignored whatever its limit.
//  - age: a file last modified maxAgeSeconds or more seconds ago is removed (the
//    bound is included; a file dated in the future is never removed by age);
//  - size: the oldest remaining files go until their total size in bytes is at
//    most maxTotalBytes;
//  - count: then the oldest go until at most maxFileCount files remain.
// Files with equal modification times are taken in listing order.
class RemovableFiles : public DetermineRemovable
{
public:
  RemovableFiles(bool limitByAge, int maxAgeSeconds, bool limitBySize, long long maxTotalBytes,
                 bool limitByCount, int maxFileCount);
  ~RemovableFiles() override;

  // The choice as of the current local time.
  void calculate(const QDir& dir, QStringList& removeList) const override;
  // The same choice as of `now` (tests use it to place the clock).
  void calculateAt(const QDir& dir, QStringList& removeList, const QDateTime& now) const;

private:
  bool limitByAge_;
  int maxAgeSeconds_;
  bool limitBySize_;
  long long maxTotalBytes_;
  bool limitByCount_;
  int maxFileCount_;
};
}

#endif
