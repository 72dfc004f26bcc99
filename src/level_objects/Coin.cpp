// Coin: the field table; creation with its pickup radius; the spin and flight; collection.

#include "level_objects/Coin.h"

#include <glm/gtx/compatibility.hpp>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "front_end/MainMenu.h"
#include "player/PlayerMove.h"

namespace ct {

void Coin::Describe(ComponentTypeBuilder<Coin>& t) {
  t.Name("Coin");
  t.Requires<SphereCollider>();
  t.Field("gui", &Coin::gui);
  t.Field("collectSound", &Coin::collectSound);
  t.Field("rotation", &Coin::rotation);
  t.Field("rotationGain", &Coin::rotationGain);
  t.Field("startSpeed", &Coin::startSpeed);
  t.Field("speedGain", &Coin::speedGain);
  t.Field("collected", &Coin::collected);
  t.Field("player", &Coin::player);
  t.Field("triggerParent", &Coin::triggerParent);
}

// ---- Creation ---------------------------------------------------------------------------------

void Coin::OnCreate() {
  SceneObject& self = Object();
  if (self.tag != kCoinTag) {
    self.tag = std::string(kCoinTag);
    Log::Warning("'Coin' script attached to object not tagged 'Coin', tag added automatically", ContextPath());
  }
  if (Collider* own = self.GetComponent<Collider>()) own->isTrigger = true;
  triggerParent = self.GetComponentInChildren<TriggerParent>();
  // A relay already among the children is kept as it is; the rest of this method builds a
  // replacement.
  if (triggerParent) return;

  SceneObject& bounds = GetScene().CreateObject("Bounds");
  SphereCollider& sphere = bounds.AddComponent<SphereCollider>();
  sphere.radius = kPickupRadius;
  sphere.isTrigger = true;
  bounds.SetParent(&self, true);
  // The sphere is put at the coin's own position, so the pickup radius is centred on it.
  bounds.transform.SetPosition(GetTransform().Position());
  bounds.AddComponent<TriggerParent>();
  // Repeating the search now finds the relay just added, and OnFrame reads it through this handle.
  triggerParent = self.GetComponentInChildren<TriggerParent>();
  // Limits the relay to the player's tag, so that other objects entering the radius do not start
  // the flight.
  if (TriggerParent* relay = triggerParent.Get()) relay->tagsToCheck = {std::string(kPlayerTag)};
  Log::Warning("No pickup radius 'bounds' trigger attached to coin: " + self.name +
                   ", one has been added automatically",
               bounds.Path());
}

void Coin::OnStart() { player = GetScene().FindWithTag(kPlayerTag); }

// ---- Every frame ------------------------------------------------------------------------------

void Coin::OnFrame() {
  const float dt = GetEngine().GetTime().FrameTime();
  // Scaling by the frame time makes the rotation a rate per second, the same at any frame rate.
  GetTransform().Rotate(rotation * dt, Space::World);
  // Nothing here sets the flag back, so a coin that has begun to fly keeps following a player who
  // leaves the radius again.
  if (const TriggerParent* relay = triggerParent.Get(); relay && relay->collided) collected = true;
  if (!collected) return;
  startSpeed += speedGain;
  rotation += rotationGain;
  const SceneObject* target = player.Get();
  // With no player found at start, the coin goes on spinning where it is.
  if (!target) return;
  const float fraction = startSpeed * dt;
  const Vec3 to = target->transform.Position();
  // Moves by a share of the distance that remains: speed 12 with a frame of 0.02 s gives 0.24, so
  // 24% of the way. From 1 upwards the coin lands exactly on the player instead of overshooting,
  // and a negative share is raised to 0, which leaves it in place.
  GetTransform().SetPosition(fraction >= 1 ? to : glm::lerp(GetTransform().Position(), to, std::max(fraction, 0.0f)));
}

// ---- Collection -------------------------------------------------------------------------------

void Coin::OnTriggerEnter(Collider& other) {
  // Contact collects the coin directly, whether or not the flight had begun.
  if (other.Object().tag == kPlayerTag) CoinGet();
}

void Coin::CoinGet() {
  // A second player collider may enter before the object is removed; the flag makes the coin count
  // and sound once.
  if (taken_) return;
  taken_ = true;
  // Played at a point in the world rather than from the coin, which is destroyed below.
  if (!collectSound.Empty()) AudioSource::PlayClipAtPoint(GetEngine(), collectSound, GetTransform().Position());
  if (GUIManager* level = gui.Get()) {
    // On level 2 the count stops at 20; a further coin still sounds and disappears without adding
    // to it.
    if (level->coinsCollected < MainMenu::currentLvl * GUIManager::kGemsPerLevel) ++level->coinsCollected;
  }
  GetScene().Destroy(Object());
}

}  // namespace ct
