#include "engine/render/ShadowMapCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace ct {

namespace {

// The map's box reaches this share of the shadows' radius beyond it on every side: the camera
// may drift that far before the box moves, for a map an eighth coarser.
constexpr float kSlack = 0.125f;

/// The texels a caster's bounding sphere covers in the map, a texel wider on each side.
TexelRect RectOf(const ShadowCaster& caster, const SunBox& box, int mapSize) {
  const Vec4 clip = box.viewProjection * Vec4(caster.centre, 1);
  const float size = float(mapSize);
  const float x = (clip.x * 0.5f + 0.5f) * size;
  const float y = (clip.y * 0.5f + 0.5f) * size;
  const float r = caster.radius / (2 * box.halfSize) * size + 1;
  auto clamp = [&](float v) { return std::clamp(int(v), 0, mapSize); };
  return {clamp(std::floor(x - r)), clamp(std::floor(y - r)), clamp(std::ceil(x + r)), clamp(std::ceil(y + r))};
}

/// Adds `r` to `rects`, merged with every rectangle it touches, so no texel is copied twice.
void AddMerged(std::vector<TexelRect>& rects, TexelRect r) {
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
  for (std::size_t i = 0; i < rects.size();) {
    const TexelRect& o = rects[i];
    if (r.x0 <= o.x1 && o.x0 <= r.x1 && r.y0 <= o.y1 && o.y0 <= r.y1) {
      r = {std::min(r.x0, o.x0), std::min(r.y0, o.y0), std::max(r.x1, o.x1), std::max(r.y1, o.y1)};
      rects.erase(rects.begin() + std::ptrdiff_t(i));
      // The grown rectangle may now touch one already passed.
      i = 0;
    } else {
      ++i;
    }
  }
  rects.push_back(r);
}

}  // namespace

SunBox PlaceSunBox(Vec3 sunDirection, Vec3 cameraPosition, Vec3 cameraForward, float shadowDistance,
                   int mapSize, const SunBox* previous) {
  const float radius = std::max(shadowDistance * 0.5f, 1.0f);
  const float half = radius * (1 + kSlack);
  const Vec3 dir = glm::normalize(sunDirection);
  const Vec3 up = std::abs(dir.y) > 0.99f ? kWorldForward : kWorldUp;
  const Mat4 turn = glm::lookAt(Vec3(0), dir, up);
  const float texel = 2 * half / float(mapSize);
  // The sphere's centre in the sun's view, in whole texels (along its rays as well).
  const Vec3 wanted = glm::floor(Vec3(turn * Vec4(cameraPosition + cameraForward * radius, 1)) / texel) * texel;
  SunBox box;
  const Vec3 drift = previous ? glm::abs(wanted - previous->centre) : Vec3(0);
  if (previous && previous->turn == turn && previous->halfSize == half &&
      std::max({drift.x, drift.y, drift.z}) <= half - radius) {
    box = *previous;
  } else {
    box.turn = turn;
    box.centre = wanted;
    box.halfSize = half;
    // The sun's eye is three radii back from the centre.
    const Vec3 ahead = Vec3(turn * Vec4(dir * (radius * 3), 0));
    const Mat4 view = glm::translate(Mat4(1), ahead - wanted) * turn;
    box.viewProjection = glm::ortho(-half, half, -half, half, 0.0f, radius * 6) * view;
  }
  // Shadows reach the box around the sphere, wherever it sits in the map's box.
  const Vec2 middle = Vec2(0.5f) + Vec2(wanted - box.centre) / (2 * half);
  const float reach = radius / (2 * half);
  box.reach = {middle.x - reach, middle.y - reach, middle.x + reach, middle.y + reach};
  return box;
}

bool ShadowMapCache::Less(const Key& a, const Key& b) {
  if (a.mesh != b.mesh) return std::less<>()(a.mesh, b.mesh);
  return std::memcmp(&a.world[0][0], &b.world[0][0], sizeof(Mat4)) < 0;
}

const ShadowMapPlan& ShadowMapCache::Update(const std::vector<ShadowCaster>& casters, const SunBox& box,
                                            int mapSize) {
  plan_.still.clear();
  plan_.moving.clear();
  plan_.restore.clear();
  // This frame's casters in key order, each aged by last frame's list.
  std::vector<uint32_t> order(casters.size());
  std::iota(order.begin(), order.end(), 0u);
  auto key = [&](uint32_t i) { return Key{casters[i].mesh, casters[i].world}; };
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return Less(key(a), key(b)); });
  std::vector<Aged> current;
  current.reserve(order.size());
  std::size_t p = 0;
  for (uint32_t i : order) {
    const Key k = key(i);
    while (p < previous_.size() && Less(previous_[p].key, k)) ++p;
    int age = 1;
    if (p < previous_.size() && !Less(k, previous_[p].key)) age = previous_[p++].age + 1;
    current.push_back({k, age});
  }
  // Which of them the still map holds; it is stale if one of its casters is not here.
  std::vector<bool> inStill(current.size(), false);
  bool stillHere = true;
  std::size_t c = 0;
  for (const Key& k : still_) {
    while (c < current.size() && Less(current[c].key, k)) ++c;
    if (c == current.size() || Less(k, current[c].key)) {
      stillHere = false;
      break;
    }
    inStill[c++] = true;
  }
  bool settled = false;
  for (std::size_t j = 0; j < current.size(); ++j) settled |= !inStill[j] && current[j].age >= kSettleFrames;

  plan_.redrawStill = !valid_ || box.viewProjection != stillView_ || !stillHere || settled;
  if (plan_.redrawStill) {
    // What stood still since the last frame; on the first look everything.
    const bool firstLook = previous_.empty();
    still_.clear();
    for (std::size_t j = 0; j < current.size(); ++j) {
      inStill[j] = firstLook || current[j].age >= 2;
      if (inStill[j]) still_.push_back(current[j].key);
    }
    valid_ = true;
    stillView_ = box.viewProjection;
  } else {
    plan_.restore = std::move(movedRects_);
  }
  movedRects_.clear();
  for (std::size_t j = 0; j < current.size(); ++j) {
    if (inStill[j]) {
      plan_.still.push_back(order[j]);
    } else {
      plan_.moving.push_back(order[j]);
      AddMerged(movedRects_, RectOf(casters[order[j]], box, mapSize));
    }
  }
  previous_ = std::move(current);
  return plan_;
}

}  // namespace ct
