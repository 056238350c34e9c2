#ifndef KORV_CORE_FILEWRITE_H
#define KORV_CORE_FILEWRITE_H

// Files a person keeps (overlays, zones, sessions, settings, registries) are
// written whole or not at all. The new contents go to a temporary file of a
// unique name in the same folder ("<name>.tmp-<pid>-<n>"); every write, the
// fsync and the close are checked, and only then is it renamed over the old
// file, which keeps its permission bits. On any failure the temporary is
// removed, the old file stays exactly as it was and the error names the file
// and the reason. Temporaries that a killed process of this suite left beside
// the file (their process no longer runs) are removed by the next write.
//
// A file that exists but is not a regular file (a folder, a device, a pipe) is
// never replaced. A symbolic link stays a link: the file it points to is
// replaced. A process writing files should ignore SIGXFSZ, so that a file-size
// limit is a failed write rather than a killed process.

#include <functional>
#include <iosfwd>
#include <string>

namespace korvCore {

// Replaces the file at path with contents. False on failure, with error set to
// a sentence for a person: "cannot write \"PATH\": REASON".
bool writeFileWhole(const std::string& path, const std::string& contents, std::string& error);

// The same with the contents written by `write` into a stream; a stream left in
// a failed state fails the whole write.
bool writeFileWhole(const std::string& path, const std::function<void(std::ostream&)>& write,
                    std::string& error);

// For libraries that write a file by name (a toolkit's settings writer): `write`
// is given the temporary's path and answers whether it wrote the file; the file
// it leaves there is then checked, synced and renamed over path as above.
bool writeFileWholeVia(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                       std::string& error);

// Why the file at path may not be replaced: "" when nothing is there or it is a
// regular file (or a link to one), else "it is a folder, not a file" or "it is
// not a regular file".
std::string replaceRefusal(const std::string& path);

}  // namespace korvCore

#endif
