/*
 * Carries numbered messages from a host to a plug-in object. PI_FillClientMessageMap ties each
 * message number to a static handler and the object, and PI_DispatchClientMessage looks the number
 * up and calls the handler. The handler takes its arguments out of the parameter bag, calls the
 * matching method and puts any answer back into the bag; its own return value is 0 either way.
 * Later class versions add messages or route older ones to newer method forms. The map must be
 * filled before messages are sent, and the close message deletes the object.
 */
#include "framework/binding/PIApplication.h"

// Shared by registration, dispatch and the plug-in destructor. An entry whose object is null is
// still present, and its handler then answers 0 without doing anything.
std::map<int, PIClientFuncAndData_t> g_ClientMessageMap;

namespace
{
// Bag access. Numbers are read as an int from the low 32 bits; answers are written
// sign-extended, so -1 is stored with all bits set.
bool findText(PIFunctionParams_t* p, PIParameterName_t index, std::string& out)
{
  // On a miss the output keeps its old value, so callers can load a default first. The other find
  // functions follow the same rule.
  auto it = p->texts.find(index);
  if (it == p->texts.end())
    return false;
  out = it->second;
  return true;
}

bool findNumber(PIFunctionParams_t* p, PIParameterName_t index, int& out)
{
  auto it = p->numbers.find(index);
  if (it == p->numbers.end())
    return false;
  // Bits above the low 32 are dropped: 0x100000002 reads as 2, and a value with all bits set reads
  // as -1.
  out = static_cast<int>(static_cast<unsigned int>(it->second & 0xffffffffUL));
  return true;
}

bool findPointer(PIFunctionParams_t* p, PIParameterName_t index, void*& out)
{
  // A stored null counts as found. Callers that must tell it from a missing entry use this
  // function; pointerOrNull merges the two cases.
  auto it = p->pointers.find(index);
  if (it == p->pointers.end())
    return false;
  out = it->second;
  return true;
}

int numberOr(PIFunctionParams_t* p, PIParameterName_t index, int fallback)
{
  int value = fallback;
  findNumber(p, index, value);
  return value;
}

void* pointerOrNull(PIFunctionParams_t* p, PIParameterName_t index)
{
  void* value = nullptr;
  findPointer(p, index, value);
  return value;
}

void writeInt(PIFunctionParams_t* p, int value)
{
  // Numeric answers share one key, so a bag used for a second message loses the first answer.
  p->numbers[PI_PARAM_RESULT] = static_cast<unsigned long>(static_cast<long>(value));
}

void writeBool(PIFunctionParams_t* p, bool value)
{
  p->numbers[PI_PARAM_RESULT] = value ? 1UL : 0UL;
}

// The cast from void* neither checks the type nor adjusts the address. T must therefore be a type
// that the object really has at the very address kept in the map, which is that of its
// PIApplication_v0_5_0 part.
template <class T>
T* entry(void* object)
{
  return static_cast<T*>(object);
}
}

// ---------------------------------------------------------------- v0.5.0

std::string PIApplication_v0_5_0::Name() { return "Unknown"; }
// These bodies are the neutral behaviour: do nothing, or answer 0. A 0 from here is still written
// into the bag by the handler.
int PIApplication_v0_5_0::StartUp() { return 0; }
int PIApplication_v0_5_0::Callback() { return 0; }
int PIApplication_v0_5_0::Close() { return 0; }
void PIApplication_v0_5_0::closeLocation() {}
void PIApplication_v0_5_0::openLocation(std::string, int, PIData::PINetworkProtocol_t) {}
void PIApplication_v0_5_0::findNetworkLocation(std::string, int, PIData::PINetworkProtocol_t) {}
void PIApplication_v0_5_0::handleConfigOption(std::string, std::string) {}
void PIApplication_v0_5_0::saveConfigOptions(std::vector<std::string>*) {}
void PIApplication_v0_5_0::listenToEvents(PIApplicationEvents_t, void*) {}
void PIApplication_v0_5_0::drawOnRefresh(int, int) {}

