// Client message dispatch: the map, each handler's parameters, defaults and
// write-backs, and the versioned base chain behind them.

#include <climits>
#include <string>
#include <vector>

#include "framework/binding/PIApplication.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
// Shared notebook between a test and its entry object. It lives outside the entry, so it can still
// be read after the entry has been deleted. The presets are values the tests do not expect from a
// call, which tells "not called" from "called with zero or null".
struct Calls
{
  std::vector<std::string> log;
  std::string location;
  int port = -1;
  int protocol = -1;
  // Address 1 is a marker that is compared but not dereferenced. A null found here later proves
  // that a call really delivered null.
  std::vector<std::string>* list = reinterpret_cast<std::vector<std::string>*>(0x1);
  // A copy of the list's contents taken during the call, so a test need not rely on the list
  // outliving StartUp.
  std::vector<std::string> listSeen;
  bool deleted = false;
  std::vector<std::string>* configList = reinterpret_cast<std::vector<std::string>*>(0x1);
};

// Overrides nothing but records what reaches it through the recording hooks.
class PlainEntry : public PIApp::PIApplication_v1_24
{
public:
  // Keeps a reference, so the Calls object must outlive the entry: even the destructor writes to
  // it.
  explicit PlainEntry(Calls& calls) : calls_(calls) {}
  ~PlainEntry() override { calls_.deleted = true; }

protected:
  // Because this is a reference, a test can assign a fresh Calls() to the fixture's member and an
  // installed entry goes on recording into the same object.
  Calls& calls_;
};

// Logs each overridden call and answers a distinct number (7, 5, 3, 11), so a value in a result
// slot can be traced to its handler. The using declarations bring back the base overloads of
// StartUp and saveConfigOptions that the overrides here would otherwise hide.
class RecordingEntry : public PlainEntry
{
public:
  using PlainEntry::PlainEntry;
  using PIApp::PIApplication_v1_24::saveConfigOptions;
  using PIApp::PIApplication_v1_20::StartUp;

  int Callback() override { calls_.log.push_back("Callback"); return callbackResult; }
  int Close() override { calls_.log.push_back("Close"); return 7; }
  void closeLocation() override { calls_.log.push_back("closeLocation"); }
  void openLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol) override
  {
    calls_.log.push_back("openLocation");
    calls_.location = location;
    calls_.port = port;
    calls_.protocol = protocol;
  }
  void findNetworkLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol) override
  {
    calls_.log.push_back("findNetworkLocation");
    calls_.location = location;
    calls_.port = port;
    calls_.protocol = protocol;
    location = "changed";  // a copy: the bag must not change
  }
  void handleConfigOption(std::string name, std::string value) override
  {
    calls_.log.push_back("handleConfigOption " + name + "=" + value);
  }
  void listenToEvents(PIApplicationEvents_t event, void* data) override
  {
    // Logs only whether data was null, so the tests can leave out the pointer and still check what
    // arrives.
    calls_.log.push_back("listenToEvents " + std::to_string(static_cast<int>(event)) + (data ? " data" : " null"));
  }
  void drawOnRefresh(int a, int b) override { calls_.log.push_back("draw " + std::to_string(a) + " " + std::to_string(b)); }
  void preDrawOnRefresh(int a, int b) override { calls_.log.push_back("predraw " + std::to_string(a) + " " + std::to_string(b)); }
  // The event record is left unread, which lets the tests pass the address of a plain int in its
  // place.
  int handleMouseEvent(PIGUI::PIMouseEventType_t kind, PIGUI::PIMouseEvent const&) override
  {
    calls_.log.push_back("mouse " + std::to_string(static_cast<int>(kind)));
    return 5;
  }
  int initializeTerrainRasterSet(void*) override { calls_.log.push_back("initRaster"); return 3; }
  std::string getTerrainRasterSetTokenString(void* set) override
  {
    // Null is a legal argument here and gets its own log text, so a call with null differs from no
    // call at all.
    calls_.log.push_back(set ? "token set" : "token null");
    return "tok";
  }
  int StartUp(std::vector<std::string>* list) override
  {
    calls_.log.push_back("StartUp(list)");
    calls_.list = list;
    if (list)
      calls_.listSeen = *list;
    return 11;
  }
  void saveConfigOptions(ConfigOptions& options) override
  {
    calls_.log.push_back("saveConfigOptions");
    // Stores the address inside the wrapper rather than the contents, to show that the wrapper
    // refers to the caller's own list.
    calls_.configList = options.list();
  }

  // Set by a test before dispatching, to choose the answer of Callback().
  int callbackResult = 0;
};

