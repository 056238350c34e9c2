/*
 * Resolves dotted field paths against a message at run time. Both walks split the path first, then
 * go down one message per name, looking each name up in the descriptor of the message reached so
 * far. getMessage only reads, while getOrCreateField changes the message as it goes.
 */
#include "utils/ProtobufUtils.h"

#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace UTILS
{
namespace protobuf
{
namespace
{
using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

std::vector<std::string> splitPath(const std::string& path)
{
  std::vector<std::string> names;
  std::size_t begin = 0;
  while (begin < path.size())
  {
    // Skipping dots here keeps empty names out: ".a..b." gives "a" and "b", and the last dot ends
    // the loop.
    begin = path.find_first_not_of('.', begin);
    if (begin == std::string::npos)
      break;
    std::size_t end = path.find('.', begin);
    if (end == std::string::npos)
      end = path.size();
    names.push_back(path.substr(begin, end - begin));
    begin = end;
  }
  return names;
}

bool isSingularMessage(const FieldDescriptor* field)
{
  return field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE && !field->is_repeated();
}
}

const Message* getMessage(const Message& message, const std::string& path)
{
  const std::vector<std::string> names = splitPath(path);
  if (names.empty())
    return nullptr;
  const Message* current = &message;
  for (const std::string& name : names)
  {
    const Descriptor* type = current->GetDescriptor();
    const FieldDescriptor* field = type ? type->FindFieldByName(name) : nullptr;
    if (field == nullptr || !isSingularMessage(field))
      return nullptr;
    const Reflection* reflection = current->GetReflection();
    // GetMessage on an unset field would return the type's default instance, which is not part of
    // the caller's message.
    if (reflection == nullptr || !reflection->HasField(*current, field))
      return nullptr;
    current = &reflection->GetMessage(*current, field);
  }
  return current;
}

const FieldDescriptor* getOrCreateField(Message& message, const std::string& path, Message** holder)
{
  // Cleared first, so that every early return leaves it null.
  if (holder != nullptr)
    *holder = nullptr;
  const std::vector<std::string> names = splitPath(path);
  Message* current = &message;
  for (std::size_t i = 0; i < names.size(); ++i)
  {
    const bool last = i + 1 == names.size();
    const Descriptor* type = current->GetDescriptor();
    const FieldDescriptor* field = type ? type->FindFieldByName(names[i]) : nullptr;
    if (field == nullptr)
      return nullptr;
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE)
    {
      if (!last)
        return nullptr;
      if (holder != nullptr)
        *holder = current;
      return field;
    }
    if (field->is_repeated())
      return nullptr;
    const Reflection* reflection = current->GetReflection();
    if (reflection == nullptr)
      return nullptr;
    // This runs for the last name too, so a path that ends at a message field sets that field
    // although the result is null.
    current = reflection->MutableMessage(current, field);
    if (current == nullptr || last)
      return nullptr;
  }
  // Reached only when the path holds no names.
  return nullptr;
}
}
}
