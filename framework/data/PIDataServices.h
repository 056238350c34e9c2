#ifndef KORV_FRAMEWORK_DATA_PIDATASERVICES_H
#define KORV_FRAMEWORK_DATA_PIDATASERVICES_H

// Host service ids of the data services and the sub-operations of those that have
// several. The wrappers send them and the stand-in host dispatches on them, so the
// two sides read the numbers from this one table.

namespace PIData
{
enum PIDataService_t
{
  // Scenario properties. 200 and the 252/262/417 families take a catch-all record,
  // the others the address of one value (or nothing).
  PI_SERVICE_SCENARIO_START = 200,  // start a scenario / ask whether one is started
  PI_SERVICE_GET_DESCRIPTION = 201,
  PI_SERVICE_SET_DESCRIPTION = 202,
  PI_SERVICE_GET_CLASSIFICATION = 203,
  PI_SERVICE_SET_CLASSIFICATION = 204,
  PI_SERVICE_GET_CLASSIFICATION_COLOR = 205,
  PI_SERVICE_SET_CLASSIFICATION_COLOR = 206,
  PI_SERVICE_GET_REFERENCE_YEAR = 207,
  PI_SERVICE_SET_REFERENCE_YEAR = 208,
  PI_SERVICE_GET_LATITUDE_ORIGIN = 209,
  PI_SERVICE_SET_LATITUDE_ORIGIN = 210,
  PI_SERVICE_GET_LONGITUDE_ORIGIN = 211,
  PI_SERVICE_SET_LONGITUDE_ORIGIN = 212,
  PI_SERVICE_GET_WIND_SPEED = 234,
  PI_SERVICE_SET_WIND_SPEED = 235,
  PI_SERVICE_GET_WIND_DIRECTION = 236,
  PI_SERVICE_SET_WIND_DIRECTION = 237,
  PI_SERVICE_DELETE_SCENARIO = 251,
  PI_SERVICE_SCENARIO_FRAME = 252,  // altitude origin, origin, tangent plane, frame
  PI_SERVICE_SCENARIO_FILE = 262,   // file name, commit
  PI_SERVICE_LOAD_DATA_FILE = 417,

  // Clock and time conversion (catch-all, sub-operations PIClockOperation_t).
  PI_SERVICE_CLOCK = 246,

  // Entities: 215, 220, 221, 242 and 248 take a PI_DATA_STRUCT, the others a catch-all.
  PI_SERVICE_FIND_OBJECT = 215,
  PI_SERVICE_OBJECT_LIST = 220,
  PI_SERVICE_GET_OBJECT_OFFSET = 221,
  PI_SERVICE_GET_OBJECT_TYPE = 242,
  PI_SERVICE_CREATE_OBJECT = 248,
  PI_SERVICE_REMOVE_OBJECT = 253,
  PI_SERVICE_FIND_OBJECTS = 267,  // by original id, by kind and name
  PI_SERVICE_OBJECT_ALIAS = 268,
  PI_SERVICE_ORIGINAL_ID = 278,
  PI_SERVICE_DELETE_GENERIC_DATA = 279
};

// Service 252.
enum PIScenarioFrameOperation_t
{
  PI_FRAME_GET_ALTITUDE_ORIGIN = 0,
  PI_FRAME_SET_ALTITUDE_ORIGIN = 1,
  PI_FRAME_SET_ORIGIN_LLA = 2,
  PI_FRAME_SET_TANGENT_PLANE_OFFSETS = 3,
  PI_FRAME_GET_TANGENT_PLANE_OFFSET_X = 4,
  PI_FRAME_GET_TANGENT_PLANE_OFFSET_Y = 5,
  PI_FRAME_GET_TANGENT_PLANE_ANGLE = 6,
  PI_FRAME_GET_COORD_REFERENCE_FRAME = 7
};

// Service 262.
enum PIScenarioFileOperation_t
{
  PI_FILE_GET_SCENARIO_FILE_NAME = 0,
  PI_FILE_SET_SCENARIO_FILE_NAME = 1,
  PI_FILE_COMMIT_OBJECT = 2
};

// Service 417.
enum PILoadDataFileOperation_t
{
  PI_LOAD_DATA_FILE = 0
};

// Service 246. Sub-operation 0 is not used.
enum PIClockOperation_t
{
  PI_CLOCK_SET_MODE = 1,
  PI_CLOCK_GET_MODE = 2,
  PI_CLOCK_GET_TIME = 3,
  PI_CLOCK_SET_TIME = 4,
  PI_CLOCK_GET_TALO = 5,
  PI_CLOCK_SET_TALO = 6,
  PI_CLOCK_IS_PLAYING = 7,
  PI_CLOCK_STOP = 8,
  PI_CLOCK_PLAY = 9,
  PI_CLOCK_AUTO_CONFIGURE_BEGIN_END = 10,
  PI_CLOCK_SET_BEGIN = 11,
  PI_CLOCK_GET_BEGIN = 12,
  PI_CLOCK_SET_END = 13,
  PI_CLOCK_GET_END = 14,
  PI_CLOCK_SET_STEP = 15,
  PI_CLOCK_GET_STEP = 16,
  PI_CLOCK_DISABLE_USER_CONTROLS = 17,
  PI_CLOCK_GET_USER_CONTROLS_DISABLED = 18,
  PI_CLOCK_SET_TIME_FORMAT = 19,
  PI_CLOCK_GET_TIME_FORMAT = 20,
  PI_CLOCK_CONVERT_TIME = 21,
  PI_CLOCK_CONVERT_TO_SCENARIO_TIME = 22
};

// Service 267.
enum PIFindObjectsOperation_t
{
  PI_FIND_BY_ORIGINAL_ID = 0,
  PI_FIND_BY_KIND_AND_NAME = 1
};

// Service 268.
enum PIObjectAliasOperation_t
{
  PI_ALIAS_GET = 0,
  PI_ALIAS_SET = 1
};

// Services 278 and 279 have one operation each, sub-operation 0.
enum PISingleOperation_t
{
  PI_GET_ORIGINAL_ID = 0,
  PI_DELETE_GENERIC_DATA = 0
};
}

#endif