// Overrides only the StartUp without parameters, to show that the argument and list forms end up
// there when nothing more specific is overridden.
class StartUpOnly : public PlainEntry
{
public:
  using PlainEntry::PlainEntry;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp() override { calls_.log.push_back("StartUp()"); return 42; }
};

// Refuses through LoadInTavlix alone; the Tavlix 10 question is left to the base class.
class TavlixRefuser : public PlainEntry
{
public:
  using PlainEntry::PlainEntry;
  bool LoadInTavlix() override { return false; }
};

// A fixed command line of three items; argumentCount() must stay equal to the length of
// argumentList().
class Arguments : public PIApp::CommandLineArguments
{
public:
  bool isOptionSet(std::string const&) const override { return false; }
  std::string optionValue(std::string const&) const override { return std::string(); }
  std::size_t argumentCount() const override { return 3; }
  std::vector<std::string> argumentList() const override { return {"--port", "9000", "--autoStart"}; }
};

// The message map is a global that holds raw entry pointers. Clearing it before and after each
// test keeps a pointer from one test out of the next.
class ClientMessageTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    g_ClientMessageMap.clear();
  }
  void TearDown() override
  {
    g_ClientMessageMap.clear();
    HostFixture::TearDown();
  }

  // Creates the entry on the heap and routes the messages to it. The returned pointer is valid
  // until a close message, or the test itself, deletes the entry.
  template <class E>
  E* install()
  {
    E* entry = new E(calls);
    PI_FillClientMessageMap(entry);
    return entry;
  }

  // Answers LONG_MIN when no result was written, a value no int answer can reach. The count()
  // check comes first because operator[] would insert a zero and make a missing answer look like
  // 0. The cast to long turns a stored ~0UL back into -1.
  static long result(PIFunctionParams_t& p)
  {
    return p.numbers.count(PI_PARAM_RESULT) ? static_cast<long>(p.numbers[PI_PARAM_RESULT]) : LONG_MIN;
  }

  Calls calls;
};

TEST_F(ClientMessageTest, MapRoutesAll31MessagesToTheEntryObject)
{
  PlainEntry* entry = install<PlainEntry>();
  ASSERT_EQ(g_ClientMessageMap.size(), 31u);
  int expected = 0;
  // Counting expected upwards while iterating shows that the ids are 0 to 30 without a gap, which
  // the size alone would not.
  for (const auto& item : g_ClientMessageMap)
  {
    EXPECT_EQ(item.first, expected++);
    EXPECT_EQ(item.second.object, static_cast<void*>(entry));
    EXPECT_NE(item.second.handler, nullptr);
  }
  // A second initialisation points every entry at the new object.
  Calls second;
  // Built by hand because install() ties an entry to the fixture's calls, and this one records
  // into second.
  PlainEntry* next = new PlainEntry(second);
  PI_FillClientMessageMap(next);
  ASSERT_EQ(g_ClientMessageMap.size(), 31u);
  for (const auto& item : g_ClientMessageMap)
    EXPECT_EQ(item.second.object, static_cast<void*>(next));
  // Pins the class in the version chain that supplies the handler: StartUp stays with v1_20 while
  // the Tavlix 10 question comes from v1_24.
  EXPECT_EQ(g_ClientMessageMap[PI_CLIENT_STARTUP].handler, &PIApp::PIApplication_v1_20::s_StartUp);
  EXPECT_EQ(g_ClientMessageMap[PI_CLIENT_LOAD_IN_TAVLIX10].handler, &PIApp::PIApplication_v1_24::s_LoadInTavlix10);
}

TEST_F(ClientMessageTest, UnknownIdsAndMessagesBeforeInitialisationAnswerZeroAndWriteNothing)
{
  PIFunctionParams_t bag;
  EXPECT_EQ(PI_DispatchClientMessage(PI_CLIENT_NAME, &bag), 0);
  EXPECT_TRUE(bag.texts.empty());
  install<PlainEntry>();
  // 31 is the first id past the last message, -1 lies below the range and 1000 far above it. One
  // bag serves all three, so a stray write in an earlier round would still show.
  for (int id : {31, -1, 1000})
  {
    EXPECT_EQ(PI_DispatchClientMessage(id, &bag), 0);
    EXPECT_TRUE(bag.texts.empty() && bag.numbers.empty() && bag.pointers.empty());
  }
}

