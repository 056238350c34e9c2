#ifndef KORV_CORE_TESTS_SCOPEDENV_H
#define KORV_CORE_TESTS_SCOPEDENV_H

// An environment variable set (or, with a null value, unset) for the length of a test,
// what was there before put back when it goes.
//
//   korvTest::ScopedEnv home("KORVID_HOME", dir.c_str());

#include <cstdlib>
#include <optional>
#include <string>

namespace korvTest {

class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace korvTest

#endif
