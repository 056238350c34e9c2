#ifndef KORV_UTILS_FILEBASE_H
#define KORV_UTILS_FILEBASE_H

// Path texts and the local file system: tests on path texts, existence tests,
// line and buffer access, the temporary directory and unique names, directory
// chains, a writability probe and a search of a directory tree by extension.
// Paths are byte strings. Nothing throws: tests give false, texts "", and
// fileRemove / makePath -1, with errno as the failing system call left it.

#include <string>

namespace UTILS
{
// True when the path begins with "./", "../", ".\" or "..\" (a bare name is not
// relative by this test).
bool fileIsRelative(const std::string& path);
// True when the path begins with '/' or '\', or its second character is ':'.
bool fileIsAbsolute(const std::string& path);

// unlink: 0 on success, -1 on failure.
int fileRemove(const std::string& path);
// The same as fileRemove (there is no recycle bin here).
int fileRecycle(const std::string& path);

// The path is not empty and names a regular file / a directory (links followed).
bool fileIsFile(const std::string& path);
bool fileIsDirectory(const std::string& path);

// Why the file cannot be read, in the words a message to a person uses; "" for a
// regular file that opens for reading. "no such file" only when there is none (an
// empty path is none); else "it is a link to a file that does not exist", "a part of
// its path is not a folder", "it cannot be reached (permission denied)" (a folder on
// the way may not be searched), "it is a folder, not a file", "it is a named pipe, not a
// file", "it is a device, not a file", "it is a socket, not a file", "it cannot be read
// (permission denied)", or "it cannot be reached (REASON)" / "it cannot be read
// (REASON)" with the system's reason for any other failure (korvCore::fileReadRefusal:
// the file is opened as every reader opens it, without blocking).
std::string fileUnreadableReason(const std::string& path);

// The first of TMPDIR, TMP, TEMP that is set (even empty), else "/tmp", with "/"
// appended when the text is not empty ("/var/tmp/" gives "/var/tmp//"; an empty
// variable gives "").
std::string fileTempDir();

// The path without trailing '/' characters; a lone "/" stays.
std::string fileNormalize(const std::string& path);

// Where a file of that name is: the path made absolute, links and "." or ".." resolved as
// far as it exists, so that two names of one file (a link, "sub/../x") are found alike.
std::string filePlaceOf(const std::string& path);

// Line `lineNumber` (from 1) with trailing blanks, tabs and carriage returns
// removed; "" when there is no such line or the file cannot be read.
std::string fileGetLine(const std::string& path, const int& lineNumber);

// The last line that is not empty once its trailing blanks, tabs and carriage
// returns are removed (stripped the same way), however far before the end it
// lies; "" when there is none, the file cannot be read or blockSize is below 1.
// The file is read backwards in blocks of blockSize bytes.
std::string fileGetLastNonEmptyLine(const std::string& path, const int& blockSize);

// Reads up to `size` bytes from the start of the file into the buffer (a shorter
// file fills only part of it and still succeeds). False for an empty path, a size
// of 0, a null buffer or a file that cannot be opened.
bool readFileIntoBuffer(const std::string& path, const unsigned long& size, char* buffer);
// Replaces the file with `size` bytes, whole or not at all (korvCore::writeFileWhole:
// on any failure the old file stays as it was). False for an empty path, a size of 0,
// a null buffer or a failed write; the second form sets error to a sentence naming the
// file and the reason ("cannot write \"PATH\": REASON").
bool writeBufferToFile(const std::string& path, const unsigned long& size, const char* buffer);
bool writeBufferToFile(const std::string& path, const unsigned long& size, const char* buffer, std::string& error);

// A name in fileTempDir() that does not exist yet: the directory, the prefix (or
// "tmpfile"), eight random alphanumeric characters and the suffix. Only a name:
// nothing is created. Reseeds the C library's random generator.
std::string getTempFileName(const std::string& prefix, const std::string& suffix);

// True when the first line of the file holds a carriage return.
bool hasWindowsLineEndings(const std::string& path);

// With backslashes read as '/': the text after the last '/' ("" for a path
// ending in '/'), or the whole path without one.
std::string fileBaseName(const std::string& path);
// With backslashes read as '/': the text before the last '/' ("a/b/c" gives
// "a/b", "/c" gives "", "c" gives "c"); a text of only '/' (or empty) is kept.
std::string filePath(const std::string& path);

// The working directory, or "" when it cannot be read.
std::string getCurrentDirectory();

// The name made safe as a file name: trimmed, '/' turned into '-', blanks into
// '_', and \ : * ? < > | ( ) & ; # " removed.
std::string validBaseName(const std::string& name);

// Creates the directory and its missing parents (mode 0775): 0, or -1 when a
// directory cannot be made (directories made before the failure stay).
int makePath(const std::string& path);

// base + joiner + the first number from 1 to 9999 that names neither a file nor a
// directory; "" when all are taken.
std::string fileFindNewFileName(const std::string& base, const std::string& joiner);

// True when a new probe file can be created in the directory (it is removed
// again).
bool fileIsDirectoryWriteable(const std::string& directory);

// Appends to *found the files (not directories) in the directory whose full path
// ends in the extension, byte for byte or, with ignoreCase, without regard to
// letter case: their full paths ("directory/name") with fullPaths, else their
// names. With recursive, subdirectories are searched too, except those whose name
// begins with '.', and links to directories are followed, but a directory already
// open on the current path (same device and inode) is not entered again. The
// results come in directory order and *found is not cleared. A directory that
// cannot be opened adds nothing. Provided for std::vector<std::string>.
template <class Container>
void findByExtension(const char* directory, const char* extension, Container* found, bool fullPaths,
                     bool ignoreCase, bool recursive);
}

#endif
