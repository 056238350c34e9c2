#ifndef KORV_FRAMEWORK_COMMON_PICOMMONNOTIFY_H
#define KORV_FRAMEWORK_COMMON_PICOMMONNOTIFY_H

// One message to the host's notification log, written like a stream:
//
//   PICommon::Notify(PICommon::NOTIFY_INFO) << "Removed " << count << " emissions\n";
//
// The message is sent when the object goes out of scope, with its severity and the
// plug-in's default (empty) channel; an object never written to sends an empty text.

#include <ostream>
#include <sstream>

#include "framework/common/PICommonCore.h"

namespace PICommon
{
class Notify
{
public:
  explicit Notify(NotifySeverity severity) : severity_(severity) {}
  // Sends everything written so far. Nothing escapes: a failure here ends the process.
  virtual ~Notify();
  Notify(const Notify&) = delete;
  Notify& operator=(const Notify&) = delete;

  template <class T>
  Notify& operator<<(const T& value)
  {
    stream_ << value;
    return *this;
  }
  // Manipulators such as std::endl and std::setprecision's companions.
  Notify& operator<<(std::ostream& (*manipulator)(std::ostream&))
  {
    stream_ << manipulator;
    return *this;
  }
  std::ostream& stream() { return stream_; }
  NotifySeverity severity() const { return severity_; }

private:
  NotifySeverity severity_;
  std::stringstream stream_;
};
}

#endif