// The pattern for most handlers below: without an object or a bag nothing is called and nothing is
// written. A sender can thus tell an answer of 0 from no answer by whether the result entry
// exists.
int PIApplication_v0_5_0::s_StartUp(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  writeInt(params, entry<PIApplication_v0_5_0>(object)->StartUp());
  return 0;
}

int PIApplication_v0_5_0::s_Callback(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  writeInt(params, entry<PIApplication_v0_5_0>(object)->Callback());
  return 0;
}

// Ends the object's life, so the object must have been made with new and no one may use its
// pointer afterwards. A null bag does not prevent the deletion; Close() runs only when there is a
// bag to take its answer.
int PIApplication_v0_5_0::s_Close(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr)
    return 0;
  PIApplication_v0_5_0* app = entry<PIApplication_v0_5_0>(object);
  // Has to come before the delete, because Close() still needs the object. The answer lives in the
  // bag and outlasts it.
  if (params != nullptr)
    writeInt(params, app->Close());
  // The map entries that name this object are cleared by its destructor, so a
  // message sent after close finds no object and answers 0.
  delete app;
  return 0;
}

PIApplication_v0_5_0::~PIApplication_v0_5_0()
{
  // Converted from the same base type as in PI_FillClientMessageMap, so the two addresses compare
  // equal for the same object.
  void* self = static_cast<void*>(this);
  for (auto& item : g_ClientMessageMap)
  {
    // Only this object's entries are cleared; if another plug-in has been registered since, its
    // entries stay. Nothing is erased, so the loop's iterator and the one held by a dispatch in
    // progress remain valid.
    if (item.second.object == self)
      item.second.object = nullptr;
  }
}

int PIApplication_v0_5_0::s_Name(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  // Text answers go into the texts map. The key is the same as for numeric answers, but the maps
  // are separate, so the sender must look in the right one.
  params->texts[PI_PARAM_RESULT] = entry<PIApplication_v0_5_0>(object)->Name();
  return 0;
}

int PIApplication_v0_5_0::s_CloseLocation(void* object, PIFunctionParams_t*)
{
  // The message has no arguments and no answer, so a null bag is accepted here.
  if (object == nullptr)
    return 0;
  entry<PIApplication_v0_5_0>(object)->closeLocation();
  return 0;
}

int PIApplication_v0_5_0::s_OpenLocation(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  std::string location;
  // The location is required: without it openLocation is not called. A missing port or protocol
  // becomes 0.
  if (!findText(params, PI_PARAM_LOCATION, location))
    return 0;
  const int port = numberOr(params, PI_PARAM_PORT, 0);
  const int protocol = numberOr(params, PI_PARAM_PROTOCOL, 0);
  entry<PIApplication_v0_5_0>(object)->openLocation(location, port,
                                                     static_cast<PIData::PINetworkProtocol_t>(protocol));
  return 0;
}

int PIApplication_v0_5_0::s_FindNetworkLocation(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  std::string location = "127.0.0.1";
  findText(params, PI_PARAM_LOCATION, location);
  const int port = numberOr(params, PI_PARAM_PORT, 2020);
  const int protocol = numberOr(params, PI_PARAM_PROTOCOL, 0);
  entry<PIApplication_v0_5_0>(object)->findNetworkLocation(location, port,
                                                            static_cast<PIData::PINetworkProtocol_t>(protocol));
  return 0;
}

int PIApplication_v0_5_0::s_HandleConfigOption(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  std::string name;
  std::string value;
  // Both texts must be present. An empty value is still a value and is passed on; only a missing
  // entry stops the call.
  if (!findText(params, PI_PARAM_CONFIG_NAME, name) || !findText(params, PI_PARAM_CONFIG_VALUE, value))
    return 0;
  entry<PIApplication_v0_5_0>(object)->handleConfigOption(name, value);
  return 0;
}

