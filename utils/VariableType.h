#ifndef KORV_UTILS_VARIABLETYPE_H
#define KORV_UTILS_VARIABLETYPE_H

// Storage type of a data-table column, as the host stores it (32 bits).

namespace UTILS
{
enum VariableType_t
{
  VT_UINT8 = 1,
  VT_INT8 = 2,
  VT_UINT16 = 3,
  VT_INT16 = 4,
  VT_UINT32 = 5,
  VT_INT32 = 6,
  VT_UINT64 = 7,
  VT_INT64 = 8,
  VT_FLOAT = 9,
  VT_DOUBLE = 10,
  VT_STRING = 11
};

static_assert(sizeof(VariableType_t) == 4, "storage types travel as 32-bit values");

// True for the codes that name a storage type (1 to 11); 0 and larger codes do not.
constexpr bool isStorageType(int code) { return code >= VT_UINT8 && code <= VT_STRING; }
}

#endif
