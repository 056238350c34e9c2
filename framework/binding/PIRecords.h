#ifndef KORV_FRAMEWORK_BINDING_PIRECORDS_H
#define KORV_FRAMEWORK_BINDING_PIRECORDS_H

// Parameter records: what a plug-in passes by address with every host service call.
// The host reads and writes them in place, so the member order and widths below are
// part of the host interface (64-bit Linux, natural alignment). Records are built on
// the caller's stack, filled, passed, read back and destroyed; they are never copied.

#include <string>
#include <vector>

class FunctorTwoParams__;

// The nine ints of a host-drawn widget's layout block.
enum PIOptionIndex_t
{
  PI_OPT_WIDTH = 0,
  PI_OPT_HEIGHT = 1,
  PI_OPT_PAD_LEFT = 2,
  PI_OPT_PAD_RIGHT = 3,
  PI_OPT_PAD_TOP = 4,
  PI_OPT_PAD_BOTTOM = 5,
  PI_OPT_HSPACING = 6,
  PI_OPT_VSPACING = 7,
  PI_OPT_LAYOUT_FLAGS = 8,
  PI_OPT_COUNT = 9
};

// Defaults of every options block: {0, 0, 2, 2, 2, 2, 2, 2, 0}. Set at load time.
extern int g_DefaultOpts[PI_OPT_COUNT];

// Base of every record. The only virtual operations are the destructors; the
// options block is owned by the record and always present.
class PI_DATA_BASE_CLASS
{
public:
  PI_DATA_BASE_CLASS();
  virtual ~PI_DATA_BASE_CLASS();
  PI_DATA_BASE_CLASS(const PI_DATA_BASE_CLASS&) = delete;
  PI_DATA_BASE_CLASS& operator=(const PI_DATA_BASE_CLASS&) = delete;

  int* options;  // nine ints, see PIOptionIndex_t
};

// The general record: sub-operation first in ints, then the result slot (ints[1] in
// most services), then further integer inputs; texts, doubles and addresses in
// their own lists. Each wrapper fixes what goes where.
class PI_DATA_CATCHALL : public PI_DATA_BASE_CLASS
{
public:
  PI_DATA_CATCHALL() = default;
  ~PI_DATA_CATCHALL() override;

  std::vector<double> doubles;
  std::vector<int> ints;
  std::vector<std::string> strings;
  std::vector<void*> pointers;
};

class PI_DATA_POINTER_AND_POINTER : public PI_DATA_BASE_CLASS
{
public:
  void* pointer = nullptr;
  void* secondPointer = nullptr;
};

class PI_DATA_POINTER_INT_AND_FUNCTION : public PI_DATA_BASE_CLASS
{
public:
  void* pointer = nullptr;
  int intValue = 0;
  FunctorTwoParams__* function = nullptr;
};

class PI_DATA_POINTER_POINTER_AND_INT : public PI_DATA_BASE_CLASS
{
public:
  void* pointer = nullptr;
  void* secondPointer = nullptr;
  int intValue = 0;
};

class PI_DATA_POINTER_AND_OPTS : public PI_DATA_BASE_CLASS
{
public:
  void* pointer = nullptr;
};

class PI_DATA_POINTER_AND_BOOL : public PI_DATA_BASE_CLASS
{
public:
  void* pointer = nullptr;
  bool boolValue = false;
};

class PI_DATA_POINTER_AND_INT : public PI_DATA_BASE_CLASS
{
public:
  void* pointer = nullptr;
  int intValue = 0;
};

class PI_DATA_POINTER_AND_DOUBLE : public PI_DATA_BASE_CLASS
{
public:
  void* pointer = nullptr;
  double doubleValue = 0.0;
};

class PI_DATA_POINTER_AND_FUNCTION : public PI_DATA_BASE_CLASS
{
public:
  void* pointer = nullptr;
  FunctorTwoParams__* function = nullptr;
};

class PI_DATA_POINTER_INT_AND_BOOL : public PI_DATA_BASE_CLASS
{
public:
  void* pointer = nullptr;
  int intValue = 0;
  bool boolValue = false;
};

class PI_DATA_POINTER_STRING_AND_FUNCTION : public PI_DATA_BASE_CLASS
{
public:
  ~PI_DATA_POINTER_STRING_AND_FUNCTION() override;
  void* pointer = nullptr;
  std::string text;
  FunctorTwoParams__* function = nullptr;
};

class PI_DATA_POINTER_AND_STRING : public PI_DATA_BASE_CLASS
{
public:
  ~PI_DATA_POINTER_AND_STRING() override;
  void* pointer = nullptr;
  std::string text;
};

class PI_DATA_POINTER_INT_AND_STRING : public PI_DATA_BASE_CLASS
{
public:
  ~PI_DATA_POINTER_INT_AND_STRING() override;
  void* pointer = nullptr;
  int intValue = 0;
  std::string text;
};

class PI_DATA_POINTER_STRING_AND_STRING : public PI_DATA_BASE_CLASS
{
public:
  ~PI_DATA_POINTER_STRING_AND_STRING() override;
  void* pointer = nullptr;
  std::string text;
  std::string secondText;
};

class PI_REGISTER_HANDLER_DATA : public PI_DATA_BASE_CLASS
{
public:
  ~PI_REGISTER_HANDLER_DATA() override;
  std::string text;
  std::string secondText;
  unsigned int number = 0;
};

#endif
