#pragma once
// Random numbers, the ad service and the platform query.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace rt {

class Random {
 public:
  using Clock = std::function<std::uint64_t()>;
  explicit Random(Clock clock);
  void reseed_from_clock() { gen_.seed(clock_()); }
  void seed(std::uint64_t s) { gen_.seed(s); }
  int range(int lo, int hi);  // inclusive on both ends

 private:
  Clock clock_;
  std::mt19937_64 gen_;
};

// The mobile ad service. Results come back later as async events (see Game::send_async).
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void initialise(const std::string& interstitial_unit, const std::string& app_id) = 0;
  virtual void add_banner(const std::string& unit, int size) = 0;  // size: the service's banner size code
  virtual void move_banner(double x, double y) = 0;
  virtual void load_interstitial(const std::string& unit) = 0;
  virtual void show_interstitial() = 0;
  virtual void load_rewarded(const std::string& unit) = 0;
  virtual void show_rewarded() = 0;
};

// The desktop build: there is no ad network, so nothing is shown and nothing comes back.
class NullAdService : public AdService {
 public:
  void initialise(const std::string&, const std::string&) override {}
  void add_banner(const std::string&, int) override {}
  void move_banner(double, double) override {}
  void load_interstitial(const std::string&) override {}
  void show_interstitial() override {}
  void load_rewarded(const std::string&) override {}
  void show_rewarded() override {}
};

// Tests: every call, in order, as "name arg1 arg2".
class RecordingAdService : public AdService {
 public:
  void initialise(const std::string& unit, const std::string& app) override { calls.push_back("initialise " + unit + " " + app); }
  void add_banner(const std::string& unit, int size) override {
    calls.push_back("add_banner " + unit + " " + std::to_string(size));
  }
  void move_banner(double x, double y) override {
    calls.push_back("move_banner " + std::to_string(int(x)) + " " + std::to_string(int(y)));
  }
  void load_interstitial(const std::string& unit) override { calls.push_back("load_interstitial " + unit); }
  void show_interstitial() override { calls.push_back("show_interstitial"); }
  void load_rewarded(const std::string& unit) override { calls.push_back("load_rewarded " + unit); }
  void show_rewarded() override { calls.push_back("show_rewarded"); }
  std::vector<std::string> calls;
};

// Identifiers of the ad service, from the build settings (empty by default).
struct AdIds {
  std::string app, banner, interstitial, rewarded;
};
AdIds ad_ids_from_build();

inline bool is_android() { return false; }

}  // namespace rt