TEST_F(ClientMessageTest, DefaultsOfAnEntryClassThatOverridesNothing)
{
  install<PlainEntry>();
  PIFunctionParams_t bag;
  PI_DispatchClientMessage(PI_CLIENT_NAME, &bag);
  EXPECT_EQ(bag.texts[PI_PARAM_RESULT], "Unknown");
  for (int id = PI_CLIENT_DESCRIPTION; id <= PI_CLIENT_CONTACT_INFO; ++id)
  {
    PIFunctionParams_t info;
    // Seeding the slot proves that the handler overwrites it with an empty text instead of leaving
    // it alone.
    info.texts[PI_PARAM_INFO_TEXT] = "stale";
    PI_DispatchClientMessage(id, &info);
    EXPECT_EQ(info.texts[PI_PARAM_INFO_TEXT], "") << "message " << id;
  }
  // These messages default to yes: an entry class that overrides nothing agrees to load.
  for (int id : {11, 12, 13, 14, 28, 30})
  {
    PIFunctionParams_t q;
    PI_DispatchClientMessage(id, &q);
    EXPECT_EQ(result(q), 1) << "load-in message " << id;
  }
  for (int id : {0, 1})
  {
    PIFunctionParams_t q;
    PI_DispatchClientMessage(id, &q);
    EXPECT_EQ(result(q), 0) << "message " << id;
  }
  // Configure command line with a registration: the base registers nothing, answers 0.
  struct NoRegistration : PIApp::CommandLineRegistration
  {
    // The comma expression counts the call and then answers true, so any registration made by the
    // base would show up in count.
    bool registerSwitch(std::string const&, std::string const&) override { return ++count, true; }
    bool registerOption(std::string const&, std::string const&) override { return ++count, true; }
    int count = 0;
  } registration;
  PIFunctionParams_t c;
  c.pointers[PI_PARAM_CMDLINE_REGISTRATION] = &registration;
  PI_DispatchClientMessage(PI_CLIENT_CONFIGURE_COMMAND_LINE, &c);
  EXPECT_EQ(result(c), 0);
  EXPECT_EQ(registration.count, 0);
  // Without a registration nothing is written.
  PIFunctionParams_t none;
  PI_DispatchClientMessage(PI_CLIENT_CONFIGURE_COMMAND_LINE, &none);
  EXPECT_TRUE(none.numbers.empty());
  // A list handed to save-config comes back unchanged.
  std::vector<std::string> options{"a"};
  PIFunctionParams_t s;
  s.pointers[PI_PARAM_CONFIG_LIST] = &options;
  PI_DispatchClientMessage(PI_CLIENT_SAVE_CONFIG_OPTIONS, &s);
  EXPECT_EQ(options, std::vector<std::string>{"a"});
}

TEST_F(ClientMessageTest, NetworkLocationDefaultsAndRequiredParameters)
{
  install<RecordingEntry>();
  // When called is false, the location, port and protocol columns are not compared; "", -1 and -1
  // are only fillers.
  struct Row
  {
    int message;
    std::vector<std::pair<PIParameterName_t, unsigned long>> numbers;
    bool withLocation;
    bool called;
    std::string location;
    int port;
    int protocol;
  };
  const Row rows[] = {
      {PI_CLIENT_FIND_NETWORK_LOCATION, {}, false, true, "127.0.0.1", 2020, 0},
      {PI_CLIENT_FIND_NETWORK_LOCATION, {{PI_PARAM_PORT, 9000}}, false, true, "127.0.0.1", 9000, 0},
      {PI_CLIENT_FIND_NETWORK_LOCATION, {{PI_PARAM_PROTOCOL, 2}}, true, true, "239.1.2.3", 2020, 2},
      {PI_CLIENT_OPEN_LOCATION, {{PI_PARAM_PORT, 3000}, {PI_PARAM_PROTOCOL, 1}}, false, false, "", -1, -1},
      {PI_CLIENT_OPEN_LOCATION, {}, true, true, "239.1.2.3", 0, 0},
      // A protocol number no name stands for is passed on as that number.
      {PI_CLIENT_OPEN_LOCATION, {{PI_PARAM_PROTOCOL, 7}}, true, true, "239.1.2.3", 0, 7},
      {PI_CLIENT_FIND_NETWORK_LOCATION, {{PI_PARAM_PROTOCOL, 1000}}, false, true, "127.0.0.1", 2020, 1000},
  };
  for (const Row& row : rows)
  {
    // Starts each row from the presets, so a value recorded by the previous row cannot satisfy
    // this one.
    calls = Calls();
    PIFunctionParams_t bag;
    for (const auto& n : row.numbers)
      bag.numbers[n.first] = n.second;
    if (row.withLocation)
      bag.texts[PI_PARAM_LOCATION] = "239.1.2.3";
    EXPECT_EQ(PI_DispatchClientMessage(row.message, &bag), 0);
    EXPECT_EQ(calls.log.size(), row.called ? 1u : 0u) << "message " << row.message;
    if (row.called)
    {
      EXPECT_EQ(calls.location, row.location);
      EXPECT_EQ(calls.port, row.port);
      EXPECT_EQ(calls.protocol, row.protocol);
    }
    EXPECT_TRUE(bag.numbers.count(PI_PARAM_RESULT) == 0) << "these messages answer nothing";
    if (row.withLocation)
    {
      // The find override assigns "changed" to its own parameter, so this fails if the handler
      // hands out the bag's text itself.
      EXPECT_EQ(bag.texts[PI_PARAM_LOCATION], "239.1.2.3");
    }
  }
}

