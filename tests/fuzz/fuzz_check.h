// The harnesses' one assertion: a broken property names itself on stderr and traps, which
// libFuzzer reports as a crash and keeps the input that caused it.
#pragma once

#include <cstdio>

#define FUZZ_CHECK(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "property broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      __builtin_trap();                                                                      \
    }                                                                                        \
  } while (0)
