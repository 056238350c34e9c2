#ifndef KORV_QTUTILS_FILEDIALOG_H
#define KORV_QTUTILS_FILEDIALOG_H

// Modal file and folder choosers that start where the user last was. Each chooser
// is given a key; the chosen path is kept in the application's QSettings under
// "Private/" + key and the next chooser with that key starts there. An empty key
// reads and keeps nothing. Filters come in the FOX form ("Images (*.png,*.jpg)",
// one entry per line) and are converted to Qt's. Qt's own (not the native) dialog
// is always used. A cancelled chooser returns an empty result and keeps nothing.

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QWidget;

namespace korvQt
{
class FileDialog
{
public:
  FileDialog() = delete;

  // QFileDialog::DontUseNativeDialog.
  static QFileDialog::Options getFileDialogDefaultOptions();
  // Lines become ";;"-separated entries (empty lines dropped); every comma becomes
  // a blank (", " first): "Images (*.png, *.jpg)\nAll Files (*)" gives
  // "Images (*.png *.jpg);;All Files (*)".
  static QString foxToQtFilter(const QString& filter);

  // The remembered path; empty when none or the key is empty.
  static QString getRegistryDir(const QString& key);
  // Keeps path, with "$(NAME)" references expanded and native separators, when
  // force is set or nothing is kept under the key yet.
  static void setRegistryDir(const QString& key, const QString& path, bool force);

  // With a null selectedFilter, saveFile preselects the first filter entry holding
  // "(*<extension of the remembered path>)".
  static QString saveFile(QWidget* owner, const QString& caption, const QString& registryKey,
                          const QString& filter, QString* selectedFilter = nullptr,
                          QFileDialog::Options options = QFileDialog::Options());
  static QString loadFile(QWidget* owner, const QString& caption, const QString& registryKey,
                          const QString& filter, QString* selectedFilter = nullptr,
                          QFileDialog::Options options = QFileDialog::Options());
  // Remembers the first chosen path.
  static QStringList loadFiles(QWidget* owner, const QString& caption, const QString& registryKey,
                               const QString& filter, QString* selectedFilter = nullptr,
                               QFileDialog::Options options = QFileDialog::Options());
  static QString findDirectory(QWidget* owner, const QString& caption, const QString& registryKey,
                               QFileDialog::Options options = QFileDialog::Options());
};
}

#endif
