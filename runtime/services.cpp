#include "runtime/services.h"

#include <limits>
#include <utility>

#ifndef VELMO_AD_APP_ID
#define VELMO_AD_APP_ID ""
#endif
#ifndef VELMO_AD_BANNER_UNIT
#define VELMO_AD_BANNER_UNIT ""
#endif
#ifndef VELMO_AD_INTERSTITIAL_UNIT
#define VELMO_AD_INTERSTITIAL_UNIT ""
#endif
#ifndef VELMO_AD_REWARDED_UNIT
#define VELMO_AD_REWARDED_UNIT ""
#endif

namespace rt {

Random::Random(Clock clock) : clock_(std::move(clock)) {
  if (clock_) reseed_from_clock();
}

// Our own rejection sampling rather than std::uniform_int_distribution, so a seed gives the same
// numbers with every standard library.
int Random::range(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  const std::uint64_t span = std::uint64_t(std::int64_t(hi) - std::int64_t(lo)) + 1;  // at most 2^32
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t limit = max - (max % span + 1) % span;  // largest multiple of span, minus one
  std::uint64_t x;
  do x = gen_();
  while (x > limit);
  return int(std::int64_t(lo) + std::int64_t(x % span));
}

AdIds ad_ids_from_build() {
  return AdIds{VELMO_AD_APP_ID, VELMO_AD_BANNER_UNIT, VELMO_AD_INTERSTITIAL_UNIT, VELMO_AD_REWARDED_UNIT};
}

}  // namespace rt
