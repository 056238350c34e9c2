#ifndef KORV_FRAMEWORK_BINDING_PIFUNCTIONPARAMS_H
#define KORV_FRAMEWORK_BINDING_PIFUNCTIONPARAMS_H

// The client messages the host sends to a plug-in, and the parameter bag that
// carries their arguments and answers.

#include <map>
#include <string>

// Client message ids, 0 to 30.
enum PIClientFunctions_t
{
  PI_CLIENT_STARTUP = 0,
  PI_CLIENT_CALLBACK = 1,
  PI_CLIENT_CLOSE = 2,
  PI_CLIENT_NAME = 3,
  PI_CLIENT_CLOSE_LOCATION = 4,
  PI_CLIENT_OPEN_LOCATION = 5,
  PI_CLIENT_FIND_NETWORK_LOCATION = 6,
  PI_CLIENT_HANDLE_CONFIG_OPTION = 7,
  PI_CLIENT_SAVE_CONFIG_OPTIONS = 8,
  PI_CLIENT_LISTEN_TO_EVENTS = 9,
  PI_CLIENT_DRAW_ON_REFRESH = 10,
  PI_CLIENT_LOAD_IN_KORVID = 11,
  PI_CLIENT_LOAD_IN_TAVLIX = 12,
  PI_CLIENT_LOAD_IN_FERLIN = 13,
  PI_CLIENT_LOAD_IN_QUEMBRA = 14,
  PI_CLIENT_PRE_DRAW_ON_REFRESH = 15,
  PI_CLIENT_HANDLE_MOUSE_EVENT = 16,
  PI_CLIENT_INITIALIZE_TERRAIN_RASTER_SET = 17,
  PI_CLIENT_PARSE_TERRAIN_RASTER_SET_TOKEN = 18,
  PI_CLIENT_GET_TERRAIN_RASTER_SET_TOKEN_STRING = 19,
  PI_CLIENT_GET_TERRAIN_RASTER_NODE = 20,
  PI_CLIENT_DEREFERENCE_TERRAIN_RASTER_SET = 21,
  PI_CLIENT_GET_TERRAIN_RASTER_SET_INFO = 22,
  PI_CLIENT_DESCRIPTION = 23,
  PI_CLIENT_AUTHOR = 24,
  PI_CLIENT_VERSION = 25,
  PI_CLIENT_URL = 26,
  PI_CLIENT_CONTACT_INFO = 27,
  PI_CLIENT_LOAD_IN_KORVID10 = 28,
  PI_CLIENT_CONFIGURE_COMMAND_LINE = 29,
  PI_CLIENT_LOAD_IN_TAVLIX10 = 30,
  PI_CLIENT_MESSAGE_COUNT = 31
};

// Parameter indices of the bag.
enum PIParameterName_t
{
  PI_PARAM_RESULT = 0,              // numbers: result; texts: name or token text
  PI_PARAM_INFO_TEXT = 3,           // texts: the five information texts
  PI_PARAM_LOCATION = 5,            // texts: location (a network address)
  PI_PARAM_PORT = 6,                // numbers
  PI_PARAM_PROTOCOL = 7,            // numbers: PIData::PINetworkProtocol_t
  PI_PARAM_CONFIG_NAME = 8,         // texts
  PI_PARAM_CONFIG_VALUE = 9,        // texts
  PI_PARAM_CONFIG_LIST = 10,        // pointers: std::vector<std::string>*
  PI_PARAM_EVENT_KIND = 11,         // numbers: application event or mouse event kind
  PI_PARAM_EVENT_DATA = 12,         // pointers: event data or PIGUI::PIMouseEvent*
  PI_PARAM_DRAW_FIRST = 13,         // numbers
  PI_PARAM_DRAW_SECOND = 14,        // numbers
  PI_PARAM_STARTUP_LIST = 15,       // pointers: std::vector<std::string>*
  PI_PARAM_RASTER_INIT = 16,        // pointers: raster set handle
  PI_PARAM_RASTER_TOKEN_REQUEST = 17,  // pointers: PITerrainRasterTokenRequest*
  PI_PARAM_RASTER_TOKEN_SET = 18,   // pointers: raster set handle
  PI_PARAM_RASTER_NODE_REQUEST = 19,   // pointers: PITerrainRasterNodeRequest*
  PI_PARAM_RASTER_DEREFERENCE = 20, // pointers: raster set handle
  PI_PARAM_RASTER_INFO = 21,        // pointers: PITerrainRasterSetRequestInfo*
  PI_PARAM_CMDLINE_REGISTRATION = 22,  // pointers: PIApp::CommandLineRegistration*
  PI_PARAM_CMDLINE_ARGUMENTS = 23   // pointers: PIApp::CommandLineArguments*
};

// Built and owned by the host, lent to the plug-in for one dispatch.
struct PIFunctionParams_t
{
  std::map<PIParameterName_t, std::string> texts;
  std::map<PIParameterName_t, unsigned long> numbers;
  std::map<PIParameterName_t, double> unused;  // keeps the host's layout; never read
  std::map<PIParameterName_t, void*> pointers;
};

#endif
