#ifndef KORV_QTUTILS_FILEUTILITIESDETAIL_H
#define KORV_QTUTILS_FILEUTILITIESDETAIL_H

// The library's own forms of the per-user folder helpers: they also say why a
// folder could not be made, for the messages of the log writers.

class QString;

namespace korvQt
{
namespace detail
{
// The home folder: HOME when it is set to an absolute path, else empty (Qt itself
// would answer "/", and nothing must be written in the root folder by accident).
QString knownHomePath();

// FileUtilities::isPathWritable; on failure `reason` holds the system's reason.
bool isPathWritable(const QString& path, QString& reason);

// FileUtilities::createHomePath; on results 1 and 2 `problem` names the folder that
// failed and the reason.
int createHomePath(const QString& relativePath, QString& fullPath, QString& problem);
}
}

#endif
