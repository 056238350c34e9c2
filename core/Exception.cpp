#include "core/Exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "core/SystemTime.h"
#include "standin/notify/korvNotify.h"

namespace korvCore {

Exception::Exception(const std::string& file, const std::string& description, int line)
    : std::exception(),
      whatText_(description),
      description_(description),
      line_(line),
      creationTime_(getSystemTime()) {
  std::ostringstream located;
  located << file << description;
  if (line != 0) {  // 0: raised where there is no line to name
    located << " at line " << line;
  }
  locatedText_ = located.str();
}

Exception::~Exception() {
  // A destructor must not throw: a failure while reporting (out of memory)
  // costs only the report.
  try {
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR)) {
      korvNotify::notify(korvNotify::NOTIFY_ERROR) << whatText_ << std::endl;
    }
  } catch (...) {
  }
}

const char* Exception::what() const noexcept { return whatText_.c_str(); }

void Exception::addName_() {
  const char* name = typeid(*this).name();
  if (*name == '*') {
    ++name;
  }
  // The class as its source names it ("korvCore::TimeException"), not the
  // compiler's mangled form.
  int status = -1;
  const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                       std::free);
  whatText_ = std::string(status == 0 && readable ? readable.get() : name) + " : " + locatedText_;
}

TimeException::TimeException(int code, const std::string& description)
    : Exception(std::string(), description, 0), code_(code), rawDescription_(description) {
  addName_();
}

TimeException::~TimeException() = default;

}  // namespace korvCore
