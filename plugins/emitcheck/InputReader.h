#ifndef KORV_PLUGINS_EMITCHECK_INPUTREADER_H
#define KORV_PLUGINS_EMITCHECK_INPUTREADER_H

// Line readers of the report files: a report reader opens an InputReader on its
// stack for one file, reads lines until there is none, then closes it. The reader
// is chosen by the file's extension; only comma-separated files ("csv" in any
// letter case) are read. A line ends at a line feed and loses its trailing blanks,
// tabs, carriage returns and line feeds; it is split at commas outside double
// quotes (PLUGIN_UTILS::splitQuoted), empty columns kept. Bytes are taken as they
// are, except a UTF-8 byte-order mark at the very start of a file, which is
// dropped.

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileRead.h"
#include "plugins/emitcheck/PluginUtils.h"

class ReaderBase
{
public:
  virtual ~ReaderBase();
  virtual PLUGIN_UTILS::FileIOCodes Open(std::string path) = 0;
  // The columns of the next line; null at the end of the input or on a read error.
  virtual std::unique_ptr<std::vector<std::string>> ReadLine() = 0;
  virtual bool Close() = 0;
  // The columns of the next line as views, valid until the next read or Close;
  // false at the end of the input or on a read error.
  virtual bool ReadLine(std::vector<std::string_view>& columns) = 0;
  // The next line as read (trailing white space removed), without splitting; false
  // at the end of the input or on a read error.
  virtual bool ReadRawLine(std::string& line) = 0;
  // Whether reading stopped at a read error rather than at the end of the input.
  virtual bool Failed() const = 0;
  // What was read of the file so far (kept after Close): whole once the last line
  // was read.
  virtual korvCore::FileReadRecord Record() const = 0;
};

class ReaderCSV : public ReaderBase
{
public:
  ReaderCSV();
  ~ReaderCSV() override;
  // 3 when a file is already open; 1 when the path is not a readable regular file.
  PLUGIN_UTILS::FileIOCodes Open(std::string path) override;
  std::unique_ptr<std::vector<std::string>> ReadLine() override;
  bool ReadLine(std::vector<std::string_view>& columns) override;
  // True when a file was open (it is then closed).
  bool Close() override;

  bool ReadRawLine(std::string& line) override;
  bool Failed() const override { return failed_; }
  korvCore::FileReadRecord Record() const override { return stream_.record(); }

private:
  bool fill_();

  korvCore::InputFile stream_;
  bool atStart_ = false;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first unread byte of buffer_
  std::size_t end_ = 0;    // one past the last valid byte of buffer_
  bool failed_ = false;
  std::string line_;
  std::string scratch_;
};

class InputReader
{
public:
  InputReader();
  ~InputReader();
  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;

  // 3 when a reader is already held; 2 (nothing held) unless the extension is
  // "csv" in any letter case; else the ReaderCSV's answer (after 1 the reader stays
  // held until Close).
  PLUGIN_UTILS::FileIOCodes Open(std::string path);
  // The held reader's next line; null when nothing is held.
  std::unique_ptr<std::vector<std::string>> ReadLine();
  bool ReadLine(std::vector<std::string_view>& columns);
  bool ReadRawLine(std::string& line);
  // Whether the held reader stopped at a read error (false when nothing is held).
  bool Failed() const;
  // What the held reader read of its file (nothing taken when nothing is held).
  korvCore::FileReadRecord Record() const;
  // False when nothing is held; else the reader's Close, after which it is gone.
  bool Close();

private:
  std::unique_ptr<ReaderBase> reader_;
};

#endif
