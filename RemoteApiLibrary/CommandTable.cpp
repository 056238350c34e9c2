#include "RemoteApiLibrary/CommandTable.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/wire_format_lite.h>

#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/RawReply.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

namespace {

namespace gp = google::protobuf;

// Where undeclared values can hide below one message type: its message fields,
// each with the plan of its own type. Plans are shared by every table and built
// once; the search reads them without a lock.
struct ValuePlan {
  const gp::Descriptor* type = nullptr;
  const gp::Reflection* reflection = nullptr;  // the same for every message of the type
  std::vector<std::pair<const gp::FieldDescriptor*, const ValuePlan*>> singles;
  std::vector<std::pair<const gp::FieldDescriptor*, const ValuePlan*>> lists;
};

class ValuePlans {
public:
  const ValuePlan* of(const gp::Message& prototype)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return build_(prototype);
  }

private:
  const ValuePlan* build_(const gp::Message& prototype)
  {
    const gp::Descriptor* type = prototype.GetDescriptor();
    auto found = plans_.find(type);
    if (found != plans_.end())
      return found->second.get();
    ValuePlan* plan = (plans_[type] = std::make_unique<ValuePlan>()).get();  // before the fields: types may nest
    plan->type = type;
    plan->reflection = prototype.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
      const gp::FieldDescriptor* field = type->field(i);
      if (field->cpp_type() != gp::FieldDescriptor::CPPTYPE_MESSAGE)
        continue;
      const ValuePlan* sub = build_(*plan->reflection->GetMessageFactory()->GetPrototype(field->message_type()));
      (field->is_repeated() ? plan->lists : plan->singles).emplace_back(field, sub);
    }
    return plan;
  }

  std::mutex mutex_;
  std::map<const gp::Descriptor*, std::unique_ptr<ValuePlan>> plans_;
};

ValuePlans& valuePlans()
{
  static ValuePlans plans;
  return plans;
}

// A declared field among the unknown fields of a message of `type`: protobuf
// keeps there what it could not read as declared (an undeclared enum number, a
// value of another wire type). Unknown numbers are no concern of ours.
const gp::FieldDescriptor* declaredAmong(const gp::UnknownFieldSet& unknown, const gp::Descriptor* type)
{
  for (int i = 0; i < unknown.field_count(); ++i)
    if (const gp::FieldDescriptor* field = type->FindFieldByNumber(unknown.field(i).number()))
      return field;
  return nullptr;
}

// The first field, depth first, that holds a value the schema does not declare.
// Runs over every message of a command's argument (a batch of points among
// them): it asks the reflection of the plan, not of each message, and reads an
// absent sub-message as its default instance, which holds nothing.
const gp::FieldDescriptor* findInvalidValue(const gp::Message& message, const ValuePlan& plan)
{
  const gp::Reflection* reflection = plan.reflection;
  const gp::UnknownFieldSet& unknown = reflection->GetUnknownFields(message);
  if (!unknown.empty())
    if (const gp::FieldDescriptor* field = declaredAmong(unknown, plan.type))
      return field;
  for (const auto& single : plan.singles)
    if (const gp::FieldDescriptor* field = findInvalidValue(reflection->GetMessage(message, single.first), *single.second))
      return field;
  for (const auto& list : plan.lists)
    for (int i = 0, n = reflection->FieldSize(message, list.first); i < n; ++i)
      if (const gp::FieldDescriptor* field =
              findInvalidValue(reflection->GetRepeatedMessage(message, list.first, i), *list.second))
        return field;
  return nullptr;
}

// The field a step reads, as resolved against the schema.
struct ResolvedStep {
  const gp::FieldDescriptor* path[2] = {nullptr, nullptr};  // from the argument down; none: the claimed field
  int depth = 0;
};

std::vector<std::string> split(const std::string& path)
{
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const auto dot = path.find('.', start);
    parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos)
      return parts;
    start = dot + 1;
  }
}

