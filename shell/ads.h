#pragma once
// The ads: the controller that sets the ad service up and keeps what it reported, and the three request
// objects the rest of the game creates. No request waits for the service, and no ad grants anything.
#include <string>

#include "runtime/game.h"

namespace velmo {

// The "id" of every result the ad service sends; other async events are not ad results.
inline constexpr double kAdResultId = 9817;

// o_control: one for the whole run, from the first room on.
class AdControl : public rt::Instance {
 public:
  std::string ads_app_id, banner_id, interstitial_id, rewarded_id;
  int interstitial_loaded = 0;  // 1 from a reported load until a request shows it
  int rewarded_loaded = 0;

  void on_create() override;
  void on_async(const rt::AsyncEvent& e) override;
  void on_draw() override {}
};

// o_banner: adds the banner. The exit sequence destroys these objects; the banner ad itself stays.
class BannerRequest : public rt::Instance {
 public:
  void on_create() override;
  void on_draw() override {}
};

// What differs between the interstitial and the rewarded video: the controller's flag and unit, and the
// service's calls.
struct AdKind {
  const char* type;  // o_int, o_video
  int AdControl::* loaded;
  std::string AdControl::* unit;
  void (rt::AdService::*show)();
  void (rt::AdService::*load)(const std::string&);
};

// o_int and o_video: show the loaded ad of their kind, or ask for one to be loaded.
class AdRequest : public rt::Instance {
 public:
  explicit AdRequest(const AdKind& kind) : kind_(kind) {}
  void on_create() override;
  void on_draw() override {}

 private:
  const AdKind& kind_;
};

void register_ad_types(rt::Game& game);

}  // namespace velmo