TEST_F(ClientMessageTest, HandlersWithRequiredParametersCallNothingWithoutThem)
{
  install<RecordingEntry>();
  struct Row
  {
    const char* what;
    int message;
    // A plain function pointer, so the lambdas in the table may not capture; what they refer to
    // has to be static.
    void (*fill)(PIFunctionParams_t&);
    std::vector<std::string> expectedLog;
  };
  static int mouseEvent = 0;  // the record's contents are not looked at
  static std::vector<std::string> list;
  // Watch absent against null. A token set stored as null still reaches the handler, while a
  // missing one does not; the raster initialisation makes no call for a stored null. An empty
  // expected log means the entry was not reached.
  const Row rows[] = {
      {"config option without value", PI_CLIENT_HANDLE_CONFIG_OPTION,
       [](PIFunctionParams_t& p) { p.texts[PI_PARAM_CONFIG_NAME] = "n"; }, {}},
      {"config option", PI_CLIENT_HANDLE_CONFIG_OPTION,
       [](PIFunctionParams_t& p) { p.texts[PI_PARAM_CONFIG_NAME] = "n"; p.texts[PI_PARAM_CONFIG_VALUE] = "v"; },
       {"handleConfigOption n=v"}},
      {"events without kind", PI_CLIENT_LISTEN_TO_EVENTS, [](PIFunctionParams_t&) {}, {}},
      {"events", PI_CLIENT_LISTEN_TO_EVENTS, [](PIFunctionParams_t& p) { p.numbers[PI_PARAM_EVENT_KIND] = 3; },
       {"listenToEvents 3 null"}},
      {"draw defaults", PI_CLIENT_DRAW_ON_REFRESH, [](PIFunctionParams_t&) {}, {"draw 0 0"}},
      {"pre-draw", PI_CLIENT_PRE_DRAW_ON_REFRESH,
       [](PIFunctionParams_t& p) { p.numbers[PI_PARAM_DRAW_FIRST] = 4; p.numbers[PI_PARAM_DRAW_SECOND] = 9; },
       {"predraw 4 9"}},
      {"mouse without record", PI_CLIENT_HANDLE_MOUSE_EVENT,
       [](PIFunctionParams_t& p) { p.numbers[PI_PARAM_EVENT_KIND] = 2; }, {}},
      {"mouse", PI_CLIENT_HANDLE_MOUSE_EVENT,
       [](PIFunctionParams_t& p) { p.numbers[PI_PARAM_EVENT_KIND] = 2; p.pointers[PI_PARAM_EVENT_DATA] = &mouseEvent; },
       {"mouse 2"}},
      {"raster init with null set", PI_CLIENT_INITIALIZE_TERRAIN_RASTER_SET,
       [](PIFunctionParams_t& p) { p.pointers[PI_PARAM_RASTER_INIT] = nullptr; }, {}},
      {"token string with null set", PI_CLIENT_GET_TERRAIN_RASTER_SET_TOKEN_STRING,
       [](PIFunctionParams_t& p) { p.pointers[PI_PARAM_RASTER_TOKEN_SET] = nullptr; }, {"token null"}},
      {"token string without set", PI_CLIENT_GET_TERRAIN_RASTER_SET_TOKEN_STRING, [](PIFunctionParams_t&) {}, {}},
      {"save config without list", PI_CLIENT_SAVE_CONFIG_OPTIONS, [](PIFunctionParams_t&) {}, {}},
      {"save config", PI_CLIENT_SAVE_CONFIG_OPTIONS,
       [](PIFunctionParams_t& p) { p.pointers[PI_PARAM_CONFIG_LIST] = &list; }, {"saveConfigOptions"}},
  };
  for (const Row& row : rows)
  {
    calls = Calls();
    PIFunctionParams_t bag;
    row.fill(bag);
    // Zero even for the mouse row, whose override answers 5: a handler's answer travels in the
    // bag, not in the return value of the dispatch.
    EXPECT_EQ(PI_DispatchClientMessage(row.message, &bag), 0);
    EXPECT_EQ(calls.log, row.expectedLog) << row.what;
  }
}

