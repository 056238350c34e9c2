#ifndef KORV_UTILS_PROTOBUFUTILS_H
#define KORV_UTILS_PROTOBUFUTILS_H

// Reaching into a protocol-buffer message by a path of field names ("response",
// "piData.platform"), through descriptors and reflection. Names are separated by
// '.'; leading, trailing and repeated dots are skipped, and each name must match
// a declared field name exactly. Only singular message fields are walked through:
// a path that passes through a repeated field gives null.

#include <string>

namespace google
{
namespace protobuf
{
class FieldDescriptor;
class Message;
}
}

namespace UTILS
{
namespace protobuf
{
// The sub-message the path leads to, or null when a name is unknown, names a
// field that is not a singular message field, or names one that is not set. A
// path without names gives null. Points into `message`.
const google::protobuf::Message* getMessage(const google::protobuf::Message& message, const std::string& path);

// Walks the path, creating (and so setting) every message field it passes
// through, and returns the descriptor of the field the last name gives when that
// field is not a message; *holder then points to the message that holds it. In
// every other case the result and *holder are null (holder may be null itself);
// messages created before the walk failed stay set.
const google::protobuf::FieldDescriptor* getOrCreateField(google::protobuf::Message& message,
                                                          const std::string& path,
                                                          google::protobuf::Message** holder);
}
}

#endif
