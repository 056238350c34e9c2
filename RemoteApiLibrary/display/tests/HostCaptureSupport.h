#ifndef KORV_REMOTEAPILIBRARY_DISPLAY_TESTS_HOSTCAPTURESUPPORT_H
#define KORV_REMOTEAPILIBRARY_DISPLAY_TESTS_HOSTCAPTURESUPPORT_H

// Command tests that look at what a wrapper handed the host: a request of a
// catch-all service is caught (the family does not run), its lists copied, and an
// answer of the test's own written where the wrapper reads it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"

namespace commandTest {

// The lists of one caught catch-all record.
struct Sent {
  std::vector<int> ints;
  std::vector<double> doubles;
  std::vector<std::string> strings;
  std::vector<void*> pointers;
};

class CaptureTest : public CommandTest {
protected:
  using Answer = std::function<void(PI_DATA_CATCHALL&)>;

  // Every later request of `serviceId` with that sub-operation (-1: any) is
  // copied into sent() and answered by `answer` (nothing when empty); the call's
  // result is null.
  void capture(int serviceId, int subOperation, Answer answer = {})
  {
    auto caught = caught_;
    host().setTestAnswer(serviceId, subOperation, [caught, answer](korvStandin::ServiceRequest& request) -> void* {
      auto& record = request.as<PI_DATA_CATCHALL>();
      caught->push_back({record.ints, record.doubles, record.strings, record.pointers});
      if (answer)
        answer(record);
      return nullptr;
    });
  }
  const std::vector<Sent>& sent() const { return *caught_; }
  const Sent& lastSent() const
  {
    if (caught_->empty())
      throw std::runtime_error("nothing was caught");
    return caught_->back();
  }
  void clearSent() { caught_->clear(); }

private:
  std::shared_ptr<std::vector<Sent>> caught_ = std::make_shared<std::vector<Sent>>();
};

}  // namespace commandTest

#endif
