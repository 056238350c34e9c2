#ifndef KORV_REMOTEAPILIBRARY_COMMANDTABLE_H
#define KORV_REMOTEAPILIBRARY_COMMANDTABLE_H

// The command funnel of the remote-control tree. Every command class is one row
// of its sub-processor's table:
//
//   constexpr CommandRow PLATFORM_ROWS[] = {
//     {"GetPlatformHeader", claim<&Platform::Command::has_getheader>,
//      {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}}, getPlatformHeader},
//     ...
//   };
//   const CommandTable& platformCommands()
//   {
//     static const CommandTable table("PIDataPlatformProcessor", <command part>, <reply part>,
//                                     Platform::Command::default_instance(), PLATFORM_ROWS,
//                                     firstClaimed<PLATFORM_ROWS>);
//     return table;
//   }
//
// the class name, the claimed field (its has-bit), the argument steps with their
// refusal texts (presence tests, list tests, id translations, in the order they
// are checked) and the body that calls the host wrapper and fills the reply. One
// CommandTableProcessor runs a table: it takes the (sub-)package Command, finds
// the first row in table order whose field is present and funnels it:
//
//   1. the whole argument (the claimed field, with everything below it) is
//      searched for values the schema does not declare: an undeclared enum
//      number or a declared field sent with another wire type. Either refuses the
//      command with 200 "Command failed, invalid value for argument: <field>" and
//      nothing is called (the schema's default would otherwise stand in for the
//      value the client sent). A field the client declared so in the (sub-)package
//      Command itself is refused by the row that claims it;
//   2. the steps run in order; the first that fails answers 200 with its text;
//   3. the body runs with the translated host ids. It reports failures through
//      Call::fail and creates the reply parts it fills with Call::reply.
//
// Simple getters and setters need no body of their own: answer, answerOf, pass
// and trigger below turn one wrapper and one reply field into a body. Commands
// with an algorithm of their own keep a body that uses the same steps through
// Call (entity, narrow, refuseInvalidValue).
//
// The tables are constexpr arrays; the first present field is found by one
// expression over the table's has-bits (no reflection and no allocation on the
// way to the body), so a command's place in its table costs next to nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "RemoteApiLibrary/MessageProcessorInterface.h"

namespace google {
namespace protobuf {
class FieldDescriptor;
class Message;
}  // namespace protobuf
}  // namespace google

namespace RemoteApiLibrary {

class Call;
class IdMaps;
struct CommandTableInfo;

// Texts that many command classes share (each command's own texts live with its
// table).
inline constexpr char TEXT_MUST_SPECIFY_UNIQUE_ID[] = "Must specify a Unique ID.";
inline constexpr char TEXT_INVALID_UNIQUE_ID[] = "Invalid Unique ID.";
inline constexpr char TEXT_MUST_SPECIFY_START_TIME[] = "Must specify a start time.";
inline constexpr char TEXT_MUST_SPECIFY_END_TIME[] = "Must specify an end time.";
inline constexpr char TEXT_AT_LEAST_ONE_POINT[] = "Must specify at least one point.";
inline constexpr char TEXT_MUST_SPECIFY_NAME[] = "Must specify a name.";
inline constexpr char TEXT_INVALID_DATA_TABLE_ID[] = "Invalid Data Table ID.";
inline constexpr char TEXT_INVALID_VALUE[] = "Command failed, invalid value for argument: ";

// One argument step of a row.
enum class Arg : unsigned char {
  END = 0,             // no further step
  REQUIRE,             // the field must be present
  NOT_EMPTY,           // the repeated field must hold an element
  ENTITY,              // a client entity id, translated; unknown (0 and absent included) refused
  ENTITY_OR_SCENARIO,  // as ENTITY, but 0 (or absent) is the scenario: host id 0, not translated
  TABLE,               // a client data-table id, translated; unknown (0 included) refused
  TEXTURE,             // a client texture id, translated; unknown (0 included) refused
};

// The field a step reads, as a path below the claimed field ("id",
// "header.name"); CLAIMED reads the claimed field itself (a scalar command such
// as `getHeader`).
constexpr const char* CLAIMED = nullptr;

struct ArgStep {
  Arg kind;
  const char* field;
  const char* text;  // the 200 text of a refusal
};

constexpr int MAX_STEPS = 6;
// Id steps per row: their host ids reach the body as Call::host(0), host(1)...
constexpr int MAX_HOST_IDS = 3;

struct CommandRow {
  const char* className;
  // True when the claimed field is present in the (sub-)package Command.
  bool (*claims)(const google::protobuf::Message& command);
  ArgStep steps[MAX_STEPS];
  void (*body)(Call& call);
  // For arguments that carry points by the thousand: a typed look at the
  // argument (every message in it), true when none holds an unknown field. The
  // search for undeclared values then has nothing to find and does not run;
  // when false, it runs and names the field. Null: the search always runs.
  bool (*clean)(const google::protobuf::Message& argument) = nullptr;
};

// The (sub-)package a table serves, and its rows. Built once per process (a
// function-local static of the table's accessor); the constructor checks the
// rows against the schema and throws std::logic_error on a row that names no
// field, which the tree tests catch.
class CommandTable {
public:
  using CommandOf = const google::protobuf::Message* (*)(const RemoteApi::Command& command);
  using ReplyOf = google::protobuf::Message* (*)(RemoteApi::Response& response);
  using FirstClaimed = int (*)(const google::protobuf::Message& command);
  // Runs before the steps; false when it answered the command itself (the
  // wrong host application, for example).
  using Gate = bool (*)(Call& call);