// Marks `field` present in `message` with the plainest value of its type.
void setAnyValue(gp::Message& message, const gp::FieldDescriptor* field)
{
  const gp::Reflection* r = message.GetReflection();
  if (field->is_repeated()) {
    if (field->cpp_type() == gp::FieldDescriptor::CPPTYPE_MESSAGE)
      r->AddMessage(&message, field);
    else if (field->cpp_type() == gp::FieldDescriptor::CPPTYPE_STRING)
      r->AddString(&message, field, std::string());
    else if (field->cpp_type() == gp::FieldDescriptor::CPPTYPE_ENUM)
      r->AddEnum(&message, field, field->enum_type()->value(0));
    else if (field->cpp_type() == gp::FieldDescriptor::CPPTYPE_BOOL)
      r->AddBool(&message, field, true);
    else if (field->cpp_type() == gp::FieldDescriptor::CPPTYPE_DOUBLE)
      r->AddDouble(&message, field, 0.0);
    else if (field->cpp_type() == gp::FieldDescriptor::CPPTYPE_FLOAT)
      r->AddFloat(&message, field, 0.0f);
    else if (field->cpp_type() == gp::FieldDescriptor::CPPTYPE_INT32)
      r->AddInt32(&message, field, 0);
    else if (field->cpp_type() == gp::FieldDescriptor::CPPTYPE_INT64)
      r->AddInt64(&message, field, 0);
    else if (field->cpp_type() == gp::FieldDescriptor::CPPTYPE_UINT32)
      r->AddUInt32(&message, field, 0);
    else
      r->AddUInt64(&message, field, 0);
    return;
  }
  switch (field->cpp_type()) {
  case gp::FieldDescriptor::CPPTYPE_MESSAGE: r->MutableMessage(&message, field); break;
  case gp::FieldDescriptor::CPPTYPE_STRING: r->SetString(&message, field, std::string()); break;
  case gp::FieldDescriptor::CPPTYPE_ENUM: r->SetEnum(&message, field, field->enum_type()->value(0)); break;
  case gp::FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&message, field, true); break;
  case gp::FieldDescriptor::CPPTYPE_DOUBLE: r->SetDouble(&message, field, 0.0); break;
  case gp::FieldDescriptor::CPPTYPE_FLOAT: r->SetFloat(&message, field, 0.0f); break;
  case gp::FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&message, field, 0); break;
  case gp::FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&message, field, 0); break;
  case gp::FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&message, field, 0); break;
  case gp::FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&message, field, 0); break;
  }
}

bool isIdStep(Arg kind)
{
  return kind == Arg::ENTITY || kind == Arg::ENTITY_OR_SCENARIO || kind == Arg::TABLE || kind == Arg::TEXTURE;
}

}  // namespace

// What the constructor learns of the rows from the schema.
struct CommandTableInfo {
  const gp::Descriptor* type = nullptr;
  // The reflection of the (sub-)package Command type, fetched once: asking a
  // message for it checks the descriptors' one-time set-up on every call.
  const gp::Reflection* reflection = nullptr;
  std::vector<const gp::FieldDescriptor*> claimed;  // per row
  std::vector<std::string> claimedNames;            // per row
  std::vector<const ValuePlan*> plans;              // per row: of a message argument, else null
  std::vector<std::vector<ResolvedStep>> steps;     // per row, per step
  std::map<int, std::size_t> rowOfNumber;           // claimed field number -> first row claiming it
  // The reply parts from the Response down to the (sub-)package Response, as
  // the field numbers that hold each; empty when replies are not written raw.
  std::vector<int> replyPath;
  const gp::Descriptor* replyType = nullptr;  // the (sub-)package Response
};

