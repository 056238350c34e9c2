#ifndef KORV_CORE_TESTS_SCOPEDLOCALE_H
#define KORV_CORE_TESTS_SCOPEDLOCALE_H

// The process locale for the length of a test: readers of keywords, units, colours
// and numbers must read the same under every locale, and a test shows it by calling
// them inside a ScopedLocale. scripts/install-deps.sh generates the locales named here.
//
//   korvTest::ScopedLocale turkish(korvTest::TURKISH);
//   ASSERT_TRUE(turkish.ok()) << turkish.missing();
// or, for a table that must read the same in the "C" locale and the Turkish one:
//   korvTest::underCAndTurkish([&] { for (const Row& row : rows) ...; });

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

namespace korvTest {

// Letter case that is not ASCII's: the C library's tolower('I') is 'I' and
// toupper('i') is 'i' (the dotted and dotless i are not one byte). Its decimal
// separator is a comma.
constexpr const char* TURKISH = "tr_TR.UTF-8";
// A decimal comma.
constexpr const char* GERMAN = "de_DE.UTF-8";

// Sets LC_ALL to the locale and puts the one before back when it goes.
class ScopedLocale {
public:
  explicit ScopedLocale(const char* name) : name_(name) {
    const char* current = std::setlocale(LC_ALL, nullptr);
    old_ = current ? current : "C";
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, old_.c_str()); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  // False when the locale is not installed (the process keeps the one before).
  bool ok() const { return ok_; }
  // The message for a failed ok().
  std::string missing() const {
    return "the locale " + name_ + " is not installed (scripts/install-deps.sh generates it)";
  }

private:
  std::string name_;
  std::string old_;
  bool ok_ = false;
};

// Runs check() in the "C" locale, then in the Turkish one (the test fails when that
// is not installed, or when its C library folds 'I' as ASCII does, which would show
// nothing), each under a trace naming the locale; the process locale is put back
// afterwards.
template <class Check>
void underCAndTurkish(Check check) {
  for (const char* name : {"C", TURKISH}) {
    SCOPED_TRACE(name);
    ScopedLocale locale(name);
    if (!locale.ok()) {
      ADD_FAILURE() << locale.missing();
      continue;
    }
    if (std::string(name) == TURKISH) {
      EXPECT_EQ(std::tolower('I'), 'I') << "this C library folds 'I' as ASCII under " << name;
    }
    check();
  }
}

}  // namespace korvTest

#endif
