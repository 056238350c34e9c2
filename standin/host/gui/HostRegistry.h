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
// written \\, \t, \n and \r.

#include <map>
#include <string>

namespace korvStandin
{
class HostRegistry
{
public:
  // "" when the key holds no value.
  std::string value(const std::string& key) const;
  bool contains(const std::string& key) const { return values_.count(key) != 0; }
  // Stores the value and, when attached to a file, writes the file; a failed write
  // is reported on standard error and the value is kept in memory.
  void setValue(const std::string& key, const std::string& value);
  const std::map<std::string, std::string>& values() const { return values_; }

  // Reads `path` in place of the values held and writes every later change to it. A
  // file that does not exist yet is an empty registry and is created at once. False,
  // with the reason in `error`, when the file cannot be read, is not a registry file,
  // or (new) cannot be created, e.g. in a folder that does not exist; nothing changes then.
  bool attachFile(const std::string& path, std::string& error);
  // True once writing a changed value to the attached file failed.
  bool writeFailed() const { return writeFailed_; }
  const std::string& file() const { return path_; }
  // Writes the values to the attached file through a temporary file renamed over it.
  bool save(std::string& error) const;

  static std::string format(const std::map<std::string, std::string>& values);
  // False, with the line and the fault in `error`, for text that is not a registry file.
  static bool parse(const std::string& text, std::map<std::string, std::string>& values, std::string& error);

private:
  std::map<std::string, std::string> values_;
  std::string path_;
  bool writeFailed_ = false;
};
}

#endif