CommandTable::CommandTable(const char* processorName, CommandOf command, ReplyOf reply,
                           const gp::Message& prototype, const CommandRow* rows, std::size_t size,
                           FirstClaimed firstClaimed, Gate gate)
    : processorName_(processorName),
      command_(command),
      reply_(reply),
      rows_(rows),
      size_(size),
      firstClaimed_(firstClaimed),
      gate_(gate),
      info_(std::make_unique<CommandTableInfo>())
{
  const std::string where = std::string(processorName) + ": ";
  CommandTableInfo& info = *info_;
  info.type = prototype.GetDescriptor();
  info.reflection = prototype.GetReflection();
  info.claimed.assign(size, nullptr);
  info.claimedNames.assign(size, std::string());
  info.plans.assign(size, nullptr);
  info.steps.assign(size, {});

  // Where the reply part sits: each part down from the Response holds the next
  // as its only field. A path that is not so (or whose parts would not be
  // complete) keeps every reply a message.
  {
    RemoteApi::Response probe;
    const gp::Message* part = reply_ != nullptr ? reply_(probe) : nullptr;
    const gp::Message* at = &probe;
    std::vector<const gp::FieldDescriptor*> fields;
    while (at != part && part != nullptr) {
      fields.clear();
      at->GetReflection()->ListFields(*at, &fields);
      if (fields.size() != 1 || fields[0]->is_repeated() || fields[0]->cpp_type() != gp::FieldDescriptor::CPPTYPE_MESSAGE) {
        info.replyPath.clear();
        break;
      }
      info.replyPath.push_back(fields[0]->number());
      at = &at->GetReflection()->GetMessage(*at, fields[0]);
    }
    if (part != nullptr && at == part && probe.IsInitialized())
      info.replyType = part->GetDescriptor();
    else
      info.replyPath.clear();
  }

  // Which field each row claims: each field set alone in a fresh command.
  for (int f = 0; f < info.type->field_count(); ++f) {
    const gp::FieldDescriptor* field = info.type->field(f);
    std::unique_ptr<gp::Message> probe(prototype.New());
    setAnyValue(*probe, field);
    for (std::size_t i = 0; i < size; ++i) {
      if (!rows[i].claims(*probe))
        continue;
      if (info.claimed[i] != nullptr)
        throw std::logic_error(where + rows[i].className + " claims two fields");
      info.claimed[i] = field;
      info.claimedNames[i] = field->name();
      info.rowOfNumber.emplace(field->number(), i);
    }
  }

  for (std::size_t i = 0; i < size; ++i) {
    const CommandRow& row = rows[i];
    const gp::FieldDescriptor* claimed = info.claimed[i];
    if (claimed == nullptr || row.body == nullptr)
      throw std::logic_error(where + row.className + " claims no field or has no body");
    const gp::Descriptor* argument =
        claimed->cpp_type() == gp::FieldDescriptor::CPPTYPE_MESSAGE ? claimed->message_type() : nullptr;
    if (argument != nullptr)
      info.plans[i] = valuePlans().of(*prototype.GetReflection()->GetMessageFactory()->GetPrototype(argument));
    int ids = 0;
    for (const ArgStep& step : row.steps) {
      if (step.kind == Arg::END)
        break;
      ResolvedStep resolved;
      const gp::FieldDescriptor* leaf = claimed;
      if (step.field != CLAIMED) {
        const gp::Descriptor* type = argument;
        for (const std::string& name : split(step.field)) {
          const gp::FieldDescriptor* field = type != nullptr && resolved.depth < 2 ? type->FindFieldByName(name) : nullptr;
          if (field == nullptr)
            throw std::logic_error(where + row.className + " reads no field " + step.field);
          resolved.path[resolved.depth++] = field;
          type = field->cpp_type() == gp::FieldDescriptor::CPPTYPE_MESSAGE && !field->is_repeated()
                     ? field->message_type()
                     : nullptr;
          leaf = field;
        }
      }
      const bool fits = step.kind == Arg::NOT_EMPTY ? leaf->is_repeated()
                        : isIdStep(step.kind)
                            ? !leaf->is_repeated() && leaf->cpp_type() == gp::FieldDescriptor::CPPTYPE_UINT64
                            : !leaf->is_repeated();
      if (!fits || (isIdStep(step.kind) && ++ids > MAX_HOST_IDS))
        throw std::logic_error(where + row.className + " has a step that does not fit its field");
      info.steps[i].push_back(resolved);
    }
  }
}

