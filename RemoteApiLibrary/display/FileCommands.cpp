// The file commands (the `file` part of the display Command): one of the host's
// files written into bytes or read from them, a file kind's metadata, a media
// file loaded by name; and the two host questions that answer in any
// application.

#include <map>
#include <sstream>
#include <string>

#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/display/PIKorvidFiles.h"

namespace RemoteApiLibrary {
namespace {

namespace PK = RemoteApi::PIKorvid;
namespace File = RemoteApi::PIKorvid::File;
using FC = File::Command;
using FR = File::Response;

// Turns the claimed file and host-question messages into calls on the host's C++ interface and
// carries the results back through the Call. The two row tables pair a command name and a test for
// its field with a handler; fileCommands() works on the nested file part, hostQuestionCommands()
// on the display Command itself. Handlers that move bytes go through in-memory string streams, and
// where a handler checks a host status, a nonzero one becomes a failure in place of an answer.
PIKorvid::FileFormat hostFormat(int format) { return static_cast<PIKorvid::FileFormat>(format); }

void serializeToStream(Call& call)
{
  const File::SerializeToStream& request = call.argument<File::SerializeToStream>();
  // The host writes to a stream, so the bytes are collected in memory and copied into the reply
  // once the host has succeeded.
  std::ostringstream out;
  if (PIKorvid::serializeToStream(hostFormat(request.format()), out,
                                  optionMap(request.options(), &File::KeyValuePair::key,
                                            &File::KeyValuePair::value)) != 0) {
    call.failed("Failed to serialize data to stream; check console and/or plugin console for error messages");
    // Leaving here keeps whatever the host had written before it failed out of the reply.
    return;
  }
  // The bytes travel in the draw part, present also when the host wrote nothing.
  call.response().mutable_pikorvid()->mutable_draw()->set_data(out.str());
}

void deserializeStream(Call& call)
{
  const File::DeserializeStream& request = call.argument<File::DeserializeStream>();
  std::istringstream in(request.data());  // every byte, zero bytes included
  if (PIKorvid::deserializeStream(hostFormat(request.format()), in,
                                  optionMap(request.options(), &File::KeyValuePair::key,
                                            &File::KeyValuePair::value)) != 0)
    call.failed("Failed to de-serialize data from stream; check console and/or plugin console for error messages");
}

void getFileMetaData(Call& call)
{
  // The map keeps its keys sorted and unique, so the pairs are answered in key order, not in the
  // order the host found them.
  std::map<std::string, std::string> metadata;
  // The claimed field is itself the format number, so it is read from the command and not from an
  // argument message.
  if (PIKorvid::getFileMetadata(hostFormat(call.command<FC>().getfilemetadata()), &metadata) != 0) {
    call.failed("Failed to get file metadata; check console and/or plugin console for error messages");
    return;
  }
  // Reached after the host's success; an empty map adds no pairs and is not a failure.
  auto& out = *call.reply<FR>().mutable_metadata();
  for (const auto& entry : metadata) {
    File::KeyValuePair& pair = *out.Add();
    pair.set_key(entry.first);
    pair.set_value(entry.second);
  }
}

void loadMediaFile(Call& call) { PIKorvid::loadMediaFile(call.argument<File::LoadMediaFile>().filename()); }

// The answer goes into the state field of the display Response itself, which has no tie to the
// file part.
void runningInKorvid(Call& call) { call.reply<PK::Response>().set_state(PIKorvid::runningInKORVID()); }
void runningInKorvid10(Call& call) { call.reply<PK::Response>().set_state(PIKorvid::runningInKORVID10()); }

// The empty braces are the argument checks: these rows ask for none, so a handler sees the message
// as it came.
constexpr CommandRow FILE_ROWS[] = {
    {"SerializeToStream", claim<&FC::has_serializetostream>, {}, serializeToStream},
    {"DeserializeStream", claim<&FC::has_deserializestream>, {}, deserializeStream},
    {"GetFileMetaData", claim<&FC::has_getfilemetadata>, {}, getFileMetaData},
    {"LoadMediaFile", claim<&FC::has_loadmediafile>, {}, loadMediaFile},
};

constexpr CommandRow HOST_QUESTION_ROWS[] = {
    {"RunningInKorvid", claim<&PK::Command::has_runninginkorvid>, {}, runningInKorvid},
    {"RunningInKorvid10", claim<&PK::Command::has_runninginkorvid10>, {}, runningInKorvid10},
};

}  // namespace

// The table is a function-local static: built on the first call, then shared by later callers, who
// may keep the reference.
const CommandTable& fileCommands()
{
  static const CommandTable table("PIKorvidFile", korvidPart<&PK::Command::has_file, &PK::Command::file>,
                                  korvidPartReply<&PK::Response::mutable_file>, FC::default_instance(), FILE_ROWS,
                                  firstClaimed<FILE_ROWS>);
  return table;
}

const CommandTable& hostQuestionCommands()
{
  static const CommandTable table("PIKorvidProcessor", korvidCommand, korvidReply, PK::Command::default_instance(),
                                  HOST_QUESTION_ROWS, firstClaimed<HOST_QUESTION_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
