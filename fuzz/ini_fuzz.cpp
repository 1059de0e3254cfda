// libFuzzer entry for the INI document: built with clang by CMake when clang is there (target ini_fuzz).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/ini_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = fuzz::ini_round_trip_fault(data, size);
  if (fault.empty()) return 0;
  std::fprintf(stderr, "%s\n", fault.c_str());
  std::abort();
}