int PIApplication_v0_5_0::s_SaveConfigOptions(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  // The list belongs to the sender and is passed by address, so it must outlive the call. It must
  // really be a vector of strings, as nothing checks the pointer's type.
  void* list = pointerOrNull(params, PI_PARAM_CONFIG_LIST);
  if (list == nullptr)
    return 0;
  entry<PIApplication_v0_5_0>(object)->saveConfigOptions(static_cast<std::vector<std::string>*>(list));
  return 0;
}

int PIApplication_v0_5_0::s_ListenToEvents(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  int event = 0;
  // The kind is required, since a default would pass for a real event. The data pointer may be
  // missing and then arrives as null.
  if (!findNumber(params, PI_PARAM_EVENT_KIND, event))
    return 0;
  entry<PIApplication_v0_5_0>(object)->listenToEvents(static_cast<PIApplicationEvents_t>(event),
                                                       pointerOrNull(params, PI_PARAM_EVENT_DATA));
  return 0;
}

int PIApplication_v0_5_0::s_DrawOnRefresh(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  // The two numbers default to 0 independently, so a bag with neither still triggers the draw
  // call.
  entry<PIApplication_v0_5_0>(object)->drawOnRefresh(numberOr(params, PI_PARAM_DRAW_FIRST, 0),
                                                      numberOr(params, PI_PARAM_DRAW_SECOND, 0));
  return 0;
}

// ---------------------------------------------------------------- v0.5.7

int PIApplication_v0_5_7::StartUp() { return 0; }

// The list is ignored here and the call passes to the form without arguments, so a plug-in that
// knows only that form still starts.
int PIApplication_v0_5_7::StartUp(std::vector<std::string>*) { return StartUp(); }

int PIApplication_v0_5_7::s_StartUp(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  // A missing list is no reason to skip the start: StartUp is called with null, and an
  // implementation that reads the list has to allow for that.
  auto* list = static_cast<std::vector<std::string>*>(pointerOrNull(params, PI_PARAM_STARTUP_LIST));
  writeInt(params, entry<PIApplication_v0_5_7>(object)->StartUp(list));
  return 0;
}

// ---------------------------------------------------------------- v1.0

bool PIApplication_v1_0::LoadInKorvid() { return true; }
bool PIApplication_v1_0::LoadInTavlix() { return true; }
bool PIApplication_v1_0::LoadInFerlin() { return true; }
bool PIApplication_v1_0::LoadInQuembra() { return true; }
void PIApplication_v1_0::preDrawOnRefresh(int, int) {}

// Defines the handler for a yes-or-no method. Operation names both the method and, after s_, the
// handler, so the class must declare the two under matching names. The answer is stored as 1 or 0.
#define KORV_LOAD_IN_HANDLER(Class, Operation)                          \
  int Class::s_##Operation(void* object, PIFunctionParams_t* params)    \
  {                                                                     \
    if (object == nullptr || params == nullptr)                         \
      return 0;                                                         \
    writeBool(params, entry<Class>(object)->Operation());               \
    return 0;                                                           \
  }

KORV_LOAD_IN_HANDLER(PIApplication_v1_0, LoadInKorvid)
KORV_LOAD_IN_HANDLER(PIApplication_v1_0, LoadInTavlix)
KORV_LOAD_IN_HANDLER(PIApplication_v1_0, LoadInFerlin)
KORV_LOAD_IN_HANDLER(PIApplication_v1_0, LoadInQuembra)

int PIApplication_v1_0::s_PreDrawOnRefresh(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  entry<PIApplication_v1_0>(object)->preDrawOnRefresh(numberOr(params, PI_PARAM_DRAW_FIRST, 0),
                                                      numberOr(params, PI_PARAM_DRAW_SECOND, 0));
  return 0;
}

// ---------------------------------------------------------------- v1.2

int PIApplication_v1_2::handleMouseEvent(PIGUI::PIMouseEventType_t, PIGUI::PIMouseEvent const&) { return 0; }

