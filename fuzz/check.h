#pragma once

#include <cstdio>
#include <cstdlib>

// Says which invariant broke before the fuzzer keeps the input.
#define Check(condition)                                                              \
  do {                                                                                \
    if (!(condition)) {                                                               \
      std::fprintf(stderr, "invariant broken: %s (line %d)\n", #condition, __LINE__); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (false)
