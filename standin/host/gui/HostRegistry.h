#ifndef KORV_STANDIN_HOST_GUI_HOSTREGISTRY_H
#define KORV_STANDIN_HOST_GUI_HOSTREGISTRY_H

// The host registry: text values under text keys (services 101 and 102). Attached to
// a file, it reads the file once and writes it again after every change, so the
// values outlive the run and a crash loses nothing.
//
// File format (UTF-8 or any bytes), one entry per line after a header line:
//   korvid-standin registry 1
//   <key>TAB<value>
// where backslash, tab, line feed and carriage return inside keys and values are
// written \\, \t, \n and \r. A UTF-8 byte-order mark in front and CR LF line ends
// (an editor's) are read as if they were not there. A key holds no NUL byte: a file
// with one does not read (its line is named), and a key with one is not stored.
//
// Several runs may share one file. Each write is made under a lock of the file's
// folder: the file as it is then is read again, the keys this run set since its last
// successful write are put over it, and the whole is written (korvCore::writeFileWhole).
// So for each key the run that set it last wins, a key a run only read keeps what the
// file holds, and a key this run set long ago does not take back a newer value that
// another run stored since.
//
// A file that exists but does not read as a registry (it was replaced or damaged
// during the run) is never written over: the values stay in memory and the person
// is told once. The same for any failed write: told once, not once per change.

#include <functional>
#include <map>
#include <set>
#include <string>

namespace korvStandin
{
class HostRegistry
{
public:
  // Where problems are told (a sentence for a person); null: standard error.
  typedef std::function<void(const std::string&)> Reporter;

  // "" when the key holds no value.
  std::string value(const std::string& key) const;
  bool contains(const std::string& key) const { return values_.count(key) != 0; }
  // Stores the value and, when attached to a file, writes the file (or, with
  // writes put off, marks it to be written by the next flush); a failed write is
  // told once (until a later write succeeds) and the value is kept in memory.
  void setValue(const std::string& key, const std::string& value);
  // With `later`, changes are written by flush() (which the host's loop calls once a
  // turn and at the end of the run), so that a plug-in storing many values at once
  // costs one write of the file, not one per value.
  void setWritesPutOff(bool later) { putOff_ = later; }
  // Writes the file when a change came since the last write; with `retry`, also when
  // the last write failed (at the end of the run). False when that write failed
  // (told as setValue tells it). A failed write is tried again with the next change.
  bool flush(bool retry = false);
  const std::map<std::string, std::string>& values() const { return values_; }

  // Reads `path` in place of the values held and writes every later change to it. A
  // file that does not exist yet is an empty registry and is created at once. False,
  // with the reason in `error`, when the file cannot be read, is not a registry file,
  // or (new) cannot be created, e.g. in a folder that does not exist; nothing changes then.
  bool attachFile(const std::string& path, std::string& error);
  // True while the attached file does not hold the values of this run: the last
  // write failed or was refused.
  bool writeFailed() const { return writeFailed_; }
  const std::string& file() const { return path_; }
  // Writes the values to the attached file as described above. False with the
  // reason in `error` when the file could not be written or was not written over.
  bool save(std::string& error);

  void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }
  // Called during each write, with the folder's lock held, after the file was read
  // again and before the merged file replaces it: for tests of runs that write at the
  // same time. Null: nothing.
  void setBeforeReplace(std::function<void()> hook) { beforeReplace_ = std::move(hook); }

  static std::string format(const std::map<std::string, std::string>& values);
  // False, with the line and the fault in `error`, for text that is not a registry file.
  static bool parse(const std::string& text, std::map<std::string, std::string>& values, std::string& error);

private:
  bool write_(const std::map<std::string, std::string>& merged, std::string& error) const;
  void tell_(const std::string& text) const;

  std::map<std::string, std::string> values_;
  std::set<std::string> changed_;  // the keys this run set since its last successful write
  std::string path_;
  bool writeFailed_ = false;
  bool putOff_ = false;
  bool unwritten_ = false;
  Reporter reporter_;
  std::function<void()> beforeReplace_;
};
}

#endif