int PIApplication_v1_2::s_HandleMouseEvent(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  const int kind = numberOr(params, PI_PARAM_EVENT_KIND, 0);
  auto* event = static_cast<PIGUI::PIMouseEvent*>(pointerOrNull(params, PI_PARAM_EVENT_DATA));
  // Unlike most handlers, this one writes a 0 answer when its argument is missing. The check also
  // protects the dereference below, as the method takes the event by reference.
  if (event == nullptr)
  {
    writeInt(params, 0);
    return 0;
  }
  writeInt(params, entry<PIApplication_v1_2>(object)->handleMouseEvent(static_cast<PIGUI::PIMouseEventType_t>(kind),
                                                                        *event));
  return 0;
}

// ---------------------------------------------------------------- v1.4

int PIApplication_v1_4::initializeTerrainRasterSet(void*) { return 0; }
int PIApplication_v1_4::getTerrainRasterSetInfo(PITerrainRasterSetRequestInfo*) { return 0; }
int PIApplication_v1_4::parseTerrainRasterSetToken(std::string const&, std::string const&, void**) { return 0; }
std::string PIApplication_v1_4::getTerrainRasterSetTokenString(void*) { return std::string(); }
int PIApplication_v1_4::getTerrainRasterNode(unsigned char**, unsigned int*, unsigned int*, unsigned char const*,
                                             short const&, void*)
{
  return 0;
}
void PIApplication_v1_4::dereferenceTerrainRasterSet(void*) {}

int PIApplication_v1_4::s_initializeTerrainRasterSet(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  void* rasterSet = pointerOrNull(params, PI_PARAM_RASTER_INIT);
  // A null set is treated like a missing one: no call and no answer.
  if (rasterSet == nullptr)
    return 0;
  writeInt(params, entry<PIApplication_v1_4>(object)->initializeTerrainRasterSet(rasterSet));
  return 0;
}

int PIApplication_v1_4::s_parseTerrainRasterSetToken(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  // The bag has no room for this mix of arguments, so the sender packs them into a struct and
  // passes its address. Only that address is checked; the out pointer inside goes to the method as
  // it is.
  auto* request = static_cast<PITerrainRasterTokenRequest*>(pointerOrNull(params, PI_PARAM_RASTER_TOKEN_REQUEST));
  if (request == nullptr)
    return 0;
  writeInt(params, entry<PIApplication_v1_4>(object)->parseTerrainRasterSetToken(request->firstText,
                                                                                  request->secondText, request->out));
  return 0;
}

int PIApplication_v1_4::s_getTerrainRasterSetTokenString(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  void* rasterSet = nullptr;
  // Only the presence of the entry matters. A null set that was stored on purpose still reaches
  // the method, whereas the neighbouring handlers stop at null.
  if (!findPointer(params, PI_PARAM_RASTER_TOKEN_SET, rasterSet))
    return 0;
  params->texts[PI_PARAM_RESULT] = entry<PIApplication_v1_4>(object)->getTerrainRasterSetTokenString(rasterSet);
  return 0;
}

int PIApplication_v1_4::s_getTerrainRasterNode(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  auto* request = static_cast<PITerrainRasterNodeRequest*>(pointerOrNull(params, PI_PARAM_RASTER_NODE_REQUEST));
  if (request == nullptr)
    return 0;
  // The number written to the bag is just the method's return value. The data and sizes travel
  // through the pointers in the request, so the variables they point to must stay alive during the
  // call.
  writeInt(params, entry<PIApplication_v1_4>(object)->getTerrainRasterNode(request->data, request->firstSize,
                                                                            request->secondSize, request->input,
                                                                            request->value, request->context));
  return 0;
}

int PIApplication_v1_4::s_dereferenceTerrainRasterSet(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  void* rasterSet = pointerOrNull(params, PI_PARAM_RASTER_DEREFERENCE);
  if (rasterSet == nullptr)
    return 0;
  // The method returns nothing, so no result entry is written and the sender cannot see from the
  // bag whether the call took place.
  entry<PIApplication_v1_4>(object)->dereferenceTerrainRasterSet(rasterSet);
  return 0;
}