CommandTable::~CommandTable() = default;

const std::string& CommandTable::claimedField(std::size_t i) const { return info_->claimedNames[i]; }

namespace {

// The message of a step's path that holds its last field; null when a message on
// the way is absent.
const gp::Message* holderOf(const gp::Message& argument, const ResolvedStep& step)
{
  const gp::Message* holder = &argument;
  for (int d = 0; d + 1 < step.depth; ++d) {
    const gp::Reflection* r = holder->GetReflection();
    if (!r->HasField(*holder, step.path[d]))
      return nullptr;
    holder = &r->GetMessage(*holder, step.path[d]);
  }
  return holder;
}

}  // namespace

int CommandTable::execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& ids) const
{
  const gp::Message* sub = command_(command);
  if (sub == nullptr)
    return 1;
  int row = firstClaimed_(*sub);
  const CommandTableInfo& info = *info_;
  const gp::FieldDescriptor* invalid = nullptr;
  const gp::UnknownFieldSet& unknown = info.reflection->GetUnknownFields(*sub);
  if (!unknown.empty()) {
    // A claimed field that also (or only) came with a value the schema does not
    // declare: the row that claims it refuses the command. Without a present
    // field, the first row in table order among such fields takes it.
    std::size_t first = size_;
    for (int i = 0; i < unknown.field_count(); ++i) {
      const auto found = info.rowOfNumber.find(unknown.field(i).number());
      if (found != info.rowOfNumber.end() && found->second < first &&
          (row < 0 || found->second == static_cast<std::size_t>(row)))
        first = found->second;
    }
    if (first < size_) {
      row = static_cast<int>(first);
      invalid = info.claimed[first];
    }
  }
  if (row < 0)
    return 1;

  Call call(*this, static_cast<std::size_t>(row), *sub, response, ids);
  if (invalid != nullptr) {
    call.refuseInvalidValue(invalid->name());
    return 0;
  }
  const CommandRow& entry = rows_[row];
  if (gate_ != nullptr && !gate_(call))
    return 0;

  const gp::FieldDescriptor* claimed = info.claimed[row];
  if (info.plans[row] != nullptr) {
    const gp::Message& argument = info.reflection->GetMessage(*sub, claimed);
    call.argument_ = &argument;
    if (entry.clean == nullptr || !entry.clean(argument))
      if (const gp::FieldDescriptor* field = findInvalidValue(argument, *info.plans[row])) {
        call.refuseInvalidValue(field->name());
        return 0;
      }
  }

  int hostIds = 0;
  const std::vector<ResolvedStep>& steps = info.steps[row];
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const ArgStep& step = entry.steps[s];
    const ResolvedStep& resolved = steps[s];
    // The message holding the step's field, and the field.
    const gp::Message* holder = resolved.depth == 0 ? sub : holderOf(*call.argument_, resolved);
    const gp::FieldDescriptor* field = resolved.depth == 0 ? claimed : resolved.path[resolved.depth - 1];
    const gp::Reflection* r = holder != nullptr ? holder->GetReflection() : nullptr;
    switch (step.kind) {
    case Arg::REQUIRE:
      if (r == nullptr || !r->HasField(*holder, field)) {
        call.refuse(step.text);
        return 0;
      }
      break;
    case Arg::NOT_EMPTY:
      if (r == nullptr || r->FieldSize(*holder, field) == 0) {
        call.refuse(step.text);
        return 0;
      }
      break;
    default: {
      const std::uint64_t client = r != nullptr && r->HasField(*holder, field) ? r->GetUInt64(*holder, field) : 0;
      std::uint64_t host = 0;
      if (step.kind == Arg::ENTITY || step.kind == Arg::ENTITY_OR_SCENARIO)
        host = (client == 0 && step.kind == Arg::ENTITY_OR_SCENARIO) ? 0 : ids.entityInterface(client);
      else if (step.kind == Arg::TABLE)
        host = static_cast<std::uint64_t>(ids.tableInterface(client));
      else
        host = static_cast<std::uint64_t>(ids.textureInterface(client));
      if (host == 0 && !(client == 0 && step.kind == Arg::ENTITY_OR_SCENARIO)) {
        call.refuse(step.text);
        return 0;
      }
      call.host_[hostIds++] = host;
      break;
    }
    }
  }
  entry.body(call);
  return 0;
}