  // `command`: the (sub-)package Command of a command, null when absent.
  // `reply`: the (sub-)package Response of a reply, created on demand.
  // `prototype`: an instance of the (sub-)package Command type.
  template <std::size_t N>
  CommandTable(const char* processorName, CommandOf command, ReplyOf reply,
               const google::protobuf::Message& prototype, const CommandRow (&rows)[N], FirstClaimed firstClaimed,
               Gate gate = nullptr)
      : CommandTable(processorName, command, reply, prototype, rows, N, firstClaimed, gate)
  {
  }
  CommandTable(const char* processorName, CommandOf command, ReplyOf reply,
               const google::protobuf::Message& prototype, const CommandRow* rows, std::size_t size,
               FirstClaimed firstClaimed, Gate gate);
  ~CommandTable();
  CommandTable(const CommandTable&) = delete;
  CommandTable& operator=(const CommandTable&) = delete;

  const char* processorName() const { return processorName_; }
  std::size_t size() const { return size_; }
  const CommandRow& row(std::size_t i) const { return rows_[i]; }
  // The name of the field row i claims.
  const std::string& claimedField(std::size_t i) const;
  // The (sub-)package Command of a command; null when absent.
  const google::protobuf::Message* commandOf(const RemoteApi::Command& command) const { return command_(command); }

  // The funnel: 1 when no row claims the command (nothing changed), else 0.
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& ids) const;

private:
  friend class Call;

  const char* processorName_;
  CommandOf command_;
  ReplyOf reply_;
  const CommandRow* rows_;
  std::size_t size_;
  FirstClaimed firstClaimed_;
  Gate gate_;
  std::unique_ptr<CommandTableInfo> info_;
};

// A sub-processor (or a package processor without sub-packages) over one table.
class CommandTableProcessor : public MessageProcessorInterface {
public:
  explicit CommandTableProcessor(const CommandTable& table) : table_(table) {}
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) override
  {
    return table_.execute(command, response, idMaps);
  }
  const CommandTable& table() const { return table_; }

private:
  const CommandTable& table_;
};

// One command on its way through the funnel: what the body reads and writes.
class Call {
public:
  Call(const CommandTable& table, std::size_t row, const google::protobuf::Message& command,
       RemoteApi::Response& response, IdMaps& ids);
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // The (sub-)package Command, and the claimed field when it is a message (a
  // scalar command has no argument: it reads its value from the command).
  template <class T>
  const T& command() const
  {
    return static_cast<const T&>(command_);
  }
  template <class T>
  const T& argument() const
  {
    return static_cast<const T&>(*argument_);
  }
  // The host ids of the row's id steps, in step order (0: the scenario).
  std::uint64_t host(int i = 0) const { return host_[i]; }
  std::int64_t hostTable(int i = 0) const { return static_cast<std::int64_t>(host_[i]); }
  IdMaps& ids() const { return ids_; }
  RemoteApi::Response& response() const { return response_; }
  // The (sub-)package Response of the reply, created (and marked present) on
  // first use.
  template <class R>
  R& reply()
  {
    if (reply_ == nullptr)
      reply_ = table_.reply_(response_);
    return static_cast<R&>(*reply_);
  }

