/*
 * Builds per-user folders below HOME/.config and tests them by making a probe sub-folder. The
 * public functions forward to their detail namesakes and drop the failure text, which those hand
 * back through an extra parameter. createHomePath settles the home folder first, then the
 * organisation, and probes last, so nothing is created on disk while the home folder is unknown.
 */
#include "qtutils/FileUtilities.h"
#include "qtutils/FileUtilitiesDetail.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <filesystem>
#include <system_error>

namespace korvQt
{
namespace
{
const char* const DEFAULT_ORGANISATION = "KORVID SDK";
const char* const PROBE_FOLDER = "testWritable";
}

namespace detail
{
QString knownHomePath()
{
  const QString home = qEnvironmentVariable("HOME");
  // A relative HOME would tie the result to the current directory, so it counts as unknown too.
  if (home.isEmpty() || !QDir::isAbsolutePath(home))
    return QString();
  return QDir::cleanPath(home);
}

bool isPathWritable(const QString& path, QString& reason)
{
  // std::filesystem rather than QDir::mkpath: it gives the system's reason.
  std::error_code error;
  const std::filesystem::path probe =
    std::filesystem::path(QFile::encodeName(path).toStdString()) / PROBE_FOLDER;
  std::filesystem::create_directories(probe, error);
  if (error)
  {
    reason = QString::fromStdString(error.message());
    return false;
  }
  // rmdir is given the probe alone, so path and the parents made with it stay for the caller.
  QDir(path).rmdir(PROBE_FOLDER);
  return true;
}

int createHomePath(const QString& relativePath, QString& fullPath, QString& problem)
{
  if (!QDir::isRelativePath(relativePath))
    return 3;
  const QString home = knownHomePath();
  if (home.isEmpty())
  {
    fullPath.clear();
    problem = QStringLiteral("the home folder is unknown (HOME is not set to an absolute path)");
    return 2;
  }
  QString organisation = QCoreApplication::organizationName();
  if (organisation.isEmpty())
    organisation = QString::fromLatin1(DEFAULT_ORGANISATION);
  // With HOME set to /home/u and no organisation name, "logs" gives /home/u/.config/KORVID
  // SDK/logs.
  const QString path = home + "/.config/" + organisation + "/" + relativePath;

  QString reason;
  if (!isPathWritable(path, reason))
  {
    fullPath.clear();
    problem = QDir::toNativeSeparators(QDir::cleanPath(path)) + " (" + reason + ")";
    return 1;
  }
  fullPath = QDir::toNativeSeparators(QDir::cleanPath(path));
  return 0;
}
}

bool FileUtilities::isPathWritable(const QString& path)
{
  QString reason;
  return detail::isPathWritable(path, reason);
}

int FileUtilities::createHomePath(const QString& relativePath, bool, QString& fullPath)
{
  QString problem;
  return detail::createHomePath(relativePath, fullPath, problem);
}
}
