#ifndef KORV_FRAMEWORK_BINDING_PIAPPLICATION_H
#define KORV_FRAMEWORK_BINDING_PIAPPLICATION_H

// The versioned application base classes. Each class stands for one version of the
// plug-in interface and appends the virtual operations that version introduced;
// the chain fixes the slot order the client message handlers rely on and gives a
// default for every operation. A deliverable's entry class derives from
// PIApp::PIApplication_v1_24 and overrides what it needs.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "framework/binding/PIFunctionParams.h"
#include "framework/binding/PIObject.h"
#include "framework/data/PINetworkProtocol.h"

// Numbered host application events delivered through listenToEvents.
enum PIApplicationEvents_t : int
{
};

namespace PIGUI
{
enum PIMouseEventType_t : int
{
};
struct PIMouseEvent;
}

struct PITerrainRasterSetRequestInfo;

// Host records reaching the terrain raster operations; only read and passed on.
struct PITerrainRasterTokenRequest
{
  std::string firstText;
  std::string secondText;
  void** out;
};

struct PITerrainRasterNodeRequest
{
  unsigned char** data;
  unsigned int* firstSize;
  unsigned int* secondSize;
  const unsigned char* input;
  short value;
  void* context;
};

namespace PIApp
{
// The host's registry of command-line switches and options. The results of the
// two operations are not used by plug-ins.
class CommandLineRegistration
{
public:
  virtual ~CommandLineRegistration() = default;
  virtual bool registerSwitch(std::string const& name, std::string const& description) = 0;
  virtual bool registerOption(std::string const& name, std::string const& description) = 0;
};

// The host's view of the parsed command line.
class CommandLineArguments
{
public:
  virtual ~CommandLineArguments() = default;
  virtual bool isOptionSet(std::string const& name) const = 0;
  virtual std::string optionValue(std::string const& name) const = 0;
  // Number of arguments; not used by the framework.
  virtual std::size_t argumentCount() const = 0;
  virtual std::vector<std::string> argumentList() const = 0;
};
}

class PIApplication_v0_5_0 : public PIObject
{
public:
  PIApplication_v0_5_0() = default;
  ~PIApplication_v0_5_0() override;

  virtual std::string Name();
  virtual int StartUp();
  virtual int Callback();
  virtual int Close();
  virtual void closeLocation();
  virtual void openLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol);
  virtual void findNetworkLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol);
  virtual void handleConfigOption(std::string name, std::string value);
  virtual void saveConfigOptions(std::vector<std::string>* options);
  virtual void listenToEvents(PIApplicationEvents_t event, void* data);
  virtual void drawOnRefresh(int first, int second);

  static int s_StartUp(void* object, PIFunctionParams_t* params);
  static int s_Callback(void* object, PIFunctionParams_t* params);
  static int s_Close(void* object, PIFunctionParams_t* params);
  static int s_Name(void* object, PIFunctionParams_t* params);
  static int s_CloseLocation(void* object, PIFunctionParams_t* params);
  static int s_OpenLocation(void* object, PIFunctionParams_t* params);
  static int s_FindNetworkLocation(void* object, PIFunctionParams_t* params);
  static int s_HandleConfigOption(void* object, PIFunctionParams_t* params);
  static int s_SaveConfigOptions(void* object, PIFunctionParams_t* params);
  static int s_ListenToEvents(void* object, PIFunctionParams_t* params);
  static int s_DrawOnRefresh(void* object, PIFunctionParams_t* params);
};

class PIApplication_v0_5_7 : public PIApplication_v0_5_0
{
public:
  using PIApplication_v0_5_0::StartUp;
  int StartUp() override;
  virtual int StartUp(std::vector<std::string>* arguments);

  static int s_StartUp(void* object, PIFunctionParams_t* params);
};

class PIApplication_v1_0 : public PIApplication_v0_5_7
{
public:
  virtual bool LoadInKorvid();
  virtual bool LoadInTavlix();
  virtual bool LoadInFerlin();
  virtual bool LoadInQuembra();
  virtual void preDrawOnRefresh(int first, int second);

  static int s_LoadInKorvid(void* object, PIFunctionParams_t* params);
  static int s_LoadInTavlix(void* object, PIFunctionParams_t* params);
  static int s_LoadInFerlin(void* object, PIFunctionParams_t* params);
  static int s_LoadInQuembra(void* object, PIFunctionParams_t* params);
  static int s_PreDrawOnRefresh(void* object, PIFunctionParams_t* params);
};

