// A very small checking vocabulary for the Windows-build test programs, which run under Wine
// where no test framework is built for mingw: CHECK and CHECK_EQ report the failing line with
// both values and count it; Summary() prints the totals and gives the exit code (non-zero when
// anything failed). REQUIRE ends the case at once, for checks later steps depend on: it throws
// check::Stopped, which the program's main catches (so destructors still end child processes).
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

namespace check {

struct Totals {
  int passed = 0;
  int failed = 0;
};

inline Totals& Counts() {
  static Totals totals;
  return totals;
}

template <typename T>
std::string Show(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
inline std::string Show(const std::string& value) { return "\"" + value + "\""; }
inline std::string Show(const char* value) { return value ? Show(std::string(value)) : "null"; }
inline std::string Show(bool value) { return value ? "true" : "false"; }

inline bool Record(bool ok, const char* file, int line, const std::string& what) {
  if (ok) {
    ++Counts().passed;
  } else {
    ++Counts().failed;
    std::fprintf(stderr, "%s:%d: FAILED: %s\n", file, line, what.c_str());
    std::fflush(stderr);
  }
  return ok;
}

template <typename A, typename B>
bool RecordEqual(const A& actual, const B& expected, const char* file, int line,
                 const char* actualText, const char* expectedText) {
  const bool ok = actual == expected;
  return Record(ok, file, line,
                std::string(actualText) + " == " + expectedText + " (got " + Show(actual) +
                    ", expected " + Show(expected) + ")");
}

// Prints "<name>: N passed, N failed" and returns the process exit code.
inline int Summary(const char* name) {
  std::printf("%s: %d passed, %d failed\n", name, Counts().passed, Counts().failed);
  std::fflush(stdout);
  return Counts().failed == 0 && Counts().passed > 0 ? 0 : 1;
}

struct Stopped {};

[[noreturn]] inline void Abort(const char* file, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: REQUIRED: %s\n", file, line, what.c_str());
  std::fflush(stderr);
  throw Stopped{};
}

}  // namespace check

#define CHECK(cond) ::check::Record(static_cast<bool>(cond), __FILE__, __LINE__, #cond)
#define CHECK_EQ(actual, expected) \
  ::check::RecordEqual((actual), (expected), __FILE__, __LINE__, #actual, #expected)
#define REQUIRE(cond)                                                  \
  (::check::Record(static_cast<bool>(cond), __FILE__, __LINE__, #cond) \
       ? void()                                                        \
       : ::check::Abort(__FILE__, __LINE__, #cond))