int PIApplication_v1_4::s_getTerrainRasterSetInfo(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  auto* info = static_cast<PITerrainRasterSetRequestInfo*>(pointerOrNull(params, PI_PARAM_RASTER_INFO));
  if (info == nullptr)
    return 0;
  // The method gets the sender's own struct, not a copy, so changes it makes there are visible to
  // the sender after the call.
  writeInt(params, entry<PIApplication_v1_4>(object)->getTerrainRasterSetInfo(info));
  return 0;
}

// ---------------------------------------------------------------- v1.7

std::string PIApplication_v1_7::Description() const { return std::string(); }
std::string PIApplication_v1_7::Author() const { return std::string(); }
std::string PIApplication_v1_7::Version() const { return std::string(); }
std::string PIApplication_v1_7::URL() const { return std::string(); }
std::string PIApplication_v1_7::ContactInfo() const { return std::string(); }

// Like the macro above, but for text. The answer goes under PI_PARAM_INFO_TEXT instead of the
// usual result key, and it is stored even when it is empty.
#define KORV_INFO_HANDLER(Operation)                                         \
  int PIApplication_v1_7::s_##Operation(void* object, PIFunctionParams_t* params) \
  {                                                                          \
    if (object == nullptr || params == nullptr)                              \
      return 0;                                                              \
    params->texts[PI_PARAM_INFO_TEXT] = entry<PIApplication_v1_7>(object)->Operation(); \
    return 0;                                                                \
  }

KORV_INFO_HANDLER(Description)
KORV_INFO_HANDLER(Author)
KORV_INFO_HANDLER(Version)
KORV_INFO_HANDLER(URL)
KORV_INFO_HANDLER(ContactInfo)

// ---------------------------------------------------------------- v1.13

bool PIApplication_v1_13::LoadInKorvid10() { return true; }
KORV_LOAD_IN_HANDLER(PIApplication_v1_13, LoadInKorvid10)

// ---------------------------------------------------------------- v1.20

namespace PIApp
{
int PIApplication_v1_20::ConfigureCommandLine(CommandLineRegistration&) const { return 0; }

int PIApplication_v1_20::StartUp(CommandLineArguments const& arguments)
{
  // Turns the newer argument object into the older list form. The list is local, so the StartUp
  // that receives its address must not keep it after returning.
  std::vector<std::string> list = arguments.argumentList();
  return StartUp(&list);
}

int PIApplication_v1_20::s_StartUp(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  // The newer argument object wins when the bag holds both it and a list.
  auto* arguments = static_cast<CommandLineArguments*>(pointerOrNull(params, PI_PARAM_CMDLINE_ARGUMENTS));
  if (arguments != nullptr)
  {
    writeInt(params, entry<PIApplication_v1_20>(object)->StartUp(*arguments));
    return 0;
  }
  // Senders that know only the list form end up here. That handler writes the answer itself, so
  // the result is set on both paths.
  return PIApplication_v0_5_7::s_StartUp(object, params);
}

int PIApplication_v1_20::s_ConfigureCommandLine(void* object, PIFunctionParams_t* params)
{
  if (object == nullptr || params == nullptr)
    return 0;
  auto* registration =
      static_cast<CommandLineRegistration*>(pointerOrNull(params, PI_PARAM_CMDLINE_REGISTRATION));
  // Without a registration object there is nothing to fill in, so no call is made and no answer is
  // written.
  if (registration == nullptr)
    return 0;
  writeInt(params, entry<PIApplication_v1_20>(object)->ConfigureCommandLine(*registration));
  return 0;
}

// ---------------------------------------------------------------- v1.24

void PIApplication_v1_24::saveConfigOptions(std::vector<std::string>* options)
{
  // The save message arrives with a plain vector. It is wrapped here and handed to the overload
  // that takes ConfigOptions; the wrapper exists only for this call, so a reference to it must not
  // be kept.
  ConfigOptions wrapped(options);
  saveConfigOptions(wrapped);
}

// Follows the answer for LoadInTavlix, so a plug-in that refuses there is refused here too unless
// it answers this question itself.
bool PIApplication_v1_24::LoadInTavlix10() { return LoadInTavlix(); }

void PIApplication_v1_24::saveConfigOptions(ConfigOptions&) {}

KORV_LOAD_IN_HANDLER(PIApplication_v1_24, LoadInTavlix10)
}