TEST_F(ClientMessageTest, AnswersAreWrittenToTheResultSlots)
{
  RecordingEntry* entry = install<RecordingEntry>();
  int mouseEvent = 0;
  PIFunctionParams_t mouse;
  mouse.numbers[PI_PARAM_EVENT_KIND] = 1;
  PI_DispatchClientMessage(PI_CLIENT_HANDLE_MOUSE_EVENT, &mouse);
  // Unlike most dropped messages in the table above, this one is checked for an explicit 0 in the
  // result slot; an untouched slot would read LONG_MIN.
  EXPECT_EQ(result(mouse), 0) << "no record: not handled, and no call";
  mouse.pointers[PI_PARAM_EVENT_DATA] = &mouseEvent;
  PI_DispatchClientMessage(PI_CLIENT_HANDLE_MOUSE_EVENT, &mouse);
  EXPECT_EQ(result(mouse), 5);

  PIFunctionParams_t token;
  token.pointers[PI_PARAM_RASTER_TOKEN_SET] = nullptr;
  PI_DispatchClientMessage(PI_CLIENT_GET_TERRAIN_RASTER_SET_TOKEN_STRING, &token);
  // Text answers use the same PI_PARAM_RESULT key as numbers, but in the bag's texts.
  EXPECT_EQ(token.texts[PI_PARAM_RESULT], "tok");

  PIFunctionParams_t raster;
  raster.pointers[PI_PARAM_RASTER_INIT] = &mouseEvent;
  PI_DispatchClientMessage(PI_CLIENT_INITIALIZE_TERRAIN_RASTER_SET, &raster);
  EXPECT_EQ(result(raster), 3);

  // -1 is stored sign-extended: all bits set.
  entry->callbackResult = -1;
  PIFunctionParams_t callback;
  PI_DispatchClientMessage(PI_CLIENT_CALLBACK, &callback);
  // Widening the int as unsigned would store 4294967295 instead, and the host could not read it
  // back as -1 from a 64-bit slot.
  EXPECT_EQ(callback.numbers[PI_PARAM_RESULT], ~0UL);
}

TEST_F(ClientMessageTest, StartUpReachesTheMostSpecificOverride)
{
  // Arguments overload -> list overload -> plain StartUp().
  StartUpOnly* plain = install<StartUpOnly>();
  Arguments arguments;
  PIFunctionParams_t withArgs;
  withArgs.pointers[PI_PARAM_CMDLINE_ARGUMENTS] = &arguments;
  PI_DispatchClientMessage(PI_CLIENT_STARTUP, &withArgs);
  EXPECT_EQ(result(withArgs), 42);
  PIFunctionParams_t withList;
  PI_DispatchClientMessage(PI_CLIENT_STARTUP, &withList);
  // An empty bag has neither arguments nor a list, yet it must reach the same override.
  EXPECT_EQ(result(withList), 42);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"StartUp()", "StartUp()"}));
  EXPECT_EQ(plain->StartUp(nullptr), 42);
  // No close message is sent here, so the test deletes the entry itself. The map still points at
  // the freed object until the next install() replaces it, so nothing may be dispatched in
  // between.
  delete plain;

  // The list overload sees exactly the argument list, or the host's own list, or null.
  calls = Calls();
  install<RecordingEntry>();
  PI_DispatchClientMessage(PI_CLIENT_STARTUP, &withArgs);
  EXPECT_EQ(result(withArgs), 11);
  EXPECT_EQ(calls.listSeen, (std::vector<std::string>{"--port", "9000", "--autoStart"}));
  std::vector<std::string> hostList{"x"};
  PIFunctionParams_t listOnly;
  listOnly.pointers[PI_PARAM_STARTUP_LIST] = &hostList;
  PI_DispatchClientMessage(PI_CLIENT_STARTUP, &listOnly);
  // Comparing addresses shows that the host's own list is passed through, not a copy of it.
  EXPECT_EQ(calls.list, &hostList);
  PIFunctionParams_t nothing;
  PI_DispatchClientMessage(PI_CLIENT_STARTUP, &nothing);
  // The field still held &hostList from the dispatch before, so a null here must come from this
  // call.
  EXPECT_EQ(calls.list, nullptr);
  EXPECT_EQ(result(nothing), 11);
}

