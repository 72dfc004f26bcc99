#pragma once
// A small enemy built in code for the enemy tests: a 1 m ball on a body with EnemyAI, a sight
// and an attack volume on child objects with relays (on the layer that ray casts skip, as the
// shipped enemies have them), and a model child with an animator at child 2; and a "bait", a
// body that the relays count, moved by the test.

#include <functional>
#include <string>
#include <vector>

#include "combat/CombatFixture.h"
#include "combat/EnemyAI.h"
#include "engine/animation/Animator.h"
#include "level_objects/TriggerParent.h"

namespace ct::test {

/// What an enemy test reads back.
struct TestEnemy {
  SceneObject* object = nullptr;
  EnemyAI* ai = nullptr;
  /// Null when the enemy was built without that part.
  TriggerParent* sight = nullptr;
  TriggerParent* attack = nullptr;
  Animator* animator = nullptr;
  RigidBody& Body() const { return *object->GetComponent<RigidBody>(); }
};

/// How to build one.
struct TestEnemySetup {
  float sightRadius = 6;
  float attackRadius = 1;
  bool withModel = true;
  std::vector<std::string> tags{"Player"};
  std::function<void(SceneObject&, EnemyAI&)> configure;
};

/// An enemy whose feet stand at `feet`; `setup.configure` runs before its creation.
inline TestEnemy MakeEnemy(CombatWorld& w, Vec3 feet, const TestEnemySetup& setup = {}) {
  TestEnemy e;
  e.object = &w.Make("Enemy", feet + Vec3(0, 0.5f, 0), [&](SceneObject& o) {
    o.tag = "Enemy";
    SphereCollider& ball = o.AddComponent<SphereCollider>();
    ball.radius = 0.5f;
    ball.material = PhysicsMaterial{.name = "Frictionless",
                                    .dynamicFriction = 0,
                                    .staticFriction = 0,
                                    .frictionCombine = PhysicsMaterialCombine::Multiply,
                                    .bounceCombine = PhysicsMaterialCombine::Multiply};
    e.ai = &o.AddComponent<EnemyAI>();
    auto volume = [&](const char* name, float radius) {
      SceneObject& v = w.Scene().CreateObject(name, &o);
      v.layer = kIgnoreQueriesLayer;
      SphereCollider& s = v.AddComponent<SphereCollider>();
      s.radius = radius;
      s.isTrigger = true;
      TriggerParent& relay = v.AddComponent<TriggerParent>();
      relay.tagsToCheck = setup.tags;
      return &relay;
    };
    e.sight = volume("Sight", setup.sightRadius);
    e.attack = volume("Attack", setup.attackRadius);
    e.ai->sightBounds = &e.sight->Object();
    e.ai->attackBounds = &e.attack->Object();
    if (setup.withModel) e.animator = &w.Scene().CreateObject("Model", &o).AddComponent<Animator>();
    if (setup.configure) setup.configure(o, *e.ai);
  });
  return e;
}

/// A kinematic body with a small trigger ball tagged `tag`, which relays count and enemies
/// chase, but which nothing pushes around.
inline SceneObject& MakeBait(CombatWorld& w, Vec3 position, std::string tag = "Player") {
  SceneObject& o = Place(w.Scene(), "Bait", position);
  o.tag = std::move(tag);
  o.AddComponent<RigidBody>().isKinematic = true;
  SphereCollider& s = o.AddComponent<SphereCollider>();
  s.radius = 0.2f;
  s.isTrigger = true;
  return o;
}

/// Horizontal distance between two world points.
inline float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace ct::test
