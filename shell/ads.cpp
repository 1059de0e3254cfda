/*
 * Ties game objects to the ad service. The controller asks for one interstitial and one rewarded
 * video at creation; results come back through on_async, which raises the flag of the kind that
 * loaded. A request object does all its work in on_create, reading and lowering those flags on the
 * controller.
 */
#include "shell/ads.h"

namespace velmo {

namespace {

constexpr int kBannerSize = 1;

constexpr AdKind kAdKinds[] = {
    {"o_int", &AdControl::interstitial_loaded, &AdControl::interstitial_id, &rt::AdService::show_interstitial,
     &rt::AdService::load_interstitial},
    {"o_video", &AdControl::rewarded_loaded, &AdControl::rewarded_id, &rt::AdService::show_rewarded,
     &rt::AdService::load_rewarded},
};

// The run's ad controller; null while it is deactivated (paused), so a request then asks for nothing.
AdControl* ad_control(rt::Game& game) { return game.first_of<AdControl>("o_control"); }

// A missing key or a value of another type gives 0, which matches neither kAdResultId nor a
// "loaded" of 1.
double number(const rt::AsyncEvent& e, const char* key) {
  auto it = e.find(key);
  const double* v = it == e.end() ? nullptr : std::get_if<double>(&it->second);
  return v ? *v : 0;
}

std::string text(const rt::AsyncEvent& e, const char* key) {
  auto it = e.find(key);
  const std::string* v = it == e.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

}  // namespace

void AdControl::on_create() {
  persistent = true;
  // Elsewhere there are no identifiers; the calls still go to the service, which does nothing with them.
  if (rt::is_android()) {
    const rt::AdIds ids = rt::ad_ids_from_build();
    ads_app_id = ids.app;
    banner_id = ids.banner;
    interstitial_id = ids.interstitial;
    rewarded_id = ids.rewarded;
  }
  rt::AdService& ads = game().ads();
  ads.initialise(interstitial_id, ads_app_id);
  ads.load_interstitial(interstitial_id);
  interstitial_loaded = 0;
  ads.load_rewarded(rewarded_id);
  rewarded_loaded = 0;
}

void AdControl::on_async(const rt::AsyncEvent& e) {
  if (number(e, "id") != kAdResultId) return;
  const std::string type = text(e, "type");
  const bool loaded = number(e, "loaded") == 1;
  if (type == "banner_load" && loaded) game().ads().move_banner(0, 0);
  if (type == "interstitial_load" && loaded) interstitial_loaded = 1;
  // The type alone marks a load here; "loaded" is not consulted.
  if (type == "rewardedvideo_adloaded") rewarded_loaded = 1;
}

void BannerRequest::on_create() {
  if (AdControl* c = ad_control(game())) game().ads().add_banner(c->banner_id, kBannerSize);
}

void AdRequest::on_create() {
  AdControl* c = ad_control(game());
  if (!c) return;
  rt::AdService& ads = game().ads();
  // With the flag at 1, the first request shows the ad and sets 0; the second finds 0 and only
  // asks for a load; a later one can show once on_async has set 1 again.
  if (c->*kind_.loaded == 1) {
    (ads.*kind_.show)();
    c->*kind_.loaded = 0;
  } else {
    (ads.*kind_.load)(c->*kind_.unit);
  }
}

void register_ad_types(rt::Game& game) {
  game.register_type<AdControl>("o_control");
  game.register_type<BannerRequest>("o_banner");
  // Capturing k by reference is sound because it names an element of the static table, which
  // outlives the loop and every AdRequest that keeps a reference to it.
  for (const AdKind& k : kAdKinds) game.register_type(k.type, [&k] { return std::make_unique<AdRequest>(k); });
}

}  // namespace velmo
