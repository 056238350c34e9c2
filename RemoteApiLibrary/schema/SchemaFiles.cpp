/*
 * Lists the protobuf schema files behind the two command messages, each file after those it
 * imports, and parses messages with a separate check for required fields.
 */
#include "RemoteApiLibrary/schema/SchemaFiles.h"

#include <set>

#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {
namespace {

void collect(const google::protobuf::FileDescriptor* file,
             std::set<const google::protobuf::FileDescriptor*>& seen,
             std::vector<const google::protobuf::FileDescriptor*>& out)
{
  // A file imported along several paths is listed once.
  if (!seen.insert(file).second)
    return;
  for (int i = 0; i < file->dependency_count(); ++i)
    collect(file->dependency(i), seen, out);
  // Added after its imports, so a reader can load the list from front to back.
  out.push_back(file);
}

}  // namespace

std::vector<const google::protobuf::FileDescriptor*> schemaFiles()
{
  std::set<const google::protobuf::FileDescriptor*> seen;
  std::vector<const google::protobuf::FileDescriptor*> out;
  collect(RemoteApi::Command::descriptor()->file(), seen, out);
  // Shares the seen set, so files the first call reached are not repeated.
  collect(RemoteApi::Connection::Command::descriptor()->file(), seen, out);
  return out;
}

bool checkedParse(google::protobuf::MessageLite& message, const void* data, int size)
{
  // The partial parse accepts missing required fields, so the second check must refuse them. After
  // false the message may be partly filled.
  return message.ParsePartialFromArray(data, size) && message.IsInitialized();
}

}  // namespace RemoteApiLibrary