Call::Call(const CommandTable& table, std::size_t /*row*/, const gp::Message& command, RemoteApi::Response& response,
           IdMaps& ids)
    : table_(table), command_(command), response_(response), ids_(ids)
{
}

void Call::fail(RemoteApi::ReturnCode code, const char* text)
{
  MessageProcessorInterface::setErrorCode(response_, code, text);
}

void Call::fail(RemoteApi::ReturnCode code, const std::string& text)
{
  MessageProcessorInterface::setErrorCode(response_, code, text);
}

void Call::refuse(const char* text) { fail(RemoteApi::RETURN_INVALID_ARGUMENTS, text); }

void Call::failed(const char* text) { fail(RemoteApi::RETURN_COMMAND_FAILED, text); }

void Call::refuseInvalidValue(const std::string& field)
{
  fail(RemoteApi::RETURN_INVALID_ARGUMENTS, std::string(TEXT_INVALID_VALUE) + field);
}

bool Call::entity(std::uint64_t clientId, std::uint64_t& hostId, RemoteApi::ReturnCode code, const char* text)
{
  hostId = ids_.entityInterface(clientId);
  if (hostId != 0)
    return true;
  fail(code, text);
  return false;
}

bool Call::entity(std::uint64_t clientId, std::uint64_t& hostId, const char* text)
{
  return entity(clientId, hostId, RemoteApi::RETURN_INVALID_ARGUMENTS, text);
}

namespace {

using WFL = gp::internal::WireFormatLite;

// A scalar field's tag and value in their wire form, at `at`; the bytes written.
// The value arrives as the setter took it; it is written as the field's type
// holds it, as the reply message would serialize it.
template <class V>
std::size_t writeScalar(const gp::FieldDescriptor* field, V value, unsigned char* at)
{
  const int n = field->number();
  unsigned char* end = at;
  switch (field->type()) {
  case gp::FieldDescriptor::TYPE_DOUBLE: end = WFL::WriteDoubleToArray(n, static_cast<double>(value), at); break;
  case gp::FieldDescriptor::TYPE_FLOAT: end = WFL::WriteFloatToArray(n, static_cast<float>(value), at); break;
  case gp::FieldDescriptor::TYPE_INT64: end = WFL::WriteInt64ToArray(n, static_cast<std::int64_t>(value), at); break;
  case gp::FieldDescriptor::TYPE_UINT64: end = WFL::WriteUInt64ToArray(n, static_cast<std::uint64_t>(value), at); break;
  case gp::FieldDescriptor::TYPE_INT32: end = WFL::WriteInt32ToArray(n, static_cast<std::int32_t>(value), at); break;
  case gp::FieldDescriptor::TYPE_FIXED64: end = WFL::WriteFixed64ToArray(n, static_cast<std::uint64_t>(value), at); break;
  case gp::FieldDescriptor::TYPE_FIXED32: end = WFL::WriteFixed32ToArray(n, static_cast<std::uint32_t>(value), at); break;
  case gp::FieldDescriptor::TYPE_BOOL: end = WFL::WriteBoolToArray(n, static_cast<bool>(value), at); break;
  case gp::FieldDescriptor::TYPE_UINT32: end = WFL::WriteUInt32ToArray(n, static_cast<std::uint32_t>(value), at); break;
  case gp::FieldDescriptor::TYPE_SFIXED32: end = WFL::WriteSFixed32ToArray(n, static_cast<std::int32_t>(value), at); break;
  case gp::FieldDescriptor::TYPE_SFIXED64: end = WFL::WriteSFixed64ToArray(n, static_cast<std::int64_t>(value), at); break;
  case gp::FieldDescriptor::TYPE_SINT32: end = WFL::WriteSInt32ToArray(n, static_cast<std::int32_t>(value), at); break;
  case gp::FieldDescriptor::TYPE_SINT64: end = WFL::WriteSInt64ToArray(n, static_cast<std::int64_t>(value), at); break;
  default: break;  // not a number: not written raw
  }
  return static_cast<std::size_t>(end - at);
}

// The most bytes of one scalar field: a tag of up to 5 and a value of up to 10.
constexpr std::size_t MAX_SCALAR_BYTES = 15;

}  // namespace

