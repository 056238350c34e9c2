#ifndef KORV_FRAMEWORK_GUI_TESTS_GUICASES_H
#define KORV_FRAMEWORK_GUI_TESTS_GUICASES_H

// The wrapper tables of the widget kinds: each row makes one call and names the GUI
// requests it must send, what the first of them carried, and what came back. The
// pointers a record carries are named symbolically and resolved after the call, since
// handles exist only at run time.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/binding/PIObject.h"
#include "framework/binding/PIRecords.h"
#include "standin/host/RequestJournal.h"
#include "standin/host/ServiceRecord.h"

class FunctorTwoParams__;

namespace guitest
{
// What a pointer of a record must be.
enum class Ptr
{
  Null,
  Handle,    // the host handle of the proxy the row acts on (or makes)
  Parent,    // the parent's (or menu's) host handle
  Icon,      // the icon's host handle
  Proxy,     // the proxy itself
  Data,      // the row's user data
  Observer,  // the close observer
  Any        // an address of the wrapper's own (a factory, a value passed by address)
};

// The pointers a row's Ptr names.
struct Refs
{
  void* handle = nullptr;
  void* parent = nullptr;
  void* icon = nullptr;
  void* proxy = nullptr;
  void* data = nullptr;
  void* observer = nullptr;
};

// A record as it must arrive. Catch-all records compare their four lists; fixed
// records their pointer and second pointer (`pointers`), int (`ints`, one value),
// text (`strings`, one value), bool (`flag`) and functor (`functor`); a bare record
// its one pointer.
struct Sent
{
  korvStandin::RecordKind kind = korvStandin::RecordKind::Bare;
  std::vector<Ptr> pointers;
  std::vector<int> ints;
  std::vector<std::string> strings;
  int flag = -1;                       // -1: the record has no bool
  std::vector<int> options;            // empty: the record default {0, 0, 2, 2, 2, 2, 2, 2, 0}
  FunctorTwoParams__* functor = nullptr;
};

// A record of `kind` as it must arrive (see Sent).
inline Sent record(korvStandin::RecordKind kind, std::vector<Ptr> pointers, std::vector<int> ints,
                   std::vector<std::string> strings = {}, std::vector<int> options = {},
                   FunctorTwoParams__* functor = nullptr)
{
  Sent s;
  s.kind = kind;
  s.pointers = std::move(pointers);
  s.ints = std::move(ints);
  s.strings = std::move(strings);
  s.options = std::move(options);
  s.functor = functor;
  return s;
}

// A catch-all record as it must arrive.
inline Sent catchAll(std::vector<Ptr> pointers, std::vector<int> ints, std::vector<std::string> strings = {})
{
  return record(korvStandin::RecordKind::CatchAll, std::move(pointers), std::move(ints), std::move(strings));
}

// The refs of a proxy made in (or acting on) `parent`.
inline Refs refsIn(PIObject* object, PIObject* parent)
{
  Refs r;
  r.handle = object->hostObject;
  r.parent = parent->hostObject;
  r.proxy = object;
  return r;
}

inline const std::vector<int>& defaultBlock()
{
  static const std::vector<int> block = {0, 0, 2, 2, 2, 2, 2, 2, 0};
  return block;
}

inline void* resolve(Ptr p, const Refs& r)
{
  switch (p)
  {
  case Ptr::Null: return nullptr;
  case Ptr::Handle: return r.handle;
  case Ptr::Parent: return r.parent;
  case Ptr::Icon: return r.icon;
  case Ptr::Proxy: return r.proxy;
  case Ptr::Data: return r.data;
  case Ptr::Observer: return r.observer;
  case Ptr::Any: break;
  }
  return nullptr;
}

inline void expectPointers(const std::vector<void*>& got, const std::vector<Ptr>& want, const Refs& refs)
{
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
  {
    if (want[i] == Ptr::Any)
      EXPECT_NE(got[i], nullptr) << "pointer " << i;
    else
      EXPECT_EQ(got[i], resolve(want[i], refs)) << "pointer " << i;
  }
}

inline void expectSent(const korvStandin::RecordSnapshot& s, const Sent& e, const Refs& refs)
{
  using korvStandin::RecordKind;
  EXPECT_EQ(s.kind, e.kind) << korvStandin::recordKindName(s.kind);
  if (e.kind == RecordKind::Bare)
  {
    ASSERT_EQ(e.pointers.size(), 1u);
    EXPECT_EQ(s.pointer, resolve(e.pointers[0], refs));
    return;
  }
  EXPECT_EQ(s.options, e.options.empty() ? defaultBlock() : e.options);
  if (e.kind == RecordKind::CatchAll)
  {
    EXPECT_EQ(s.ints, e.ints);
    EXPECT_EQ(s.strings, e.strings);
    EXPECT_TRUE(s.doubles.empty());
    expectPointers(s.pointers, e.pointers, refs);
    return;
  }
  std::vector<void*> fixed = {s.pointer};
  if (e.pointers.size() > 1)
    fixed.push_back(s.secondPointer);
  expectPointers(fixed, e.pointers, refs);
  EXPECT_EQ(s.intValue, e.ints.empty() ? 0 : e.ints[0]);
  EXPECT_EQ(s.text, e.strings.empty() ? std::string() : e.strings[0]);
  EXPECT_EQ(s.boolValue, e.flag == 1);
  EXPECT_EQ(s.function, e.functor);
}

// The GUI requests (100 to 167 but 142) in call order.
inline std::vector<int> guiIds(const korvStandin::RequestJournal& journal)
{
  std::vector<int> ids;
  for (int id : journal.ids())
  {
    if (id >= 100 && id <= 167 && id != 142)
      ids.push_back(id);
  }
  return ids;
}

// The first journal entry with a GUI id.
inline const korvStandin::JournalEntry* firstGui(const korvStandin::RequestJournal& journal)
{
  for (const korvStandin::JournalEntry& e : journal.entries())
  {
    if (e.serviceId >= 100 && e.serviceId <= 167 && e.serviceId != 142)
      return &e;
  }
  return nullptr;
}

// One row of a table: `call` acts on the context and answers the pointers its
// record must carry; `ids` are the GUI requests it makes; `sent` the first of them;
// `check` reads back what came back and what the host now keeps (may be empty).
template <class Context>
struct WireCase
{
  const char* name;
  std::function<Refs(Context&)> call;
  std::vector<int> ids;
  Sent sent;
  std::function<void(Context&)> check;
};

// Runs each row in order on one context: the journal is cleared before each call.
template <class Context>
void runWireCases(korvStandin::RequestJournal& journal, Context& context,
                  const std::vector<WireCase<Context>>& cases)
{
  for (const WireCase<Context>& c : cases)
  {
    SCOPED_TRACE(c.name);
    journal.clear();
    const Refs refs = c.call(context);
    EXPECT_EQ(guiIds(journal), c.ids);
    if (!c.ids.empty())
    {
      const korvStandin::JournalEntry* first = firstGui(journal);
      ASSERT_NE(first, nullptr);
      expectSent(first->sent, c.sent, refs);
    }
    if (c.check)
      c.check(context);
  }
}

// A few bytes that read as the start of a 16 by 16 PNG file: the stand-in reads only
// an image's header.
inline const unsigned char* pngHeader()
{
  static const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0,    0,   0,   16,  0,    0,    0,    16};
  return bytes;
}
}

#endif