  // Reports the command's outcome (setErrorCode); the last report stands.
  void fail(RemoteApi::ReturnCode code, const char* text);
  void fail(RemoteApi::ReturnCode code, const std::string& text);
  // 200 with the text.
  void refuse(const char* text);
  // 201 with the text.
  void failed(const char* text);
  // 200 "Command failed, invalid value for argument: <field>".
  void refuseInvalidValue(const std::string& field);

  // The shared steps, for bodies; each answers false after reporting.
  // A client entity id into `hostId`; unknown (0 included): `code` with `text`.
  bool entity(std::uint64_t clientId, std::uint64_t& hostId, RemoteApi::ReturnCode code, const char* text);
  bool entity(std::uint64_t clientId, std::uint64_t& hostId, const char* text);
  // A number narrowed for the host: refused as an invalid value of `field` when
  // it does not survive being widened back (nothing is cut to another value).
  template <class To, class From>
  bool narrow(From value, const char* field, To& out)
  {
    static_assert(std::is_integral<To>::value && std::is_integral<From>::value, "integers only");
    const To narrowed = static_cast<To>(value);
    if (static_cast<From>(narrowed) != value || negative(narrowed) != negative(value)) {
      refuseInvalidValue(field);
      return false;
    }
    out = narrowed;
    return true;
  }
  // Sets an enum field of a reply part to a host value: an undeclared number
  // travels as it is (kept with the part's unknown fields), as the host gave it.
  static void setEnum(google::protobuf::Message& part, int fieldNumber, int value);

  // A reply of one scalar field of the (sub-)package Response (`field`, of
  // the reply part's type) written straight in its wire form into the raw reply
  // of the byte form of execute: the bytes the reply message would serialize
  // to, without building and serializing it. False when it was not written (no
  // raw reply open, a reply already begun, no such field): the caller then fills
  // the reply message as usual.
  bool answerRaw(const google::protobuf::FieldDescriptor* field, std::int64_t value);
  bool answerRaw(const google::protobuf::FieldDescriptor* field, std::uint64_t value);
  bool answerRaw(const google::protobuf::FieldDescriptor* field, double value);
  bool answerRaw(const google::protobuf::FieldDescriptor* field, float value);
  bool answerRaw(const google::protobuf::FieldDescriptor* field, bool value);

private:
  friend class CommandTable;

  template <class V>
  bool answerRaw_(const google::protobuf::FieldDescriptor* field, V value);
  // The reply with `scalar` (one field's tag and value) as its only content,
  // wrapped in the reply parts down to the table's (sub-)package Response.
  bool writeRaw_(const unsigned char* scalar, std::size_t size);

  template <class T>
  static bool negative(T value)
  {
    if constexpr (std::is_signed<T>::value)
      return value < 0;
    else
      return false;
  }

  const CommandTable& table_;
  const google::protobuf::Message& command_;
  const google::protobuf::Message* argument_ = nullptr;
  google::protobuf::Message* reply_ = nullptr;
  RemoteApi::Response& response_;
  IdMaps& ids_;
  std::uint64_t host_[MAX_HOST_IDS] = {};
};

// ---- Building rows ----------------------------------------------------------

namespace detail {
template <class M>
struct MemberOf;
// A getter of a message field: `name() const`.
template <class C, class R>
struct MemberOf<R (C::*)() const> {
  using Class = C;
};
// A setter: `set_name(value)`.
template <class C, class R, class A>
struct MemberOf<R (C::*)(A)> {
  using Class = C;
  using Argument = A;
  static constexpr bool accessor = false;
};
// A mutable accessor: `mutable_name()`.
template <class C, class R>
struct MemberOf<R* (C::*)()> {
  using Class = C;
  static constexpr bool accessor = true;
};

template <const auto& Rows, std::size_t... I>
int firstClaimed(const google::protobuf::Message& command, std::index_sequence<I...>)
{
  int found = -1;
  // Each test is the row's own has-bit, known at compile time: the chain
  // compiles to bit tests.
  (void)((Rows[I].claims(command) ? (found = static_cast<int>(I), true) : false) || ...);
  return found;
}
}  // namespace detail

