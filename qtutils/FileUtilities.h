#ifndef KORV_QTUTILS_FILEUTILITIES_H
#define KORV_QTUTILS_FILEUTILITIES_H

// The per-user folders of the Qt building blocks: HOME/.config/ORGANISATION/...,
// ORGANISATION being the application's organisation name or "KORVID SDK".

class QString;

namespace korvQt
{
class FileUtilities
{
public:
  // True when a sub-folder can be created under path. Creates path itself and its
  // missing parents on the way (they stay); the probe folder is removed again.
  static bool isPathWritable(const QString& path);

  // Builds HOME/.config/ORGANISATION/relativePath, creates it and checks that it is
  // writable. The bool has no effect. Results:
  //   0  created (or already there) and writable; fullPath is the cleaned path in
  //      native separators;
  //   1  the folder cannot be created or is not writable; fullPath is empty;
  //   2  the home folder is unknown (HOME unset, empty or not absolute); fullPath
  //      is empty;
  //   3  relativePath is not relative; fullPath is left unchanged.
  // Reports nothing; see korvQt::detail::createHomePath for the reason of a failure.
  static int createHomePath(const QString& relativePath, bool, QString& fullPath);
};
}

#endif
