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
  PI_SERVICE_DELETE_GENERIC_DATA = 279,

  // Data tables (catch-all, sub-operations PIDataTableOperation_t).
  PI_SERVICE_DATA_TABLE = 261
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

// Service 261. The null-less row and cell-value families have one sub-operation
// per element type, in the order of the types.
enum PIDataTableOperation_t
{
  PI_TABLE_ADD = 1,
  PI_TABLE_FIND = 2,
  PI_TABLE_REMOVE = 3,
  PI_TABLE_SET_COLUMN_UNITS = 4,
  PI_TABLE_FIND_COLUMN = 5,
  PI_TABLE_ADD_ROW = 6,
  PI_TABLE_FOR_EACH_ROW = 7,
  PI_TABLE_NULL_LESS_ROW_UINT8 = 8,
  PI_TABLE_NULL_LESS_ROW_INT8 = 9,
  PI_TABLE_NULL_LESS_ROW_UINT16 = 10,
  PI_TABLE_NULL_LESS_ROW_INT16 = 11,
  PI_TABLE_NULL_LESS_ROW_UINT32 = 12,
  PI_TABLE_NULL_LESS_ROW_INT32 = 13,
  PI_TABLE_NULL_LESS_ROW_UINT64 = 14,
  PI_TABLE_NULL_LESS_ROW_INT64 = 15,
  PI_TABLE_NULL_LESS_ROW_FLOAT = 16,
  PI_TABLE_NULL_LESS_ROW_DOUBLE = 17,
  PI_TABLE_GET_COLUMN_NAME = 18,
  PI_TABLE_GET_COLUMN_UNITS = 19,
  PI_TABLE_GET_COLUMN_STORAGE_TYPE = 20,
  PI_TABLE_GET_NUM_COLUMNS = 21,
  PI_TABLE_ADD_COLUMN = 34,
  PI_TABLE_GET_ALL_IDS = 35,
  PI_TABLE_GET_NAME = 36,
  PI_TABLE_GET_COLUMNS = 37,
  PI_TABLE_GET_CELL_TIME = 38,
  PI_TABLE_GET_COLUMN_ITERATOR = 39,
  PI_TABLE_CELL_UINT8 = 40,
  PI_TABLE_CELL_INT8 = 41,
  PI_TABLE_CELL_UINT16 = 42,
  PI_TABLE_CELL_INT16 = 43,
  PI_TABLE_CELL_UINT32 = 44,
  PI_TABLE_CELL_INT32 = 45,
  PI_TABLE_CELL_UINT64 = 46,
  PI_TABLE_CELL_INT64 = 47,
  PI_TABLE_CELL_FLOAT = 48,
  PI_TABLE_CELL_DOUBLE = 49,
  PI_TABLE_CELL_STRING = 50,
  PI_TABLE_DELETE_ITERATOR = 51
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

// Entity data points, headers and history; category and generic data; attributes
// and display settings. 222 to 256, 266 and 270 to 272 take a PI_DATA_STRUCT
// where marked, the others a catch-all record.
enum PIEntityDataService_t
{
  PI_SERVICE_SET_OBJECT_OFFSET = 222,         // struct
  PI_SERVICE_GET_OBJECT_HOST = 223,           // struct
  PI_SERVICE_GET_EARLIEST_TIME = 224,         // struct
  PI_SERVICE_GET_LATEST_TIME = 225,           // struct
  PI_SERVICE_GET_STATUS = 226,                // struct
  PI_SERVICE_SET_STATUS = 227,                // struct
  PI_SERVICE_GET_TRACKING_STATUS = 228,       // struct
  PI_SERVICE_SET_TRACKING_STATUS = 229,       // struct
  PI_SERVICE_GET_COLOR = 230,                 // struct
  PI_SERVICE_SET_COLOR = 231,                 // struct
  PI_SERVICE_GET_TARGET = 232,                // struct
  PI_SERVICE_SET_TARGET = 233,                // struct
  PI_SERVICE_GET_HISTORY_POINTS = 238,        // struct
  PI_SERVICE_SET_HISTORY_POINTS = 239,        // struct
  PI_SERVICE_GET_HISTORY_SECONDS = 240,       // struct
  PI_SERVICE_SET_HISTORY_SECONDS = 241,       // struct
  PI_SERVICE_GET_PLATFORM_SCALE = 244,        // no sub-operation
  PI_SERVICE_SET_PLATFORM_SCALE = 245,        // no sub-operation
  PI_SERVICE_CATEGORY_DATA = 247,             // PICategoryOperation_t
  PI_SERVICE_UPDATE_HEADER = 249,             // struct
  PI_SERVICE_GET_HEADER = 250,                // struct
  PI_SERVICE_INTERPOLATION = 254,             // PIInterpolationOperation_t
  PI_SERVICE_ADD_DATA_POINT = 255,            // struct
  PI_SERVICE_GET_DATA_POINT = 256,            // struct; generic-data reads too
  PI_SERVICE_CURRENT_GENERIC_DATA = 257,      // PIEntityDataSingleOperation_t
  PI_SERVICE_ORIENTATION_OFFSET = 258,        // PIOrientationOffsetOperation_t
  PI_SERVICE_PROJECTOR = 260,                 // PIProjectorOperation_t
  PI_SERVICE_ANGLE_OFFSET = 263,              // PIAngleOffsetOperation_t
  PI_SERVICE_RCS_PATTERN = 264,               // PIRcsPatternOperation_t (2 and up: display)
  PI_SERVICE_PRE_AUTHORIZE = 265,             // PIPreAuthorizeOperation_t (2 and up: display)
  PI_SERVICE_NUMBER_DATA_POINTS = 266,        // struct
  PI_SERVICE_ADD_DATA_POINTS = 269,           // PIAddDataPointsOperation_t
  PI_SERVICE_GET_TARGETS = 270,               // no sub-operation
  PI_SERVICE_GET_STATES = 271,                // no sub-operation
  PI_SERVICE_GET_COLORS = 272,                // no sub-operation
  PI_SERVICE_DATA_POINTS_BETWEEN = 273,       // PIPointsBetweenOperation_t
  PI_SERVICE_LASER_DATA = 274,                // PILaserDataOperation_t
  PI_SERVICE_FLUSH_ENTITY_DATA = 276,         // PIEntityDataSingleOperation_t
  PI_SERVICE_LOB_DRAW_STYLE = 277             // PIEntityDataSingleOperation_t
};

// Services 257, 276 and 277 have one operation each, sub-operation 0.
enum PIEntityDataSingleOperation_t
{
  PI_GET_CURRENT_GENERIC_DATA = 0,
  PI_FLUSH_ENTITY_DATA = 0,
  PI_ADD_LOB_DRAW_STYLE = 0
};

// Service 269: where each point's entity comes from.
enum PIAddDataPointsOperation_t
{
  PI_ADD_POINTS_ONE_PLATFORM = 0,  // the id by address, a vector of points
  PI_ADD_POINTS_PAIRS = 1,         // a vector of (id, point) pairs
  PI_ADD_POINTS_MULTIMAP = 2       // a multimap from id to point
};

// Service 273.
enum PIPointsBetweenOperation_t
{
  PI_BETWEEN_PLATFORM = 0,
  PI_BETWEEN_BEAM = 1,
  PI_BETWEEN_GATE = 2,
  PI_BETWEEN_LASER_ORIENTATION = 3,
  PI_BETWEEN_LASER_WIDTH = 4,
  PI_BETWEEN_LASER_MAX_RANGE = 5,
  PI_BETWEEN_LASER_OFFSET = 6,
  PI_BETWEEN_LOB = 7,
  PI_BETWEEN_LOB_DRAW_STYLE = 8,
  PI_BETWEEN_PROJECTOR_FOV = 9
};

// Service 274. Sub-operation 0 is not used.
enum PILaserDataOperation_t
{
  PI_LASER_ADD_ORIENTATION = 1,
  PI_LASER_ADD_MAX_RANGE = 2,
  PI_LASER_ADD_WIDTH = 3,
  PI_LASER_ADD_OFFSET = 4
};

// Service 260. Sub-operation 0 is not used.
enum PIProjectorOperation_t
{
  PI_PROJECTOR_CREATE = 1,
  PI_PROJECTOR_REMOVE = 2,
  PI_PROJECTOR_ADD_FOV = 3,
  PI_PROJECTOR_ADD_ON_OFF = 4,
  PI_PROJECTOR_SET_RASTER_FILE = 5,
  PI_PROJECTOR_SET_RASTER_ID = 6,
  PI_PROJECTOR_GET_RASTER_FILE = 7
};

// Service 247.
enum PICategoryOperation_t
{
  PI_CATEGORY_ADD = 0,
  PI_CATEGORY_REMOVE = 1,
  PI_CATEGORY_ALL_OF_ENTITY = 2,
  PI_CATEGORY_SCENARIO_CATEGORIES = 3,
  PI_CATEGORY_CURRENT_OF_ENTITY = 4,
  PI_CATEGORY_REGISTER_CHANGE_CALLBACK = 5,
  PI_CATEGORY_REMOVE_CHANGE_CALLBACK = 6,
  PI_CATEGORY_ENTITIES_BY_TEXT = 7,
  PI_CATEGORY_ENTITIES_BY_VALUE = 8
};

// Service 265; sub-operations 2 and 3 are display services.
enum PIPreAuthorizeOperation_t
{
  PI_PRE_AUTHORIZE_REGISTER = 0,
  PI_PRE_AUTHORIZE_REMOVE = 1
};

// Service 254.
enum PIInterpolationOperation_t
{
  PI_INTERPOLATION_GET = 0,
  PI_INTERPOLATION_SET = 1
};

// Service 258.
enum PIOrientationOffsetOperation_t
{
  PI_ORIENTATION_GET_PLATFORM = 0,
  PI_ORIENTATION_SET_PLATFORM = 1,
  PI_ORIENTATION_GET_OBJECT = 2,
  PI_ORIENTATION_SET_OBJECT = 3
};

// Service 263.
enum PIAngleOffsetOperation_t
{
  PI_ANGLE_GET_AZIMUTH = 0,
  PI_ANGLE_SET_AZIMUTH = 1,
  PI_ANGLE_GET_ELEVATION = 2,
  PI_ANGLE_SET_ELEVATION = 3
};

// Service 264; sub-operations 2 to 6 are display services.
enum PIRcsPatternOperation_t
{
  PI_RCS_SET_PATTERN_FILE = 0,
  PI_RCS_GET_PATTERN_FILE = 1
};
}

#endif
