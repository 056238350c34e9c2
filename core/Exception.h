#ifndef KORV_CORE_EXCEPTION_H
#define KORV_CORE_EXCEPTION_H

// Exceptions of the core library.
//
// korvCore::Exception keeps a description, the source location it was raised
// at and the wall-clock time of its creation. Every exception object reports
// its what() text at severity NOTIFY_ERROR (2) through korvNotify when it is
// destroyed (once per destroyed copy), so an exception is never lost silently.
//
// korvCore::TimeException is thrown by the calendar and time arithmetic; its
// code says what was wrong:
//   4 month, 5 day of month, 7 year (or a date that does not exist),
//   11 seconds out of range, 13 day of year, 16 outside the delta-T model;
//   the time-text parsers also use 1, 6, 8, 10, 12, 14 and 15.

#include <exception>
#include <string>

namespace korvCore {

class Exception : public std::exception {
public:
  // file: text put directly in front of the description in the located text
  // (no separator is added); line: source line of the raise, 0 when none.
  Exception(const std::string& file, const std::string& description, int line);
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;
  ~Exception() override;

  // The description, or after addName_ "<type name> : <located text>".
  const char* what() const noexcept override;

  // file + description + " at line " + line; no line part when the line is 0.
  const std::string& locatedText() const { return locatedText_; }
  const std::string& description() const { return description_; }
  int line() const { return line_; }
  // Seconds since 1970 (UTC) when the exception was built.
  double creationTime() const { return creationTime_; }

protected:
  // For constructors of derived classes, once their own class is the dynamic
  // type: what() becomes the class name of the object as the source writes it
  // ("korvCore::TimeException"), " : " and the located text.
  void addName_();

private:
  std::string locatedText_;
  std::string whatText_;
  std::string description_;
  int line_;
  double creationTime_;
};

class TimeException : public Exception {
public:
  // what() is "korvCore::TimeException : <description>" (it has no line).
  TimeException(int code, const std::string& description);
  TimeException(const TimeException&) = default;
  TimeException& operator=(const TimeException&) = default;
  ~TimeException() override;

  int code() const { return code_; }
  // The description exactly as given, without type name or location.
  const std::string& rawDescription() const { return rawDescription_; }

private:
  int code_;
  std::string rawDescription_;
};

}  // namespace korvCore

#endif
