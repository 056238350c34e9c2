/*
 * Reads length-prefixed command records from a stream and executes them in file order. Both
 * players rewind the stream themselves, then take records through one shared reader until it
 * reports the end or a short record. The legacy player hands the raw bytes to the processor, while
 * the log player first unpacks a CommandLog and passes on the command inside it. Either way the
 * result counts the commands executed, including those before a damaged record.
 */
#include "plugins/ravelin/LogFilePlayer.h"

#include <climits>
#include <string>
#include <vector>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/schema/SchemaFiles.h"
#include "framework/common/PIHostWindows.h"
#include "standin/notify/korvNotify.h"

namespace RemoteApiPlugin {
namespace {

constexpr std::streamoff HEADER_BYTES = 5;  // magic and version of a command log

void reportError(const std::string& text)
{
  if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
    korvNotify::notify(korvNotify::NOTIFY_ERROR) << text << std::endl;
}

// Bytes between the read position and the end; -1 when the stream cannot tell.
std::streamoff bytesLeft(std::istream& stream)
{
  const std::streampos here = stream.tellg();
  if (here == std::streampos(-1))
    return -1;
  stream.seekg(0, std::ios::end);
  const std::streampos end = stream.tellg();
  // Restores the read position, since the caller goes on to read the record's body from here.
  stream.seekg(here);
  if (end == std::streampos(-1) || !stream)
    return -1;
  return end - here;
}

enum class Read { RECORD, END, SHORT };

// One record: a 4-byte big-endian length and that many bytes. A length above
// MAX_RECORD_BYTES or above what is left stops before anything is allocated.
Read readRecord(std::istream& stream, std::vector<unsigned char>& record)
{
  unsigned char length[4] = {0, 0, 0, 0};
  stream.read(reinterpret_cast<char*>(length), 4);
  if (stream.eof())  // a trailing part of a length is ignored
    return Read::END;
  // Bytes 00 00 01 02 give 256 + 2 = 258. The casts come first so that the top byte is shifted as
  // unsigned.
  const std::uint32_t size = (static_cast<std::uint32_t>(length[0]) << 24) |
                             (static_cast<std::uint32_t>(length[1]) << 16) |
                             (static_cast<std::uint32_t>(length[2]) << 8) | length[3];
  const std::streamoff left = bytesLeft(stream);
  std::streamoff got = 0;
  // An unknown remainder (-1) lets the read go ahead, and gcount then tells whether the record was
  // complete.
  if (size <= MAX_RECORD_BYTES && (left < 0 || size <= left)) {
    record.resize(size);
    if (size > 0)
      stream.read(reinterpret_cast<char*>(record.data()), size);
    got = size > 0 ? stream.gcount() : 0;
    if (got == static_cast<std::streamoff>(size) && (size == 0 || stream))
      return Read::RECORD;
  } else if (size <= MAX_RECORD_BYTES) {
    // With a length of 100 and 40 bytes left, the message says 100 and 40. A length above the
    // limit skips this branch and reports 0.
    got = left;  // what a read would have found
  }
  const std::string text = "Remote API Server: Did not read message correctly, should have read " +
                           std::to_string(size) + " actually read " + std::to_string(got);
  reportError(text);
  PICommon::showToastNotification(text, PICommon::TOASTDURATION_LONG);
  return Read::SHORT;
}

}  // namespace

int LegacyFilePlayer::readData(std::istream& stream, RemoteApiLibrary::MessageProcessor& processor)
{
  int executed = 0;
  // A stream that was read to its end still carries its fail flag, and seekg would fail on it.
  stream.clear();
  stream.seekg(0);
  if (!stream.good())
    return 0;
  std::vector<unsigned char> record;
  std::vector<unsigned char> reply;
  for (;;) {
    if (readRecord(stream, record) != Read::RECORD)
      return executed;
    processor.execute(record, reply, 0, -1.0);
    ++executed;
    if (!stream.good())
      return executed;
  }
}

int LogInfoFilePlayer::readData(std::istream& stream, RemoteApiLibrary::MessageProcessor& processor)
{
  int executed = 0;
  stream.clear();
  // The first record of a command log starts at byte 5, right after the header.
  stream.seekg(HEADER_BYTES);
  if (!stream.good())
    return 0;
  std::vector<unsigned char> record;
  for (;;) {
    if (readRecord(stream, record) != Read::RECORD)
      return executed;
    RemoteApi::CommandLog log;
    // The parser takes an int length, so the size is checked before the cast.
    if (record.size() > static_cast<size_t>(INT_MAX) ||
        !RemoteApiLibrary::checkedParse(log, record.data(), static_cast<int>(record.size()))) {
      reportError("Remote API Server: Could not parse message correctly.");
      return executed;
    }
    if (!log.has_command()) {
      reportError("Remote API Server: Parsed message does not contain a command.");
      return executed;
    }
    RemoteApi::Response response;
    processor.execute(log.command(), response, 0, -1.0);
    ++executed;
    if (!stream.good())
      return executed;
  }
}

}  // namespace RemoteApiPlugin
