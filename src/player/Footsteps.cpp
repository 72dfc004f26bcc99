/*
 * Adds up horizontal distance covered on the ground and plays the next clip in turn whenever a
 * full stride is reached. Standing still or leaving the ground resets the count to half a stride.
 */
#include "player/Footsteps.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "player/PlayerMove.h"

namespace ct {

void Footsteps::Describe(ComponentTypeBuilder<Footsteps>& t) {
  t.Name("Footsteps");
  t.Field("steps", &Footsteps::steps);
  // The range starts above zero because `OnFrame` divides by the stride, and `fmod` by zero gives
  // NaN.
  t.Field("strideLength", &Footsteps::strideLength, FieldRange{0.1f, 100});
  t.Field("minSpeed", &Footsteps::minSpeed, FieldRange{0, 100});
  t.Field("volume01", &Footsteps::volume01, FieldRange{0, 1});
}

void Footsteps::OnCreate() {
  player_ = Object().GetComponent<PlayerMove>();
  if (!player_) Log::Error("Footsteps: no PlayerMove on this object, so no footsteps", ContextPath());
  // The first step of a run falls half a stride after it starts.
  travelled_ = strideLength / 2;
}

void Footsteps::OnFrame() {
  PlayerMove* player = player_.Get();
  RigidBody* body = Object().GetComponent<RigidBody>();
  // The test for an empty list also protects the modulo that picks the clip.
  if (!player || !body || steps.empty()) return;
  Vec3 v = body->Velocity() - player->MovingObjSpeed();
  const float speed = glm::length(Vec3(v.x, 0, v.z));
  if (!player->Grounded() || speed < minSpeed) {
    travelled_ = strideLength / 2;
    return;
  }
  travelled_ += speed * GetEngine().GetTime().DeltaTime();
  if (travelled_ < strideLength) return;
  // The excess carries over, but whole strides are dropped: 5 m with a stride of 2.2 plays one
  // step and keeps 0.6.
  travelled_ = std::fmod(travelled_, strideLength);
  const SoundClip& clip = steps[std::size_t(played_) % steps.size()];
  AudioSource::PlayClipAtPoint(GetEngine(), clip, GetTransform().Position(), volume01);
  ++played_;
}

}  // namespace ct
