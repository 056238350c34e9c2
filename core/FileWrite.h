#ifndef KORV_CORE_FILEWRITE_H
#define KORV_CORE_FILEWRITE_H

// Files a person keeps (overlays, zones, sessions, settings, registries) are
// written whole or not at all. The new contents go to a temporary file of a
// unique name in the same folder, then it is renamed over the old file. On any
// failure the temporary is removed, the old file stays exactly as it was and the
// error names the file and the reason.
//
// The temporary:
// - is named ".<name>.korv-tmp-<pid>-<n>", hidden beside the file. Where that would
//   be too long for the folder (a name of 224 bytes or more, where names may have
//   255), it is made of the name's first bytes and a hash of the whole name,
//   ".<first bytes>~<16 hex digits>.korv-tmp-<pid>-<n>", so that such a file is saved
//   as any other;
// - is created anew (O_EXCL: nothing planted at its name, a link to another file
//   included, is ever followed; a name that is taken is passed over for the next);
// - is locked (flock) by the writer from its creation until it has been renamed;
// - when the file exists, has the old file's owner and group (as far as this process
//   may give them: fchown) and its permission bits before the first byte is written,
//   so a private file is never readable by others on the way; a new file gets the
//   bits of the process's umask. Where the bits cannot be given (EIO), the write fails;
//   a file system without permissions (fchmod's EPERM or ENOTSUP) is written all the same;
// - every write (short writes continued, EINTR retried), the fsync and the close are
//   checked before the rename (itself retried after EINTR).
// A temporary of this form that no process holds locked is what a killed writer left:
// the next write of that file removes it. Nothing else beside the file is touched: a
// person's "zones.alert.tmp-20261228" or another program's temporary stays, and so
// does a temporary another running writer holds, in this process or another (another
// PID namespace sharing the folder included).
//
// What is not replaced, the old file left as it is:
// - a file that exists but is not a regular file (a folder, a device, a pipe):
//   FileWriteFailure::NOT_REPLACEABLE, "it is a folder, not a file" or "it is not a
//   regular file";
// - a file this process may not write (its bits or its owner say so, access(2), or it
//   is immutable), and a file with no write bit at all, which is write-protected for
//   root too (as editors treat it): FileWriteFailure::WRITE_PROTECTED,
//   "cannot write \"PATH\": it is write-protected".
//   Renaming over it would succeed where the folder may be written, so this is asked
//   before. A caller that offers Save As may ask the person and, when told to, write
//   again with FileWriteOptions::replaceWriteProtected; the new file keeps the old
//   one's bits (it stays read-only) and, where the process may not give it, not its
//   owner.
// A symbolic link stays a link: the file it points to is replaced. A file with other
// names (hard links) is replaced under this name only: the other names keep the old
// contents. That is said once per file and run (a warning of korvNotify, and the
// result's notice), as it may not be what the person expects.
//
// A process writing files should ignore SIGXFSZ, so that a file-size limit is a
// failed write rather than a killed process.

#include <functional>
#include <iosfwd>
#include <string>

#include "core/FileReadRecord.h"

namespace korvCore {

// What kind of failure a write met, for a caller that acts on it.
enum class FileWriteFailure {
  NONE,             // written
  WRITE_PROTECTED,  // the file may not be written by this process; not replaced
  NOT_REPLACEABLE,  // a folder, a device, a pipe or a socket of that name; left alone
  CHANGED_ON_DISK,  // no longer what FileWriteOptions::readBefore says was read; kept
  FAILED,           // any other: the folder, the disk, the writer; the old file kept
};

struct FileWriteOptions {
  // Replace a write-protected file all the same: only after the person was asked.
  bool replaceWriteProtected = false;
  // What was read of the file before (korvCore::FileReadRecord): the file is replaced
  // only while it is still that, asked before anything is written and again right
  // before the rename. Else FileWriteFailure::CHANGED_ON_DISK, "cannot write \"PATH\":
  // it changed on disk since it was read" (or "it was made since it was read" where
  // the read found no file), the file as another run left it. nullptr asks nothing.
  const FileReadRecord* readBefore = nullptr;
};

struct FileWriteResult {
  FileWriteFailure failure = FileWriteFailure::NONE;
  // A sentence for a person when the write failed: "cannot write \"PATH\": REASON";
  // "" when it was written.
  std::string error;
  // When written: what the person may want to know ("" mostly): the other names of a
  // file with hard links keep the old contents.
  std::string notice;
  // When written: a record of the file as written, to be given as readBefore to the
  // next write of the same file (this run's own write is no change by another).
  FileReadRecord record;
  bool written() const { return failure == FileWriteFailure::NONE; }
};

// Replaces the file at path with contents. False on failure, with error set to
// a sentence for a person: "cannot write \"PATH\": REASON".
bool writeFileWhole(const std::string& path, const std::string& contents, std::string& error);
FileWriteResult writeFileWhole(const std::string& path, const std::string& contents,
                               const FileWriteOptions& options);

// The same with the contents written by `write` into a stream; a stream left in
// a failed state fails the whole write.
bool writeFileWhole(const std::string& path, const std::function<void(std::ostream&)>& write,
                    std::string& error);
FileWriteResult writeFileWhole(const std::string& path, const std::function<void(std::ostream&)>& write,
                               const FileWriteOptions& options);

// For libraries that write a file by name (a toolkit's settings writer): `write`
// is given the temporary's path and answers whether it wrote the file; the file
// it leaves there is then checked ("the writer did not leave the file it was
// given" when it put another file at that name), synced and renamed over path as
// above.
bool writeFileWholeVia(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                       std::string& error);
FileWriteResult writeFileWholeVia(const std::string& path,
                                  const std::function<bool(const std::string& temporary)>& write,
                                  const FileWriteOptions& options);

// For what a run writes by itself at its end (settings, an auto-save) over a file it
// read earlier, where it cannot merge: with the record of that read, the file is
// replaced only while it is still what was read. Where another run changed it since,
// it is kept as it is and the contents are written beside it, to "PATH.this-run-PID"
// (the same rules), the result's `beside` naming that file and its `notice` saying so:
// "\"PATH\" was changed by another run since this one read it: it is kept, and this
// run's contents are written beside it, to \"BESIDE\"".
struct KeptOrBeside {
  FileWriteResult result;
  std::string beside;  // "" when the file itself was written (or nothing was)
};
KeptOrBeside writeFileWholeOrBeside(const std::string& path, const std::string& contents,
                                    const FileReadRecord& readBefore);

// Why the file at path may not be replaced: "" when nothing is there or it is a
// regular file (or a link to one), else "it is a folder, not a file" or "it is not a
// regular file". (Whether it is write-protected is asked apart: isWriteProtected.)
std::string replaceRefusal(const std::string& path);

// True when a file is at path (or where its link points) that this process may not
// write, or that has no write bit at all (for root too): the writer does not replace it
// without FileWriteOptions::replaceWriteProtected.
bool isWriteProtected(const std::string& path);

// Takes the lock (flock, exclusive) of the open file or folder `fd` at once when no
// process holds it, kept until `fd` is closed: the rule by which a temporary is told
// from one a killed writer left, for others of the program's own that live as long as
// their process (a run's private folder). True when taken.
bool lockIfFree(int fd);

}  // namespace korvCore

#endif