TEST_F(ClientMessageTest, SaveConfigOptionsWrapsEvenANullList)
{
  RecordingEntry* entry = install<RecordingEntry>();
  entry->saveConfigOptions(static_cast<std::vector<std::string>*>(nullptr));
  // The field starts as the marker address 1, so null proves that the override ran with a wrapper
  // around a null list.
  EXPECT_EQ(calls.configList, nullptr);
  std::vector<std::string> list;
  entry->saveConfigOptions(&list);
  EXPECT_EQ(calls.configList, &list);
}

TEST_F(ClientMessageTest, LoadInTavlix10FollowsLoadInTavlix)
{
  install<TavlixRefuser>();
  PIFunctionParams_t tavlix10;
  PI_DispatchClientMessage(PI_CLIENT_LOAD_IN_TAVLIX10, &tavlix10);
  EXPECT_EQ(result(tavlix10), 0);
  PIFunctionParams_t korvid10;
  PI_DispatchClientMessage(PI_CLIENT_LOAD_IN_KORVID10, &korvid10);
  // The refusal must not spread: the other version 10 question keeps its default of 1.
  EXPECT_EQ(result(korvid10), 1);
}

TEST_F(ClientMessageTest, CloseDeletesTheEntryAndLaterMessagesFindNoObject)
{
  install<RecordingEntry>();
  PIFunctionParams_t close;
  PI_DispatchClientMessage(PI_CLIENT_CLOSE, &close);
  // The answer 7 shows that Close() ran on the live object and that its result reached the bag
  // although the entry is then deleted.
  EXPECT_EQ(result(close), 7);
  EXPECT_TRUE(calls.deleted);
  // Every entry must lose its object, not just the one for close, since all 31 pointed at the same
  // freed memory.
  for (const auto& item : g_ClientMessageMap)
    EXPECT_EQ(item.second.object, nullptr);
  // A message after close must not reach the freed object (ASan watches this).
  PIFunctionParams_t name;
  EXPECT_EQ(PI_DispatchClientMessage(PI_CLIENT_NAME, &name), 0);
  EXPECT_TRUE(name.texts.empty());
  // A second close must find no object, otherwise the entry would be deleted twice.
  EXPECT_EQ(PI_DispatchClientMessage(PI_CLIENT_CLOSE, &close), 0);
  // This message works without a bag while an entry is installed, so here the missing object alone
  // has to stop it.
  EXPECT_EQ(PI_DispatchClientMessage(PI_CLIENT_CLOSE_LOCATION, nullptr), 0);
}

TEST_F(ClientMessageTest, CloseWithANullBagDeletesWithoutCallingClose)
{
  install<RecordingEntry>();
  // A null bag leaves nowhere to write an answer. Close() is skipped, as the empty log shows, but
  // the entry is still deleted.
  PI_DispatchClientMessage(PI_CLIENT_CLOSE, nullptr);
  EXPECT_TRUE(calls.deleted);
  EXPECT_TRUE(calls.log.empty());
}

TEST_F(ClientMessageTest, ANullBagCallsNothingButCloseLocation)
{
  install<RecordingEntry>();
  for (int id = 0; id < PI_CLIENT_MESSAGE_COUNT; ++id)
  {
    // Close would delete the entry even with a null bag, and the ids after it would then reach no
    // object and prove nothing.
    if (id == PI_CLIENT_CLOSE)
      continue;
    PI_DispatchClientMessage(id, nullptr);
  }
  // Comparing the whole log checks both sides: closeLocation ran exactly once and no other logged
  // override ran.
  EXPECT_EQ(calls.log, std::vector<std::string>{"closeLocation"});
}
}