// The claim of a row: the has-bit accessor of its field.
template <auto Has>
bool claim(const google::protobuf::Message& command)
{
  using C = typename detail::MemberOf<decltype(Has)>::Class;
  return (static_cast<const C&>(command).*Has)();
}

// The first row of a constexpr table whose field is present; -1 when none.
template <const auto& Rows>
int firstClaimed(const google::protobuf::Message& command)
{
  constexpr std::size_t N = sizeof(Rows) / sizeof(Rows[0]);
  return detail::firstClaimed<Rows>(command, std::make_index_sequence<N>{});
}

// Body of a getter: the wrapper's answer into one field of the reply (`Set` is a
// setter such as &Scenario::Response::set_referenceyear, or a mutable accessor
// such as &Scenario::Response::mutable_text).
template <auto Wrapper, auto Set>
void answer(Call& call);
// The same, of the entity of the row's first id step.
template <auto Wrapper, auto Set>
void answerOf(Call& call);
// Body of a setter: the claimed scalar value (read with `Get`, such as
// &Scenario::Command::setdescription) passed to the wrapper.
template <auto Wrapper, auto Get>
void pass(Call& call);
// Body of a trigger: the wrapper, no argument, no answer.
template <auto Wrapper>
void trigger(Call& call);

// For the `clean` of an argument that holds nothing but scalars and one list of
// messages that hold nothing but scalars (a data feed):
//   [](const Message& m) { auto& a = static_cast<const Beam::AddData&>(m); return flatListIsClean(a, a.points()); }
template <class A, class List>
bool flatListIsClean(const A& argument, const List& list);

namespace detail {
// The field of message `probe` that is set, when it is the only one and the
// message is complete; null otherwise.
const google::protobuf::FieldDescriptor* soleScalarField(const google::protobuf::Message& probe);

// The scalar field a setter such as &Scenario::Response::set_referenceyear
// writes; null when it is not one the raw reply can carry. Found once.
template <auto Set>
const google::protobuf::FieldDescriptor* setterField()
{
  using M = MemberOf<decltype(Set)>;
  static const google::protobuf::FieldDescriptor* const field = [] {
    typename M::Class probe;
    (probe.*Set)(std::decay_t<typename M::Argument>{});  // a set field is present even at its default
    return soleScalarField(probe);
  }();
  return field;
}

template <auto Set, class V>
void store(Call& call, V&& value)
{
  using M = MemberOf<decltype(Set)>;
  if constexpr (!M::accessor) {
    using A = std::decay_t<typename M::Argument>;
    if constexpr (std::is_arithmetic<A>::value) {
      // A plain getter's reply holds this one field: written in its wire form.
      using Raw = std::conditional_t<
          std::is_same<A, bool>::value || std::is_floating_point<A>::value, A,
          std::conditional_t<std::is_signed<A>::value, std::int64_t, std::uint64_t>>;
      if (const google::protobuf::FieldDescriptor* field = setterField<Set>())
        if (call.answerRaw(field, static_cast<Raw>(static_cast<A>(value))))
          return;
    }
  }
  auto& reply = call.reply<typename M::Class>();
  if constexpr (M::accessor) {
    *(reply.*Set)() = std::forward<V>(value);
  } else {
    static_assert(!std::is_enum<typename M::Argument>::value, "enum fields take host values through Call::setEnum");
    (reply.*Set)(static_cast<typename M::Argument>(value));
  }
}
}  // namespace detail

template <auto Wrapper, auto Set>
void answer(Call& call)
{
  detail::store<Set>(call, Wrapper());
}

template <auto Wrapper, auto Set>
void answerOf(Call& call)
{
  detail::store<Set>(call, Wrapper(call.host(0)));
}

template <auto Wrapper, auto Get>
void pass(Call& call)
{
  using C = typename detail::MemberOf<decltype(Get)>::Class;
  Wrapper((call.command<C>().*Get)());
}

template <auto Wrapper>
void trigger(Call&)
{
  Wrapper();
}

template <class A, class List>
bool flatListIsClean(const A& argument, const List& list)
{
  if (!argument.unknown_fields().empty())
    return false;
  for (const auto& element : list)
    if (!element.unknown_fields().empty())
      return false;
  return true;
}

}  // namespace RemoteApiLibrary

#endif
