/*
 * Builds and tears down the parameter records passed to host services, and pins at compile time
 * the offsets at which the host finds their members. Constructing any record first runs the base
 * constructor, which allocates and fills the options block. Destruction runs the other way: the
 * derived members go first and the base frees the block last. A member that is moved or changes
 * width stops the build at the assertions below.
 */
#include "framework/binding/PIRecords.h"

#include <cstddef>

// A writable global, separate from the constant table below. The base constructor copies from that
// table, so a write here does not change what new records start with.
int g_DefaultOpts[PI_OPT_COUNT] = {0, 0, 2, 2, 2, 2, 2, 2, 0};

namespace
{
// Indexed by PIOptionIndex_t: width and height 0, the four pads and two spacings 2, layout flags
// 0. Constant data, so a record built during static initialisation already finds it filled.
const int kRecordDefaults[PI_OPT_COUNT] = {0, 0, 2, 2, 2, 2, 2, 2, 0};
}

// new int[] leaves its elements uninitialised, so the constructor body must fill all nine. The
// record is the block's single owner, which is why copying is deleted in the header.
PI_DATA_BASE_CLASS::PI_DATA_BASE_CLASS() : options(new int[PI_OPT_COUNT])
{
  for (int i = 0; i < PI_OPT_COUNT; ++i)
    options[i] = kRecordDefaults[i];
}

PI_DATA_BASE_CLASS::~PI_DATA_BASE_CLASS()
{
  // Frees whatever options points to at this moment, so the member must still hold the array
  // allocated by the constructor.
  delete[] options;
}

// Members go in reverse order of declaration: pointers, strings, ints, doubles, as
// the host expects; then the base.
PI_DATA_CATCHALL::~PI_DATA_CATCHALL() = default;

// Derived records release their texts (second text first), then the base.
PI_DATA_POINTER_STRING_AND_FUNCTION::~PI_DATA_POINTER_STRING_AND_FUNCTION() = default;
PI_DATA_POINTER_AND_STRING::~PI_DATA_POINTER_AND_STRING() = default;
PI_DATA_POINTER_INT_AND_STRING::~PI_DATA_POINTER_INT_AND_STRING() = default;
PI_DATA_POINTER_STRING_AND_STRING::~PI_DATA_POINTER_STRING_AND_STRING() = default;
PI_REGISTER_HANDLER_DATA::~PI_REGISTER_HANDLER_DATA() = default;

// The layouts of the records without texts are pinned: the host reads these offsets.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(PI_DATA_BASE_CLASS) == 16, "base record layout");
// The virtual table pointer takes bytes 0 to 7, so the first data member starts at 8 and derived
// members start at 16.
static_assert(offsetof(PI_DATA_BASE_CLASS, options) == 8, "options block offset");
// Each std::vector takes 24 bytes (three pointers), which gives 16, 40, 64 and 88 for the four
// lists in declaration order.
static_assert(offsetof(PI_DATA_CATCHALL, doubles) == 16, "catch-all layout");
static_assert(offsetof(PI_DATA_CATCHALL, ints) == 40, "catch-all layout");
static_assert(offsetof(PI_DATA_CATCHALL, strings) == 64, "catch-all layout");
static_assert(offsetof(PI_DATA_CATCHALL, pointers) == 88, "catch-all layout");
static_assert(offsetof(PI_DATA_POINTER_AND_POINTER, pointer) == 16, "record layout");
static_assert(offsetof(PI_DATA_POINTER_AND_POINTER, secondPointer) == 24, "record layout");
static_assert(offsetof(PI_DATA_POINTER_INT_AND_FUNCTION, pointer) == 16, "record layout");
static_assert(offsetof(PI_DATA_POINTER_INT_AND_FUNCTION, intValue) == 24, "record layout");
// The int ends at byte 28; four bytes of padding follow because a pointer needs 8-byte alignment.
static_assert(offsetof(PI_DATA_POINTER_INT_AND_FUNCTION, function) == 32, "record layout");
static_assert(offsetof(PI_DATA_POINTER_POINTER_AND_INT, pointer) == 16, "record layout");
static_assert(offsetof(PI_DATA_POINTER_POINTER_AND_INT, secondPointer) == 24, "record layout");
static_assert(offsetof(PI_DATA_POINTER_POINTER_AND_INT, intValue) == 32, "record layout");
static_assert(offsetof(PI_DATA_POINTER_AND_OPTS, pointer) == 16, "record layout");
static_assert(offsetof(PI_DATA_POINTER_AND_BOOL, pointer) == 16, "record layout");
static_assert(offsetof(PI_DATA_POINTER_AND_BOOL, boolValue) == 24, "record layout");
static_assert(offsetof(PI_DATA_POINTER_AND_INT, pointer) == 16, "record layout");
static_assert(offsetof(PI_DATA_POINTER_AND_INT, intValue) == 24, "record layout");
static_assert(offsetof(PI_DATA_POINTER_AND_DOUBLE, pointer) == 16, "record layout");
static_assert(offsetof(PI_DATA_POINTER_AND_DOUBLE, doubleValue) == 24, "record layout");
static_assert(offsetof(PI_DATA_POINTER_AND_FUNCTION, pointer) == 16, "record layout");
static_assert(offsetof(PI_DATA_POINTER_AND_FUNCTION, function) == 24, "record layout");
static_assert(offsetof(PI_DATA_POINTER_INT_AND_BOOL, pointer) == 16, "record layout");
static_assert(offsetof(PI_DATA_POINTER_INT_AND_BOOL, intValue) == 24, "record layout");
// A bool needs no alignment padding, so it sits directly behind the int: 24 + 4 = 28.
static_assert(offsetof(PI_DATA_POINTER_INT_AND_BOOL, boolValue) == 28, "record layout");
static_assert(offsetof(PI_DATA_POINTER_STRING_AND_FUNCTION, text) == 24, "record layout");
static_assert(offsetof(PI_DATA_POINTER_AND_STRING, text) == 24, "record layout");
static_assert(offsetof(PI_DATA_POINTER_INT_AND_STRING, intValue) == 24, "record layout");
static_assert(offsetof(PI_DATA_POINTER_INT_AND_STRING, text) == 32, "record layout");
static_assert(offsetof(PI_DATA_POINTER_STRING_AND_STRING, text) == 24, "record layout");
// This record has no leading pointer member, so its first text starts right after the base.
static_assert(offsetof(PI_REGISTER_HANDLER_DATA, text) == 16, "record layout");
#pragma GCC diagnostic pop
