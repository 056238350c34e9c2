#ifndef KORV_CORE_FILEWRITECALLS_H
#define KORV_CORE_FILEWRITECALLS_H

// The system calls of the whole-file writer (core/FileWrite.h), in one table so that
// a test can put a failing or slow call in the place of one (EIO from fsync, a short
// write, EINTR, a rename that fails) and see what the writer makes of it. The
// program's own code never changes the table. A test keeps the entries it replaced
// and puts them back before it ends; it does not change the table while another
// thread writes a file.
//
//   korvCore::FileWriteCalls& calls = korvCore::fileWriteCalls();
//   const korvCore::FileWriteCalls saved = calls;
//   calls.fsync = [](int) { errno = EIO; return -1; };
//   ... writeFileWhole(...) fails ...
//   calls = saved;

#include <sys/types.h>

#include <cstddef>

namespace korvCore {

struct FileWriteCalls {
  // open(2) with O_CREAT's mode always given.
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  int (*fchmod)(int fd, mode_t mode);
  int (*flock)(int fd, int operation);
  // Whether this process may write the file at path: access(2) with the effective
  // ids (faccessat with AT_EACCESS).
  int (*access)(const char* path, int mode);
};

// The calls in use: the system's, unless a test put others in their place.
FileWriteCalls& fileWriteCalls();
// The system's own calls, for a test's replacement to pass on to.
const FileWriteCalls& systemFileWriteCalls();

}  // namespace korvCore

#endif
