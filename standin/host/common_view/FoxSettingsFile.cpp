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
#include <vector>

#include "core/FileRead.h"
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
std::string valueAsWritten(const std::string& line, std::size_t at, bool& tail)
{
  tail = false;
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
  // After the closing quote only blanks: FOX's parser passes over anything else.
  for (++at; at < line.size(); ++at)
    tail = tail || !isBlank(line[at]);
  return value;
}

// What the lines of a settings file say, each read as a person who wrote it means
// it: a "[section]" (the text up to its first "]", only blanks after it), a
// "key=value" (the key without the blanks around it, the value as written, only blanks
// after a quoted one) in the section above it, blank lines and comments ('#' or ';'),
// blanks at a line's start left out. Every byte of a line is one of these: what FOX's
// parser would pass over (a person's "[RACKET_SETTINGS] TimeDifference=9", or the
// lines of a file whose lines end in CR alone, which read as one line) is refused.
struct Line
{
  enum Kind
  {
    OTHER,  // blank or a comment
    SECTION,
    ENTRY
  };
  Kind kind = OTHER;
  // Its bytes in the text: [begin, content) the line, [content, end) its line end
  // (LF, CR LF, or none on a last line; a CR alone there).
  std::size_t begin = 0, content = 0, end = 0;
  std::string section, key, value;  // the section it is or is in; an entry's key and value
};
struct LineEntry
{
  std::size_t line = 0;  // the index of the last line that gave it (a later one replaces an earlier one)
  std::string value;
};
typedef std::pair<std::string, std::string> EntryKey;  // section and key
typedef std::map<EntryKey, LineEntry> Entries;

// "KEY" of [SECTION], quoted for a message.
std::string entryName(const std::string& section, const std::string& key)
{
  return "\"" + korvCore::quotedForMessage(key, 60) + "\" of [" + korvCore::quotedForMessage(section, 60) + "]";
}

