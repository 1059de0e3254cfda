/*
 * Builds a game on in-memory backends and drives it by queueing input and running frames. Headless
 * wires the backends and the name check; GameFixture then installs the full game and starts a
 * room, so bad names met in those steps are reported as well.
 */
#include "tests/harness.h"

#include "app/install.h"
#include "shell/context.h"
#include "tests/pending_names.h"

namespace test {

const rt::AssetManifest& baked_assets() {
  // Loaded on the first call and then shared by every game in the process.
  static rt::AssetManifest m = [] {
    rt::AssetManifest a;
    a.load(std::string(VELMO_ASSET_DIR) + "/manifest.txt");
    return a;
  }();
  return m;
}

Headless::Headless(std::uint64_t seed)
    : game(rt::Backends{&canvas, &audio, &store, &ads, &baked_assets(), [n = seed]() mutable { return n++; }}) {
  game.on_name_error([](const rt::NameError& e) {
    if (!pending_name(e.name)) ADD_FAILURE() << "room " << e.room << ": " << e.name << " " << e.problem;
  });
}

bool pending_name(const std::string& name) { return kPendingNames.count(name) > 0; }

void Headless::frames(int n) {
  for (int i = 0; i < n; ++i) game.frame();
}

rt::Instance* Headless::nth(const std::string& type, int k) const {
  auto v = game.instances(type);
  return k < int(v.size()) ? v[k] : nullptr;
}

void Headless::press(const std::string& type, int k) {
  rt::Instance* i = nth(type, k);
  ASSERT_NE(i, nullptr) << "no instance " << k << " of " << type;
  auto [x, y] = i->centre();
  game.queue_press(x, y);
}

void Headless::release(const std::string& type, int k) {
  rt::Instance* i = nth(type, k);
  ASSERT_NE(i, nullptr) << "no instance " << k << " of " << type;
  auto [x, y] = i->centre();
  game.queue_release(x, y);
}

void Headless::tap(const std::string& type, int k) {
  rt::Instance* i = nth(type, k);
  ASSERT_NE(i, nullptr) << "no instance " << k << " of " << type;
  // The centre is taken once, because the frame after the press may move or destroy the instance;
  // the release goes to the same point.
  auto [x, y] = i->centre();
  game.queue_press(x, y);
  game.frame();
  game.queue_release(x, y);
  game.frame();
}

GameFixture::GameFixture(const std::string& room, std::uint64_t seed) : Headless(seed) {
  velmo::install_game(game);
  game.start(room);
}

velmo::SharedState& GameFixture::state() const { return velmo::shared(game); }

}  // namespace test
