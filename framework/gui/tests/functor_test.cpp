// Callback functors as the host calls them: both operations, virtual handlers, and
// their release at clean-up when several widgets share one.

#include <string>
#include <vector>

#include "framework/binding/PIObject.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/tests/GuiTestWidgets.h"

namespace
{
using guitest::Button;
using guitest::DerivedHandlers;
using guitest::Dialog;
using guitest::GuiFixture;
using guitest::Handlers;
using korvStandin::FunctorOperation;

int g_freed = 0;

// A functor that counts its own release.
class CountedFunctor : public CustomCallbackFunctor<Handlers>
{
public:
  CountedFunctor(Handlers* object, Handler handler) : CustomCallbackFunctor<Handlers>(object, handler) {}
  ~CountedFunctor() override { ++g_freed; }
};

class FunctorTest : public GuiFixture
{
protected:
  void SetUp() override
  {
    GuiFixture::SetUp();
    g_freed = 0;
  }
};

TEST_F(FunctorTest, EitherOperationRunsTheSameHandlerWithTheSenderAndData)
{
  Handlers target;
  FunctorTwoParams__* f = makeCallbackFunctor(&target, &Handlers::onCmdPress);
  ASSERT_EQ(g_FunctorList, std::vector<FunctorTwoParams__*>{f});
  Dialog dialog("Both");
  dialog.show();
  Button button(&dialog, "Press", f);

  driver().callThrough(FunctorOperation::First);
  ASSERT_TRUE(driver().click(button.hostObject)) << driver().lastError();
  driver().callThrough(FunctorOperation::Second);
  ASSERT_TRUE(driver().click(button.hostObject)) << driver().lastError();

  ASSERT_EQ(target.calls.size(), 2u);
  for (const Handlers::Call& call : target.calls)
  {
    EXPECT_EQ(call.handler, "press");
    EXPECT_EQ(call.sender, static_cast<PIObject*>(&button));
    EXPECT_EQ(call.data, nullptr);
  }
  int data = 0;
  EXPECT_EQ((*f)(&button, &data), f->Call(&button, &data));
  EXPECT_EQ(target.calls[2].data, target.calls[3].data);
}

TEST_F(FunctorTest, AHandlerBoundToABaseClassMemberRunsTheOverride)
{
  DerivedHandlers target;
  FunctorTwoParams__* f = makeCallbackFunctor<Handlers>(&target, &Handlers::onCmdVirtual);
  EXPECT_EQ((*f)(nullptr, nullptr), 7);
  EXPECT_EQ(f->Call(nullptr, nullptr), 7);
  ASSERT_EQ(target.calls.size(), 2u);
  EXPECT_EQ(target.calls[0].handler, "derived");
}

TEST_F(FunctorTest, ASharedFunctorIsFreedOnceAtCleanUpAfterItsWidgets)
{
  Handlers target;
  CountedFunctor* shared = new CountedFunctor(&target, &Handlers::onCmdPress);
  g_FunctorList.push_back(shared);
  Dialog* dialog = new Dialog("Shared");
  Button* one = new Button(dialog, "One", shared);
  Button* two = new Button(dialog, "Two", shared);
  dialog->mapFunction(shared);
  // A plug-in that enters the functor once more for its second widget.
  g_FunctorList.push_back(shared);
  EXPECT_EQ(widget(one->hostObject).functors, std::vector<FunctorTwoParams__*>{shared});
  EXPECT_EQ(widget(two->hostObject).functors, std::vector<FunctorTwoParams__*>{shared});

  delete one;  // the functor outlives the widget that borrowed it
  EXPECT_EQ(g_freed, 0);
  journal().clear();
  PI_CleanUpPlugin();
  EXPECT_EQ(g_freed, 1);
  EXPECT_TRUE(g_FunctorList.empty());
  EXPECT_TRUE(journal().withId(142).empty());
  (void)two;
}

// A host compiled apart from the plug-in knows a functor only by its table of
// virtual operations: the two call operations in the first two slots, then the
// complete and the deleting destructor.
TEST_F(FunctorTest, AHostCallsAFunctorThroughItsFixedSlots)
{
  typedef int (*CallSlot)(FunctorTwoParams__*, PIObject*, void*);
  typedef void (*DestructorSlot)(FunctorTwoParams__*);
  Handlers target;
  FunctorTwoParams__* f = new CountedFunctor(&target, &Handlers::onCmdPress);
  void** slots = *reinterpret_cast<void***>(f);
  int data = 0;
  for (int slot : {0, 1})
  {
    SCOPED_TRACE(slot);
    target.calls.clear();
    EXPECT_EQ(reinterpret_cast<CallSlot>(slots[slot])(f, nullptr, &data), 1);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].handler, "press");
    EXPECT_EQ(target.calls[0].data, &data);
  }
  // The deleting destructor frees the functor (the sanitizer reports a leak if
  // the fourth slot is anything else).
  reinterpret_cast<DestructorSlot>(slots[3])(f);
  EXPECT_EQ(g_freed, 1);
}

TEST_F(FunctorTest, DeletingTheTargetLeavesTheFunctor)
{
  Handlers* target = new Handlers();
  CountedFunctor* f = new CountedFunctor(target, &Handlers::onCmdPress);
  g_FunctorList.push_back(f);
  delete target;
  EXPECT_EQ(g_freed, 0);
  PI_CleanUpPlugin();
  EXPECT_EQ(g_freed, 1);
}
}
