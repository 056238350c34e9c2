#ifndef KORV_PLUGINS_RAVELIN_LOGFILEPLAYER_H
#define KORV_PLUGINS_RAVELIN_LOGFILEPLAYER_H

// Replay of command files through a message processor of their own: command logs
// (MessageLogger.h) and the older legacy files, which hold records of a 4-byte
// big-endian length and one encoded RemoteApi::Command, without a header.
// Commands run with client id 0 and time -1.0; their responses are discarded.
// Replay stops at the first damaged record; the commands before it stay done.

#include <cstddef>
#include <cstdint>
#include <istream>

namespace RemoteApiLibrary {
class MessageProcessor;
}

namespace RemoteApiPlugin {

// The largest record a player takes, the largest command the server takes: a
// longer length stops the replay before anything is allocated.
constexpr std::uint32_t MAX_RECORD_BYTES = 64u * 1024u * 1024u;

class FilePlayer {
public:
  virtual ~FilePlayer() = default;
  // The number of commands executed.
  virtual int readData(std::istream& stream, RemoteApiLibrary::MessageProcessor& processor) = 0;
};

class LegacyFilePlayer : public FilePlayer {
public:
  int readData(std::istream& stream, RemoteApiLibrary::MessageProcessor& processor) override;
};

class LogInfoFilePlayer : public FilePlayer {
public:
  int readData(std::istream& stream, RemoteApiLibrary::MessageProcessor& processor) override;
};

}  // namespace RemoteApiPlugin

#endif
