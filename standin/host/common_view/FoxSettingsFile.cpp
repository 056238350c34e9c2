#include "standin/host/common_view/FoxSettingsFile.h"

#ifdef KORV_WITH_FOX

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

#include "core/FileWrite.h"
#include "core/String.h"

#include <fox-1.6/fx.h>

namespace korvStandin
{
namespace
{
// FOX's parser and writer take a file's name. They are given a pipe's instead
// (/proc/self/fd/N), fed or drained by a thread of its own: the text stays in memory,
// where neither a full disk nor a file-size limit cuts it.
class Pipe
{
public:
  Pipe()
  {
    if (::pipe2(fds_, O_CLOEXEC) != 0)
    {
      error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
      fds_[0] = fds_[1] = -1;
    }
  }
  ~Pipe()
  {
    closeEnd(0);
    closeEnd(1);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  // False, with the reason, when there is no pipe.
  bool ok(std::string& error) const
  {
    if (fds_[0] < 0)
      error = error_;
    return fds_[0] >= 0;
  }
  std::string path(int end) const { return "/proc/self/fd/" + std::to_string(fds_[end]); }
  int fd(int end) const { return fds_[end]; }
  // The end's descriptor, which the caller closes from now on.
  int release(int end)
  {
    const int fd = fds_[end];
    fds_[end] = -1;
    return fd;
  }
  void closeEnd(int end)
  {
    if (fds_[end] >= 0)
      ::close(fds_[end]);
    fds_[end] = -1;
  }

private:
  int fds_[2];
  std::string error_;
};

// Runs `read` with the name of a file that holds `text`; what it answers.
bool withTextToRead(const std::string& text, const std::function<bool(const std::string& path)>& read,
                    std::string& error)
{
  Pipe pipe;
  if (!pipe.ok(error))
    return false;
  const int out = pipe.release(1);
  std::thread feeder([&text, out] {
    // Should the reader stop early, the write fails (EPIPE) instead of ending the process.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    for (std::size_t done = 0; done < text.size();)
    {
      const ssize_t n = ::write(out, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        break;
      done += static_cast<std::size_t>(n);
    }
    ::close(out);
  });
  const bool answered = read(pipe.path(0));
  pipe.closeEnd(0);  // a feeder still writing stops
  feeder.join();
  return answered;
}

// Runs `write` with the name of a file to write; `text` is what it wrote there.
bool withTextWritten(const std::function<bool(const std::string& path)>& write, std::string& text, std::string& error)
{
  Pipe pipe;
  if (!pipe.ok(error))
    return false;
  const int in = pipe.fd(0);
  std::string drained;
  bool readFailed = false;
  std::thread drainer([&drained, &readFailed, in] {
    char buffer[65536];
    for (;;)
    {
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0)
        readFailed = true;
      if (n <= 0)
        break;
      drained.append(buffer, static_cast<std::size_t>(n));
    }
  });
  const bool wrote = write(pipe.path(1));
  pipe.closeEnd(1);  // the drainer reads to the end
  drainer.join();
  if (readFailed)
  {
    error = "cannot read what FOX's writer wrote";
    return false;
  }
  text.swap(drained);
  return wrote;
}

// Reads `text` (no byte-order mark) into `settings` with FOX's parser. The warnings
// it writes about lines it drops name the pipe it was given, not the file: they are
// left out (the caller says what was dropped, naming the file). They go to C's
// standard error stream, which is another one meanwhile (the process's other
// writers use std::cerr, which keeps its own).
bool parseWithFox(FX::FXSettings& settings, const std::string& text, bool mark, std::string& error)
{
  char* warnings = nullptr;
  std::size_t size = 0;
  FILE* aside = ::open_memstream(&warnings, &size);
  FILE* const standardError = stderr;
  if (aside != nullptr)
    stderr = aside;
  const bool read = withTextToRead(
      text, [&settings, mark](const std::string& path) { return settings.parseFile(path.c_str(), mark); }, error);
  stderr = standardError;
  if (aside != nullptr)
    std::fclose(aside);
  std::free(warnings);
  if (!read && error.empty())
    error = "FOX's parser could not read it";
  return read;
}

// A blank of a settings line as a person sees it (C's isspace in the "C" locale).
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int hexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// A value as written after the "=": blanks around it left out; in double quotes, up
// to the closing quote, with the escapes FOX's writer makes (\n, \t, \", \\, \xHH,
// octal \ooo, and the other C letters), any other escaped character standing for
// itself; a backslash at the end of the line for itself.
std::string valueAsWritten(const std::string& line, std::size_t at)
{
  while (at < line.size() && isBlank(line[at]))
    ++at;
  if (at == line.size() || line[at] != '"')
  {
    std::size_t end = line.size();
    while (end > at && isBlank(line[end - 1]))
      --end;
    return line.substr(at, end - at);
  }
  std::string value;
  for (++at; at < line.size() && line[at] != '"'; ++at)
  {
    if (line[at] != '\\' || at + 1 == line.size())
    {
      value += line[at];
      continue;
    }
    const char c = line[++at];
    switch (c)
    {
    case 'a': value += '\a'; break;
    case 'b': value += '\b'; break;
    case 'f': value += '\f'; break;
    case 'n': value += '\n'; break;
    case 'r': value += '\r'; break;
    case 't': value += '\t'; break;
    case 'v': value += '\v'; break;
    case 'x':
    {
      int code = 0, digits = 0;
      while (digits < 2 && at + 1 < line.size() && hexDigit(line[at + 1]) >= 0)
      {
        code = code * 16 + hexDigit(line[++at]);
        ++digits;
      }
      value += digits > 0 ? static_cast<char>(code) : 'x';
      break;
    }
    default:
      if (c >= '0' && c <= '7')
      {
        int code = c - '0';
        for (int digits = 1; digits < 3 && at + 1 < line.size() && line[at + 1] >= '0' && line[at + 1] <= '7';
             ++digits)
          code = code * 8 + (line[++at] - '0');
        value += static_cast<char>(code & 0xFF);
      }
      else
        value += c;
      break;
    }
  }
  return value;
}

// What the lines of a settings file say, each read as a person who wrote it means
// it: a "[section]" (the text up to its first "]"), a "key=value" (the key without
// the blanks around it, the value as written) in the section above it, blank lines
// and comments ('#' or ';'), blanks at a line's start left out.
struct LineEntry
{
  std::size_t line = 0;  // the last line that gave it (a later one replaces an earlier one)
  std::string value;
};
typedef std::map<std::pair<std::string, std::string>, LineEntry> Entries;  // by section and key

// False, with `why`, for a line that is none of those (FOX drops it too).
bool readLines(const std::string& text, Entries& entries, std::string& why)
{
  bool inSection = false;
  std::string section;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();)
  {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const auto refuse = [&](const std::string& how) {
      why = "line " + std::to_string(number) + ": " + how;
      return false;
    };
    if (line.find('\0') != std::string::npos)
      return refuse("a NUL byte");
    std::size_t first = 0;
    while (first < line.size() && isBlank(line[first]))
      ++first;
    if (first == line.size() || line[first] == '#' || line[first] == ';')
      continue;
    if (line[first] == '[')
    {
      const std::size_t close = line.find(']', first);
      if (close == std::string::npos)
        return refuse("a [section] without its \"]\"");
      section = line.substr(first + 1, close - first - 1);
      inSection = true;
      continue;
    }
    const std::size_t equals = line.find('=', first);
    if (equals == std::string::npos)
      return refuse("neither a [section] nor a key=value");
    if (!inSection)
      return refuse("a key=value before the first [section]");
    std::size_t keyEnd = equals;
    while (keyEnd > first && isBlank(line[keyEnd - 1]))
      --keyEnd;
    entries[{section, line.substr(first, keyEnd - first)}] = LineEntry{number, valueAsWritten(line, equals + 1)};
  }
  return true;
}

// "KEY" of [SECTION], quoted for a message.
std::string entryName(const std::string& section, const std::string& key)
{
  return "\"" + korvCore::quotedForMessage(key, 60) + "\" of [" + korvCore::quotedForMessage(section, 60) + "]";
}

// The first entry that `whole` lacks of `part` (only its marked entries when
// `markedOnly`), or holds with another value, as "[section] key"; "" when none.
std::string firstMissing(const FX::FXSettings& whole, const FX::FXSettings& part, bool markedOnly)
{
  for (FX::FXint s = part.first(); s < part.size(); s = part.next(s))
  {
    const FX::FXStringDict* section = part.data(s);
    if (section == nullptr)
      continue;
    const FX::FXStringDict* other = whole.find(part.key(s));
    for (FX::FXint e = section->first(); e < section->size(); e = section->next(e))
    {
      if (markedOnly && !section->mark(e))
        continue;
      const FX::FXchar* value = other != nullptr ? other->find(section->key(e)) : nullptr;
      if (value == nullptr || std::strcmp(value, section->data(e)) != 0)
        return std::string("[") + part.key(s) + "] " + section->key(e);
    }
  }
  return std::string();
}

// What reading the file at `path` found: false, with `why`, when it is there but
// may not be written over; `text` is what it holds ("" when it is missing).
bool readExisting(const std::string& path, std::string& text, std::string& why)
{
  struct stat info;
  if (::stat(path.c_str(), &info) != 0)
  {
    if (errno == ENOENT)
      return true;
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  if (!S_ISREG(info.st_mode))
  {
    why = korvCore::replaceRefusal(path);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in)
  {
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  std::stringstream all;
  all << in.rdbuf();
  if (in.bad())
  {
    why = "cannot be read";
    return false;
  }
  text = all.str();
  return true;
}
}

std::string foxSettingsPath(const std::string& home, const std::string& vendor, const std::string& application)
{
  if (home.empty())
    return std::string();
  std::string path = home + "/.foxrc";
  for (const std::string* part : {&vendor, &application})
  {
    if (!part->empty())
      path += "/" + *part;
  }
  return path;
}

bool foxSettingsReadWhole(const std::string& given, std::string& why)
{
  std::string text = given;
  korvCore::stripByteOrderMark(text);
  const auto refuse = [&](const std::string& how) {
    why = "is not a settings file FOX reads whole (" + how + ")";
    return false;
  };
  Entries written;
  std::string how;
  if (!readLines(text, written, how))
    return refuse(how);
  // What FOX's own parser keeps of it, entry by entry, against what the lines say.
  FX::FXSettings fox;
  if (!parseWithFox(fox, text, false, how))
    return refuse(how);
  std::map<std::pair<std::string, std::string>, std::string> kept;
  for (FX::FXint s = fox.first(); s < fox.size(); s = fox.next(s))
  {
    const FX::FXStringDict* section = fox.data(s);
    if (section == nullptr)
      continue;
    for (FX::FXint e = section->first(); e < section->size(); e = section->next(e))
      kept[{fox.key(s), section->key(e)}] = section->data(e);
  }
  // The first line, in the file's order, whose entry FOX does not keep as written.
  const std::pair<std::string, std::string>* first = nullptr;
  for (const auto& entry : written)
  {
    const auto found = kept.find(entry.first);
    if ((found == kept.end() || found->second != entry.second.value) &&
        (first == nullptr || entry.second.line < written.at(*first).line))
      first = &entry.first;
  }
  if (first != nullptr)
  {
    const LineEntry& entry = written.at(*first);
    const auto found = kept.find(*first);
    const std::string at = "line " + std::to_string(entry.line) + ": FOX's parser ";
    if (found == kept.end())
      return refuse(at + "drops " + entryName(first->first, first->second));
    if (found->second.size() < entry.value.size() && entry.value.compare(0, found->second.size(), found->second) == 0)
      return refuse(at + "keeps " + std::to_string(found->second.size()) + " of the " +
                    std::to_string(entry.value.size()) + " bytes of the value of " +
                    entryName(first->first, first->second));
    return refuse(at + "reads " + entryName(first->first, first->second) + " as \"" +
                  korvCore::quotedForMessage(found->second, 60) + "\", where the line holds \"" +
                  korvCore::quotedForMessage(entry.value, 60) + "\"");
  }
  for (const auto& entry : kept)
  {
    if (written.count(entry.first) == 0)
      return refuse("FOX's parser reads " + entryName(entry.first.first, entry.first.second) +
                    ", which no line holds");
  }
  return true;
}

bool parseFoxSettings(FX::FXSettings& settings, const std::string& given, bool mark, std::string& error)
{
  std::string text = given;
  korvCore::stripByteOrderMark(text);
  return parseWithFox(settings, text, mark, error);
}

bool saveFoxSettings(FX::FXSettings& settings, const std::string& path, std::string& error,
                     const FoxSettingsWriter& writer)
{
  std::string old, why;
  if (!readExisting(path, old, why) || !foxSettingsReadWhole(old, why))
  {
    error = "the toolkit's settings file \"" + path + "\" " + why +
            ": it is kept as it is, and this run's dialog settings are not written to it";
    return false;
  }
  const auto refuse = [&](const std::string& reason) {
    error = "cannot write \"" + path + "\": " + reason;
    return false;
  };
  // FOX's writer answers true whatever its writes did, so it writes into memory; what
  // it left is read back, and must hold every entry of the user's and nothing else.
  std::string text;
  const bool written = withTextWritten(
      [&](const std::string& to) {
        return writer ? writer(settings, to) : static_cast<bool>(settings.unparseFile(to.c_str()));
      },
      text, why);
  if (!written)
    return refuse(why.empty() ? "FOX's settings writer failed" : why);
  FX::FXSettings back;
  if (!foxSettingsReadWhole(text, why) || !parseFoxSettings(back, text, true, why))
    return refuse("the text FOX's writer made " + why);
  std::string entry = firstMissing(back, settings, true);
  if (!entry.empty())
    return refuse("the text FOX's writer made lacks the entry " + korvCore::quotedForMessage(entry));
  entry = firstMissing(settings, back, false);
  if (!entry.empty())
    return refuse("the text FOX's writer made holds an entry the settings do not: " +
                  korvCore::quotedForMessage(entry));
  return korvCore::writeFileWhole(path, text, error);
}
}

#endif