// False, with `why`, for a line that is none of those (FOX drops it too).
bool readLines(const std::string& text, std::vector<Line>& lines, Entries& entries, std::string& why)
{
  bool inSection = false;
  std::string section;
  for (std::size_t start = 0; start < text.size();)
  {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    Line read;
    read.begin = start;
    read.content = end > start && text[end - 1] == '\r' ? end - 1 : end;
    read.end = end < text.size() ? end + 1 : end;
    start = read.end;
    const std::string line = text.substr(read.begin, read.content - read.begin);
    const std::size_t number = lines.size() + 1;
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
    {
      read.section = section;
      lines.push_back(std::move(read));
      continue;
    }
    if (line[first] == '[')
    {
      const std::size_t close = line.find(']', first);
      if (close == std::string::npos)
        return refuse("a [section] without its \"]\"");
      section = line.substr(first + 1, close - first - 1);
      for (std::size_t after = close + 1; after < line.size(); ++after)
        if (!isBlank(line[after]))
          return refuse("text after the \"]\" of [" + korvCore::quotedForMessage(section, 60) + "]: \"" +
                        korvCore::quotedForMessage(line.substr(after), 60) + "\"");
      inSection = true;
      read.kind = Line::SECTION;
      read.section = section;
      lines.push_back(std::move(read));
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
    bool tail = false;
    read.kind = Line::ENTRY;
    read.section = section;
    read.key = line.substr(first, keyEnd - first);
    read.value = valueAsWritten(line, equals + 1, tail);
    if (tail)
      return refuse("text after the quoted value of " + entryName(section, read.key));
    entries[{section, read.key}] = LineEntry{lines.size(), read.value};
    lines.push_back(std::move(read));
  }
  return true;
}

// Whether `text` (no byte-order mark) reads whole (foxSettingsReadWhole); its lines and
// the entries they give in `lines` and `written`, else the first fault in `why`.
bool readWhole(const std::string& text, std::vector<Line>& lines, Entries& written, std::string& why)
{
  const auto refuse = [&](const std::string& how) {
    why = how;
    return false;
  };
  std::string how;
  if (!readLines(text, lines, written, how))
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
    const std::string at = "line " + std::to_string(entry.line + 1) + ": FOX's parser ";
    if (found == kept.end())
      return refuse(at + "drops " + entryName(first->first, first->second));
    if (found->second.size() < entry.value.size() && entry.value.compare(0, found->second.size(), found->second) == 0)
      return refuse(at + "keeps " + std::to_string(found->second.size()) + " of the " +
                    std::to_string(entry.value.size()) + " bytes of the value of " +
                    entryName(first->first, first->second) + ", not \"" +
                    korvCore::quotedForMessage(entry.value.substr(found->second.size()), 24) + "\"");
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

// The user's entries (the marked ones) of `settings`, each a section and key with its value.
struct Entry
{
  std::string section, key, value;
};
std::vector<Entry> markedEntries(const FX::FXSettings& settings)
{
  std::vector<Entry> all;
  for (FX::FXint s = settings.first(); s < settings.size(); s = settings.next(s))
  {
    const FX::FXStringDict* section = settings.data(s);
    if (section == nullptr)
      continue;
    for (FX::FXint e = section->first(); e < section->size(); e = section->next(e))
      if (section->mark(e))
        all.push_back(Entry{settings.key(s), section->key(e), section->data(e)});
  }
  return all;
}

// What `write` makes of `settings` (FOX's writer unless another is given), in memory.
bool textOf(FX::FXSettings& settings, const FoxSettingsWriter& writer, std::string& text, std::string& why)
{
  return withTextWritten(
      [&](const std::string& to) {
        return writer ? writer(settings, to) : static_cast<bool>(settings.unparseFile(to.c_str()));
      },
      text, why);
}

// The user's entries as values by section and key.
typedef std::map<EntryKey, std::string> Values;
Values valuesOf(const FX::FXSettings& settings)
{
  Values all;
  for (Entry& entry : markedEntries(settings))
    all[{entry.section, entry.key}] = std::move(entry.value);
  return all;
}

// "" when `text` reads back as the marked entries of `settings` and nothing else; else
// why not, said of `made` ("the text FOX's writer made").
std::string readsBackAs(const std::string& text, const FX::FXSettings& settings,
                        const std::string& made = "the text FOX's writer made")
{
  std::string why;
  FX::FXSettings back;
  if (!foxSettingsReadWhole(text, why) || !parseFoxSettings(back, text, true, why))
    return made + " " + why;
  std::string entry = firstMissing(back, settings, true);
  if (!entry.empty())
    return made + " lacks the entry " + korvCore::quotedForMessage(entry);
  entry = firstMissing(settings, back, false);
  if (!entry.empty())
    return made + " holds an entry the settings do not: " + korvCore::quotedForMessage(entry);
  return std::string();
}

// Why FOX's own writer cannot write this one entry so that its parser reads it back
// ("" when it can): its line past the 2,000 bytes the parser reads, a byte the parser
// stops at.
std::string unwritable(const Entry& entry)
{
  FX::FXSettings one;
  one.writeStringEntry(entry.section.c_str(), entry.key.c_str(), entry.value.c_str());
  std::string text, why;
  if (!textOf(one, nullptr, text, why))
    return why.empty() ? "FOX's settings writer failed" : why;
  why = readsBackAs(text, one);
  const std::string made = "the text FOX's writer made ";
  return why.compare(0, made.size(), made) == 0 ? "FOX's writer writes it as a text its parser " +
                                                      why.substr(made.size()) + " of"
                                                : why;
}

// FOX's writer's (or `writer`'s) text of `settings`, read back and compared both ways.
// An entry FOX's own writer cannot write back is left out (in `left`), named with its
// cause in `notice`, and the others are written; any other fault writes nothing (false,
// with the reason).
bool settingsText(FX::FXSettings& settings, const FoxSettingsWriter& writer, std::string& text, std::string& reason,
                  std::vector<EntryKey>& left, std::string& notice)
{
  std::string why;
  if (!textOf(settings, writer, text, why))
  {
    reason = why.empty() ? "FOX's settings writer failed" : why;
    return false;
  }
  reason = readsBackAs(text, settings);
  if (reason.empty())
    return true;
  FX::FXSettings kept;
  std::vector<std::string> said;
  for (const Entry& entry : markedEntries(settings))
  {
    const std::string cause = unwritable(entry);
    if (cause.empty())
      kept.writeStringEntry(entry.section.c_str(), entry.key.c_str(), entry.value.c_str());
    else
    {
      left.push_back({entry.section, entry.key});
      said.push_back("the entry " + entryName(entry.section, entry.key) + " is not saved: " + cause);
    }
  }
  if (left.empty())
    return false;  // not the values: the writer
  if (!textOf(kept, writer, text, why))
  {
    reason = why.empty() ? "FOX's settings writer failed" : why;
    return false;
  }
  reason = readsBackAs(text, kept);
  if (!reason.empty())
    return false;
  for (const std::string& line : said)
    notice += (notice.empty() ? "" : "\n") + line;
  return true;
}

// `text`, a settings file read whole into `lines` (which give the entries `from`), with
// the entries `to` in place of `from`. Every line stays as it is, byte for byte
// (comments, blank lines, spacing, quoting, line ends, the order of everything), but:
// - the line that gives an entry a value `to` changes is the line of that entry in
//   `made` (FOX's writer's text of the entries `to` adds or changes), its line end kept;
// - the lines of an entry `to` lacks are gone, and so is the "[section]" line above
//   entries that were all taken away, unless entries are added there;
// - an entry `to` adds goes after the last entry of its section's last "[section]" (or
//   right after that line), with that line's line end; a section the file lacks goes
//   at the end, as FOX's writer writes it (its line, its entries, a blank line), with
//   the line end of the file's last line.
std::string editedText(const std::string& text, const std::vector<Line>& lines, const Entries& from,
                       const Values& to, const std::string& made)
{
  std::vector<Line> madeLines;
  Entries madeEntries;
  std::string why;
  readLines(made, madeLines, madeEntries, why);  // read whole already
  const auto bytes = [](const std::string& of, const Line& line) {
    return of.substr(line.begin, line.content - line.begin);
  };
  const auto lineEnd = [&text](const Line& line) { return text.substr(line.content, line.end - line.content); };
  // The line end of the file's last line that has one (LF or CR LF): a last line
  // without one is given it, and so are the sections added at the end.
  std::string usual = "\n";
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (line->end > line->content && text[line->end - 1] == '\n')
    {
      usual = lineEnd(*line);
      break;
    }

  const std::size_t none = std::string::npos;
  const std::size_t count = lines.size();
  std::vector<char> dropped(count, 0);
  std::vector<std::string> rewritten(count);
  std::vector<char> isRewritten(count, 0);
  std::vector<std::vector<std::string>> added(count);
  std::vector<std::size_t> heading(count, none);  // the "[section]" line each line is under
  std::map<std::string, std::size_t> lastHeading;
  for (std::size_t i = 0, under = none; i < count; ++i)
  {
    const Line& line = lines[i];
    if (line.kind == Line::SECTION)
      lastHeading[line.section] = under = i;
    heading[i] = under;
    if (line.kind != Line::ENTRY)
      continue;
    const EntryKey key{line.section, line.key};
    const auto wanted = to.find(key);
    const LineEntry& given = from.at(key);
    if (wanted == to.end())
      dropped[i] = 1;
    else if (given.line == i && wanted->second != given.value)
    {
      rewritten[i] = bytes(made, madeLines[madeEntries.at(key).line]);
      isRewritten[i] = 1;
    }
  }
  // Where an entry added under each "[section]" goes: after its last entry left, or itself.
  std::vector<std::size_t> anchor(count, none);
  std::vector<char> hadEntries(count, 0), keepsEntries(count, 0);
  for (std::size_t i = 0; i < count; ++i)
  {
    if (lines[i].kind == Line::SECTION)
      anchor[i] = i;
    else if (lines[i].kind == Line::ENTRY)
    {
      const std::size_t h = heading[i];
      hadEntries[h] = 1;
      if (!dropped[i])
      {
        keepsEntries[h] = 1;
        anchor[h] = i;
      }
    }
  }
  struct NewSection
  {
    std::string section, heading;
    std::vector<std::string> entries;
  };
  std::vector<NewSection> appended;
  std::string madeHeading;
  for (const Line& line : madeLines)
  {
    if (line.kind == Line::SECTION)
      madeHeading = bytes(made, line);
    if (line.kind != Line::ENTRY || from.count({line.section, line.key}) != 0)
      continue;
    const auto there = lastHeading.find(line.section);
    if (there != lastHeading.end())
      added[anchor[there->second]].push_back(bytes(made, line));
    else
    {
      if (appended.empty() || appended.back().section != line.section)
        appended.push_back(NewSection{line.section, madeHeading, {}});
      appended.back().entries.push_back(bytes(made, line));
    }
  }
  for (std::size_t i = 0; i < count; ++i)
    if (lines[i].kind == Line::SECTION && hadEntries[i] && !keepsEntries[i] && added[i].empty())
      dropped[i] = 1;

  std::string out;
  // The last line written so far given a line end, when it has none.
  const auto endLine = [&out, &usual] {
    if (!out.empty() && out.back() != '\n')
      out += out.back() == '\r' ? "\n" : usual;
  };
  for (std::size_t i = 0; i < count; ++i)
  {
    const Line& line = lines[i];
    if (!dropped[i])
      out += isRewritten[i] ? rewritten[i] + lineEnd(line) : text.substr(line.begin, line.end - line.begin);
    if (added[i].empty())
      continue;
    const std::string end = lineEnd(line);
    const std::string newEnd = end.empty() ? usual : end.find('\r') != std::string::npos ? "\r\n" : "\n";
    endLine();
    for (const std::string& entry : added[i])
      out += entry + newEnd;
  }
  for (const NewSection& section : appended)
  {
    endLine();
    out += section.heading + usual;
    for (const std::string& entry : section.entries)
      out += entry + usual;
    out += usual;
  }
  return out;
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
  std::vector<Line> lines;
  Entries written;
  std::string how;
  if (readWhole(text, lines, written, how))
    return true;
  why = "is not a settings file FOX reads whole (" + how + ")";
  return false;
}

bool parseFoxSettings(FX::FXSettings& settings, const std::string& given, bool mark, std::string& error)
{
  std::string text = given;
  korvCore::stripByteOrderMark(text);
  return parseWithFox(settings, text, mark, error);
}

bool readFoxSettingsFile(const std::string& path, FoxSettingsRead& read, std::string& error)
{
  read = FoxSettingsRead();
  std::string why;
  const korvCore::FileReadFailure failure = korvCore::readFileWhole(path, read.text, why, &read.record);
  if (failure != korvCore::FileReadFailure::NONE && failure != korvCore::FileReadFailure::MISSING)
  {
    error = "the toolkit's settings file \"" + path + "\" was not read: " + why;
    return false;
  }
  read.taken = true;
  return true;
}

bool saveFoxSettings(FX::FXSettings& settings, const std::string& path, std::string& error,
                     const FoxSettingsWriter& writer, FoxSettingsRead* read, std::string* notice)
{
  const std::string kept = ": it is kept as it is, and this run's dialog settings are not written to it";
  // Another run may write the file between its reading here and the rename: then it is
  // read again, and this run's changes are made on what is there now.
  for (int attempt = 0; attempt < 4; ++attempt)
  {
    std::string old, why;
    korvCore::FileReadRecord now;
    const korvCore::FileReadFailure failure = korvCore::readFileWhole(path, old, why, &now);
    if (failure != korvCore::FileReadFailure::NONE && failure != korvCore::FileReadFailure::MISSING)
    {
      error = "the toolkit's settings file \"" + path + "\" " +
              (why.compare(0, 3, "it ") == 0 ? why.substr(3) : "cannot be read (" + why + ")") + kept;
      return false;
    }
    // The file's lines are kept as they are (an editor's byte-order mark too); only
    // those of the entries this run changed are written.
    std::string body = old;
    const bool marked = korvCore::stripByteOrderMark(body);
    std::vector<Line> lines;
    Entries onDisk;
    if (!readWhole(body, lines, onDisk, why))
    {
      error = "the toolkit's settings file \"" + path + "\" is not a settings file FOX reads whole (" + why + ")" + kept;
      return false;
    }
    Values file;
    for (const auto& entry : onDisk)
      file[entry.first] = entry.second.value;
    // What the file is to hold: the user's entries of `settings`; with what this run
    // read (or last wrote), the file's entries with this run's changes since then
    // (added, given another value, removed) made on them, so that another run's
    // changes to the file meanwhile are kept.
    const Values held = valuesOf(settings);
    Values target = held;
    std::string told;
    if (read != nullptr && read->taken)
    {
      Values before;
      if (read->saved)
      {
        for (const FoxSettingsEntry& entry : read->held)
          before[{entry.section, entry.key}] = entry.value;
      }
      else
      {
        FX::FXSettings atStart;
        if (!parseFoxSettings(atStart, read->text, true, why))
        {
          error = "the toolkit's settings file \"" + path + "\" cannot be merged (" + why + ")" + kept;
          return false;
        }
        before = valuesOf(atStart);
      }
      Values merged = file;
      for (const auto& entry : held)
      {
        const auto was = before.find(entry.first);
        if (was == before.end() || was->second != entry.second)
          merged[entry.first] = entry.second;
      }
      for (const auto& entry : before)
        if (held.count(entry.first) == 0)
          merged.erase(entry.first);
      target.swap(merged);
      if (!korvCore::fileChangedSinceRead(path, read->record).empty())
        told = "the toolkit's settings file \"" + path +
               "\" was changed by another run since this one read it: this run's changes are written into it, its "
               "other entries kept";
    }
    // The lines of the entries added or given another value, as FOX's writer writes them.
    FX::FXSettings changes;
    bool changed = false;
    for (const auto& entry : target)
    {
      const auto there = file.find(entry.first);
      if (there != file.end() && there->second == entry.second)
        continue;
      changes.writeStringEntry(entry.first.first.c_str(), entry.first.second.c_str(), entry.second.c_str());
      changed = true;
    }
    std::string made, reason, left;
    std::vector<EntryKey> leftOut;
    if (changed && !settingsText(changes, writer, made, reason, leftOut, left))
    {
      error = "cannot write \"" + path + "\": " + reason;
      return false;
    }
    // An entry left out keeps the file's line, or is not added.
    for (const EntryKey& key : leftOut)
    {
      const auto there = file.find(key);
      if (there != file.end())
        target[key] = there->second;
      else
        target.erase(key);
    }
    const std::string text =
        (marked ? std::string(korvCore::UTF8_BYTE_ORDER_MARK) : std::string()) + editedText(body, lines, onDisk, target, made);
    FX::FXSettings expected;
    for (const auto& entry : target)
      expected.writeStringEntry(entry.first.first.c_str(), entry.first.second.c_str(), entry.second.c_str());
    reason = readsBackAs(text, expected, "the text made for it");
    if (!reason.empty())
    {
      error = "cannot write \"" + path + "\": " + reason;
      return false;
    }
    korvCore::FileReadRecord record = now;
    if (failure == korvCore::FileReadFailure::MISSING || text != old)
    {
      korvCore::FileWriteOptions options;
      options.readBefore = &now;
      const korvCore::FileWriteResult result = korvCore::writeFileWhole(path, text, options);
      if (result.failure == korvCore::FileWriteFailure::CHANGED_ON_DISK)
        continue;
      if (!result.written())
      {
        error = result.error;
        return false;
      }
      record = result.record;
    }
    if (read != nullptr)
    {
      read->taken = true;
      read->text = text;
      read->record = record;
      read->saved = true;
      read->held.clear();
      for (const auto& entry : held)
        read->held.push_back(FoxSettingsEntry{entry.first.first, entry.first.second, entry.second});
    }
    if (notice != nullptr)
    {
      *notice = told;
      if (!left.empty())
        *notice += (notice->empty() ? "" : "\n") + ("in the toolkit's settings file \"" + path + "\", " + left);
    }
    error.clear();
    return true;
  }
  error = "cannot write \"" + path + "\": another run keeps changing it";
  return false;
}
}

#endif