// ---------------------------------------------------------------- the map

void PI_FillClientMessageMap(PIApp::PIApplication_v1_24* entryObject)
{
  // The position in the table is the message number, so the order must match the message constants
  // exactly; a swapped pair would run the wrong method without a compile error. The first slot
  // holds the newest start handler, which also covers the older list form.
  static const PIClientHandler_t handlers[PI_CLIENT_MESSAGE_COUNT] = {
      &PIApp::PIApplication_v1_20::s_StartUp,
      &PIApplication_v0_5_0::s_Callback,
      &PIApplication_v0_5_0::s_Close,
      &PIApplication_v0_5_0::s_Name,
      &PIApplication_v0_5_0::s_CloseLocation,
      &PIApplication_v0_5_0::s_OpenLocation,
      &PIApplication_v0_5_0::s_FindNetworkLocation,
      &PIApplication_v0_5_0::s_HandleConfigOption,
      &PIApplication_v0_5_0::s_SaveConfigOptions,
      &PIApplication_v0_5_0::s_ListenToEvents,
      &PIApplication_v0_5_0::s_DrawOnRefresh,
      &PIApplication_v1_0::s_LoadInKorvid,
      &PIApplication_v1_0::s_LoadInTavlix,
      &PIApplication_v1_0::s_LoadInFerlin,
      &PIApplication_v1_0::s_LoadInQuembra,
      &PIApplication_v1_0::s_PreDrawOnRefresh,
      &PIApplication_v1_2::s_HandleMouseEvent,
      &PIApplication_v1_4::s_initializeTerrainRasterSet,
      &PIApplication_v1_4::s_parseTerrainRasterSetToken,
      &PIApplication_v1_4::s_getTerrainRasterSetTokenString,
      &PIApplication_v1_4::s_getTerrainRasterNode,
      &PIApplication_v1_4::s_dereferenceTerrainRasterSet,
      &PIApplication_v1_4::s_getTerrainRasterSetInfo,
      &PIApplication_v1_7::s_Description,
      &PIApplication_v1_7::s_Author,
      &PIApplication_v1_7::s_Version,
      &PIApplication_v1_7::s_URL,
      &PIApplication_v1_7::s_ContactInfo,
      &PIApplication_v1_13::s_LoadInKorvid10,
      &PIApp::PIApplication_v1_20::s_ConfigureCommandLine,
      &PIApp::PIApplication_v1_24::s_LoadInTavlix10,
  };
  // Goes through the base type before becoming void*, because the destructor compares against that
  // address. A null entryObject stays null and leaves all handlers answering 0.
  void* object = static_cast<void*>(static_cast<PIApplication_v0_5_0*>(entryObject));
  // Replaces every entry, so a later registration takes over all messages. The former object is
  // not deleted, and its destructor will no longer find entries of its own to clear.
  for (int id = 0; id < PI_CLIENT_MESSAGE_COUNT; ++id)
    g_ClientMessageMap[id] = PIClientFuncAndData_t{handlers[id], object};
}

int PI_DispatchClientMessage(int message, PIFunctionParams_t* params)
{
  // find does not add an entry for an unknown number, as the index operator would.
  auto it = g_ClientMessageMap.find(message);
  if (it == g_ClientMessageMap.end() || it->second.handler == nullptr)
    return 0;
  // The return value is 0 for handled and unknown messages alike, so the sender has to read the
  // bag for the outcome. The handler gets its own copy of the object pointer, so the close message
  // can clear the entry while it runs.
  return it->second.handler(it->second.object, params);
}
