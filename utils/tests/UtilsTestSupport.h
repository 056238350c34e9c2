#ifndef KORV_UTILS_TESTS_UTILSTESTSUPPORT_H
#define KORV_UTILS_TESTS_UTILSTESTSUPPORT_H

// Test support of the utility library: environment variables set for one scope,
// standard error captured around a call.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace utilsTest
{
// Sets (or, with a null value, unsets) an environment variable for the lifetime
// of the object and puts back what was there before.
class ScopedEnv
{
public:
  ScopedEnv(const char* name, const char* value) : name_(name)
  {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv()
  {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

// Runs the call and returns its result together with everything it wrote to
// standard error.
template <class Call>
auto withStderr(Call call) -> std::pair<decltype(call()), std::string>
{
  testing::internal::CaptureStderr();
  auto result = call();
  return {std::move(result), testing::internal::GetCapturedStderr()};
}

// What the call wrote to standard error.
template <class Call>
std::string stderrOf(Call call)
{
  testing::internal::CaptureStderr();
  call();
  return testing::internal::GetCapturedStderr();
}
}

#endif