namespace detail {

const gp::FieldDescriptor* soleScalarField(const gp::Message& probe)
{
  std::vector<const gp::FieldDescriptor*> fields;
  probe.GetReflection()->ListFields(probe, &fields);
  if (fields.size() != 1 || fields[0]->is_repeated() || !probe.IsInitialized())
    return nullptr;
  unsigned char bytes[MAX_SCALAR_BYTES];
  return writeScalar(fields[0], 0, bytes) > 0 ? fields[0] : nullptr;
}

}  // namespace detail

bool Call::writeRaw_(const unsigned char* scalar, std::size_t size)
{
  const std::vector<int>& path = table_.info_->replyPath;
  // Each part's length, from the innermost out.
  std::size_t lengths[4];
  if (path.size() > sizeof(lengths) / sizeof(lengths[0]))
    return false;
  std::size_t length = size;
  for (std::size_t d = path.size(); d-- > 0;) {
    lengths[d] = length;
    length += WFL::TagSize(path[d], WFL::TYPE_MESSAGE) + WFL::UInt32Size(static_cast<std::uint32_t>(length));
  }
  unsigned char bytes[sizeof(lengths) / sizeof(lengths[0]) * 10 + MAX_SCALAR_BYTES];
  unsigned char* at = bytes;
  for (std::size_t d = 0; d < path.size(); ++d) {
    at = WFL::WriteTagToArray(path[d], WFL::WIRETYPE_LENGTH_DELIMITED, at);
    at = gp::io::CodedOutputStream::WriteVarint32ToArray(static_cast<std::uint32_t>(lengths[d]), at);
  }
  std::memcpy(at, scalar, size);
  at += size;
  RawReply& raw = *RawReply::open();
  raw.start(static_cast<std::size_t>(at - bytes));
  raw.append(bytes, static_cast<std::size_t>(at - bytes));
  return true;
}

bool Call::answerRaw(const gp::FieldDescriptor* field, std::int64_t value) { return answerRaw_(field, value); }
bool Call::answerRaw(const gp::FieldDescriptor* field, std::uint64_t value) { return answerRaw_(field, value); }
bool Call::answerRaw(const gp::FieldDescriptor* field, double value) { return answerRaw_(field, value); }
bool Call::answerRaw(const gp::FieldDescriptor* field, float value) { return answerRaw_(field, value); }
bool Call::answerRaw(const gp::FieldDescriptor* field, bool value) { return answerRaw_(field, value); }

template <class V>
bool Call::answerRaw_(const gp::FieldDescriptor* field, V value)
{
  // Only for the byte form of execute running this command, before its reply
  // is begun, and for a field of the table's reply part.
  const RawReply* raw = RawReply::open();
  if (raw == nullptr || raw->written() || !raw->serves(&response_) || reply_ != nullptr || field == nullptr ||
      table_.info_->replyType == nullptr || field->containing_type() != table_.info_->replyType)
    return false;
  unsigned char scalar[MAX_SCALAR_BYTES];
  const std::size_t size = writeScalar(field, value, scalar);
  return size > 0 && writeRaw_(scalar, size);
}

void Call::setEnum(gp::Message& part, int fieldNumber, int value)
{
  const gp::FieldDescriptor* field = part.GetDescriptor()->FindFieldByNumber(fieldNumber);
  if (field != nullptr && field->cpp_type() == gp::FieldDescriptor::CPPTYPE_ENUM)
    part.GetReflection()->SetEnumValue(&part, field, value);
}

}  // namespace RemoteApiLibrary
