// Checkpoint: the field table; creation; the look-ups before the first frame; the touch.

#include "level_objects/Checkpoint.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "level_flow/StoredProgress.h"
#include "player/PlayerMove.h"

namespace ct {

namespace {

/// Colours whose channels differ by a squared sum below this are the same colour.
constexpr float kSameColorSquared = 1e-10f;

// Works on the squared distance over all four channels, so no root is needed. A difference of
// 0.001 in one channel gives 0.000001, far above the limit, and counts as another colour.
bool SameColor(const Color& a, const Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < kSameColorSquared;
}

}  // namespace

void Checkpoint::Describe(ComponentTypeBuilder<Checkpoint>& t) {
  t.Name("Checkpoint");
  t.Requires<CapsuleCollider>();
  t.Requires<AudioSource>();
  t.Field("activeColor", &Checkpoint::activeColor);
  t.Field("activeColorOpacity", &Checkpoint::activeColorOpacity);
  t.Field("gui", &Checkpoint::gui);
  t.Field("health", &Checkpoint::health);
  t.Field("defColor", &Checkpoint::defColor);
  t.Field("checkpoints", &Checkpoint::checkpoints);
}

void Checkpoint::OnCreate() {
  SceneObject& self = Object();
  // OnStart collects the checkpoints by this tag, so it has to be right by the end of creation.
  if (self.tag != kRespawnTag) {
    self.tag = std::string(kRespawnTag);
    Log::Warning("'Checkpoint' script attached to object without the 'Respawn' tag, tag has been assigned automatically",
                 ContextPath());
  }
  if (Collider* own = self.GetComponent<Collider>()) own->isTrigger = true;
  // The resting colour is read before any touch can change the material, and replaces a value from
  // scene data.
  if (const Renderer* r = self.GetComponent<Renderer>()) defColor = r->material.color;
  activeColor.a = activeColorOpacity;
}

void Checkpoint::OnStart() {
  // The list is also a scene data field, so it is emptied before being rebuilt from the tags.
  checkpoints.clear();
  for (SceneObject* post : GetScene().FindAllWithTag(kRespawnTag)) checkpoints.emplace_back(post);
  const SceneObject* who = GetScene().FindWithTag(kPlayerTag);
  health = who ? who->GetComponent<Health>() : nullptr;
  if (!health) Log::Error("For Checkpoint to work, the Player needs 'Health' script attached", ContextPath());
}

void Checkpoint::OnTriggerEnter(Collider& other) {
  Health* playerHealth = health.Get();
  // An entry that fails this test leaves touched_ unset, so something other than the player does
  // not use the checkpoint up.
  if (other.Object().tag != kPlayerTag || !playerHealth || touched_) return;
  touched_ = true;
  playerHealth->respawnPos = GetTransform().Position();
  Renderer* own = Object().GetComponent<Renderer>();
  // Without a renderer of its own it cannot show that it is lit: it lights the others' resting
  // colour and sounds every time.
  if (!own || !SameColor(own->material.color, activeColor)) {
    for (const Handle<SceneObject>& post : checkpoints) {
      SceneObject* o = post.Get();
      // A checkpoint touched earlier may be gone or marked for removal, so both the handle and its
      // destroyed state are tested before the renderer is used.
      if (Renderer* r = o && !o->IsDestroyed() ? o->GetComponent<Renderer>() : nullptr) r->material.color = defColor;
    }
    if (AudioSource* sound = Object().GetComponent<AudioSource>()) sound->Play();
    // Set after the loop, because this object carries the same tag and may have just been put back
    // to its resting colour there.
    if (own) own->material.color = activeColor;
  }
  const StoredProgress* stored = StoredProgress::Of(GetEngine());
  // During the tutorial only the flag is raised; the level's count stays as it is.
  if (stored && stored->IsFirstRun()) {
    GUIManager::isCheck = true;
  } else if (GUIManager* level = gui.Get()) {
    // A count of 2 still rises to 3, and at 3 it stops.
    if (level->chkPcleared <= GUIManager::kCheckpointsToClear - 1) ++level->chkPcleared;
  }
  GetScene().Destroy(Object());
}

}  // namespace ct
