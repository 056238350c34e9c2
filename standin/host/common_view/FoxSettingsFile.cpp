#include "standin/host/common_view/FoxSettingsFile.h"

#ifdef KORV_WITH_FOX

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/FileWrite.h"
#include "core/String.h"

#include <fox-1.6/fx.h>

namespace korvStandin
{
namespace
{
// The longest line FOX's parser reads at once (its line buffer, without the line
// end); the rest of a longer line is read as a line of its own.
constexpr std::size_t kLongestLine = 2000;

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

// FOX's parser takes these for blanks (C's isspace in the "C" locale).
bool isFoxSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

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
  bool inSection = false;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();)
  {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    const auto refuse = [&](const std::string& how) {
      why = "is not a settings file FOX reads whole (line " + std::to_string(number) + ": " + how + ")";
      return false;
    };
    if (line.find('\0') != std::string::npos)
      return refuse("a NUL byte");
    if (line.size() > kLongestLine)
      return refuse("longer than " + std::to_string(kLongestLine) + " bytes");
    std::size_t first = 0;
    while (first < line.size() && isFoxSpace(line[first]))
      ++first;
    if (first == line.size() || line[first] == '#' || line[first] == ';')
      continue;
    if (line[first] == '[')
    {
      if (line.find(']', first) == std::string::npos)
        return refuse("a [section] without its \"]\"");
      inSection = true;
      continue;
    }
    if (line.find('=', first) == std::string::npos)
      return refuse("neither a [section] nor a key=value");
    if (!inSection)
      return refuse("a key=value before the first [section]");
  }
  return true;
}

bool parseFoxSettings(FX::FXSettings& settings, const std::string& given, bool mark, std::string& error)
{
  std::string text = given;
  korvCore::stripByteOrderMark(text);
  if (!withTextToRead(text, [&settings, mark](const std::string& path) { return settings.parseFile(path.c_str(), mark); },
                      error))
  {
    if (error.empty())
      error = "FOX's parser could not read it";
    return false;
  }
  return true;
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
