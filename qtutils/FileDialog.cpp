/*
 * Runs the file and folder choosers as one sequence: bring the owner window to the front, look up
 * the path kept under the key, run Qt's static dialog, then keep what was chosen. The dialogs
 * block until closed, so a result is final when it is stored. The only state shared between calls
 * lives in QSettings, which is opened afresh for each read or write and relies on the
 * application's organization and application names being set beforehand.
 */
#include "qtutils/FileDialog.h"

#include "core/String.h"

#include <QDir>
#include <QSettings>
#include <QWidget>

namespace korvQt
{
namespace
{
const QString PRIVATE_PREFIX = QStringLiteral("Private/");

void activateOwner(QWidget* owner)
{
  if (owner != nullptr)
    owner->activateWindow();
}

// An empty path means the user cancelled, so the previously kept path survives. A real choice is
// forced over the older one.
void remember(const QString& key, const QString& path)
{
  if (!path.isEmpty() && !key.isEmpty())
    FileDialog::setRegistryDir(key, path, true);
}
}

QFileDialog::Options FileDialog::getFileDialogDefaultOptions()
{
  return QFileDialog::DontUseNativeDialog;
}

QString FileDialog::foxToQtFilter(const QString& filter)
{
  QStringList parts = filter.split(QLatin1Char('\n'), Qt::SkipEmptyParts, Qt::CaseSensitive);
  for (QString& part : parts)
  {
    // Replacing ", " first leaves one blank: "*.png, *.jpg" becomes "*.png *.jpg", where the
    // single-comma step alone would leave two.
    part.replace(QStringLiteral(", "), QStringLiteral(" "));
    part.replace(QLatin1Char(','), QLatin1Char(' '));
  }
  return parts.join(QStringLiteral(";;"));
}

QString FileDialog::getRegistryDir(const QString& key)
{
  if (key.isEmpty())
    return QString();
  return QSettings().value(PRIVATE_PREFIX + key).toString();
}

void FileDialog::setRegistryDir(const QString& key, const QString& path, bool force)
{
  if (key.isEmpty())
    return;
  QSettings settings;
  // Without force an existing entry wins, even one holding an empty string, so such a call only
  // seeds a default.
  if (!force && settings.contains(PRIVATE_PREFIX + key))
    return;
  // References are expanded before storing, so later changes to the environment do not alter the
  // kept path.
  const std::string expanded = korvCore::expandEnv(path.toUtf8().toStdString());
  settings.setValue(PRIVATE_PREFIX + key,
                    QDir::toNativeSeparators(QString::fromUtf8(expanded.data(), static_cast<int>(expanded.size()))));
}

QString FileDialog::saveFile(QWidget* owner, const QString& caption, const QString& registryKey,
                             const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
  activateOwner(owner);
  const QString startPath = getRegistryDir(registryKey);

  QString preselected;
  QString* filterChoice = selectedFilter;
  if (filterChoice == nullptr)
  {
    // With a kept path ending in .png, "PNG (*.png)" matches but "Images (*.png,*.jpg)" does not,
    // because the parenthesis must close right after the extension.
    const std::string extension = korvCore::getExtension(startPath.toUtf8().toStdString());
    if (!extension.empty())
    {
      const QString pattern = "(*" + QString::fromUtf8(extension.c_str()) + ")";
      const QStringList parts = filter.split(QLatin1Char('\n'), Qt::SkipEmptyParts, Qt::CaseSensitive);
      for (const QString& part : parts)
      {
        if (part.contains(pattern, Qt::CaseSensitive))
        {
          preselected = part;
          // The dialog also writes the user's final filter into this local, where it is dropped on
          // return.
          filterChoice = &preselected;
          break;
        }
      }
    }
  }

  // The start path may include a file name, which Qt then preselects in its folder. Caller options
  // are added to the defaults and cannot remove them.
  const QString result = QFileDialog::getSaveFileName(owner, caption, startPath, foxToQtFilter(filter),
                                                      filterChoice, options | getFileDialogDefaultOptions());
  remember(registryKey, result);
  return result;
}

QString FileDialog::loadFile(QWidget* owner, const QString& caption, const QString& registryKey,
                             const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
  activateOwner(owner);
  const QString result =
    QFileDialog::getOpenFileName(owner, caption, getRegistryDir(registryKey), foxToQtFilter(filter),
                                 selectedFilter, options | getFileDialogDefaultOptions());
  remember(registryKey, result);
  return result;
}

QStringList FileDialog::loadFiles(QWidget* owner, const QString& caption, const QString& registryKey,
                                  const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
  activateOwner(owner);
  const QStringList result =
    QFileDialog::getOpenFileNames(owner, caption, getRegistryDir(registryKey), foxToQtFilter(filter),
                                  selectedFilter, options | getFileDialogDefaultOptions());
  // A cancelled dialog gives an empty list, on which first() must not be called.
  if (!result.isEmpty())
    remember(registryKey, result.first());
  return result;
}

QString FileDialog::findDirectory(QWidget* owner, const QString& caption, const QString& registryKey,
                                  QFileDialog::Options options)
{
  activateOwner(owner);
  // Passing options replaces Qt's own default of ShowDirsOnly, so that flag applies only if the
  // caller supplies it.
  const QString result = QFileDialog::getExistingDirectory(owner, caption, getRegistryDir(registryKey),
                                                           options | getFileDialogDefaultOptions());
  remember(registryKey, result);
  return result;
}
}