class PIApplication_v1_2 : public PIApplication_v1_0
{
public:
  virtual int handleMouseEvent(PIGUI::PIMouseEventType_t kind, PIGUI::PIMouseEvent const& event);

  static int s_HandleMouseEvent(void* object, PIFunctionParams_t* params);
};

class PIApplication_v1_4 : public PIApplication_v1_2
{
public:
  virtual int initializeTerrainRasterSet(void* rasterSet);
  virtual int getTerrainRasterSetInfo(PITerrainRasterSetRequestInfo* info);
  virtual int parseTerrainRasterSetToken(std::string const& first, std::string const& second, void** out);
  virtual std::string getTerrainRasterSetTokenString(void* rasterSet);
  virtual int getTerrainRasterNode(unsigned char** data, unsigned int* firstSize, unsigned int* secondSize,
                                   unsigned char const* input, short const& value, void* context);
  virtual void dereferenceTerrainRasterSet(void* rasterSet);

  static int s_initializeTerrainRasterSet(void* object, PIFunctionParams_t* params);
  static int s_parseTerrainRasterSetToken(void* object, PIFunctionParams_t* params);
  static int s_getTerrainRasterSetTokenString(void* object, PIFunctionParams_t* params);
  static int s_getTerrainRasterNode(void* object, PIFunctionParams_t* params);
  static int s_dereferenceTerrainRasterSet(void* object, PIFunctionParams_t* params);
  static int s_getTerrainRasterSetInfo(void* object, PIFunctionParams_t* params);
};

class PIApplication_v1_7 : public PIApplication_v1_4
{
public:
  virtual std::string Description() const;
  virtual std::string Author() const;
  virtual std::string Version() const;
  virtual std::string URL() const;
  virtual std::string ContactInfo() const;

  static int s_Description(void* object, PIFunctionParams_t* params);
  static int s_Author(void* object, PIFunctionParams_t* params);
  static int s_Version(void* object, PIFunctionParams_t* params);
  static int s_URL(void* object, PIFunctionParams_t* params);
  static int s_ContactInfo(void* object, PIFunctionParams_t* params);
};

class PIApplication_v1_13 : public PIApplication_v1_7
{
public:
  virtual bool LoadInKorvid10();

  static int s_LoadInKorvid10(void* object, PIFunctionParams_t* params);
};

namespace PIApp
{
class PIApplication_v1_20 : public PIApplication_v1_13
{
public:
  using PIApplication_v0_5_7::StartUp;
  virtual int ConfigureCommandLine(CommandLineRegistration& registration) const;
  virtual int StartUp(CommandLineArguments const& arguments);

  static int s_StartUp(void* object, PIFunctionParams_t* params);
  static int s_ConfigureCommandLine(void* object, PIFunctionParams_t* params);
};

class PIApplication_v1_24 : public PIApplication_v1_20
{
public:
  // Wraps the host's option list for saveConfigOptions.
  class ConfigOptions
  {
  public:
    explicit ConfigOptions(std::vector<std::string>* options) : options_(options) {}
    std::vector<std::string>* list() const { return options_; }
    // Appends one option text; does nothing when the host gave no list.
    void add(std::string const& option)
    {
      if (options_ != nullptr)
        options_->push_back(option);
    }

  private:
    std::vector<std::string>* options_;
  };

  using PIApplication_v0_5_0::saveConfigOptions;
  void saveConfigOptions(std::vector<std::string>* options) override;
  virtual bool LoadInTavlix10();
  virtual void saveConfigOptions(ConfigOptions& options);

  static int s_LoadInTavlix10(void* object, PIFunctionParams_t* params);
};
}

// The client message map: message id (a PIClientFunctions_t) -> {static handler,
// entry object}, in ascending order of ids.
typedef int (*PIClientHandler_t)(void* object, PIFunctionParams_t* params);
struct PIClientFuncAndData_t
{
  PIClientHandler_t handler;
  void* object;
};
extern std::map<int, PIClientFuncAndData_t> g_ClientMessageMap;

// Routes all 31 messages to `entry` (entered or overwritten).
void PI_FillClientMessageMap(PIApp::PIApplication_v1_24* entry);
// Looks the message up and calls its handler; 0 when there is none.
int PI_DispatchClientMessage(int message, PIFunctionParams_t* params);

#endif
