#pragma once
// Small physics scenes for tests: objects placed before their components are made, stepping
// one physics step per frame, a component that records the reports it receives, and one that
// runs a test's actions at chosen frames.

#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace ct::test {

/// The physics step, and a frame that holds exactly one of them.
inline constexpr float kStep = 0.02f;
inline constexpr float kGravity = 9.81f;

/// Runs `steps` frames of one physics step each.
inline void StepPhysics(Engine& engine, int steps) {
  for (int i = 0; i < steps; ++i) engine.Frame(kStep);
}

/// A new object at a world pose, so that components added next start there.
inline SceneObject& Place(Scene& s, std::string name, Vec3 position,
                          Quat rotation = IdentityRotation(), SceneObject* parent = nullptr) {
  SceneObject& o = s.CreateObject(std::move(name), parent);
  o.transform.SetPositionAndRotation(position, rotation);
  return o;
}

/// Static scenery: a box collider without a rigid body.
inline BoxCollider& StaticBox(Scene& s, std::string name, Vec3 position, Vec3 size) {
  BoxCollider& box = Place(s, std::move(name), position).AddComponent<BoxCollider>();
  box.size = size;
  return box;
}

/// A floor whose top face is at y = 0.
inline BoxCollider& Floor(Scene& s) { return StaticBox(s, "Floor", {0, -0.5f, 0}, {40, 1, 40}); }

/// A rigid body with a box collider.
inline RigidBody& BoxBody(Scene& s, std::string name, Vec3 position, Vec3 size = Vec3(1),
                          float mass = 1) {
  SceneObject& o = Place(s, std::move(name), position);
  RigidBody& body = o.AddComponent<RigidBody>();
  body.mass = mass;
  o.AddComponent<BoxCollider>().size = size;
  return body;
}

/// A rigid body with a sphere collider.
inline RigidBody& SphereBody(Scene& s, std::string name, Vec3 position, float radius = 0.5f) {
  SceneObject& o = Place(s, std::move(name), position);
  RigidBody& body = o.AddComponent<RigidBody>();
  o.AddComponent<SphereCollider>().radius = radius;
  return body;
}

/// Records every trigger and contact report its object receives, with the frame number.
class ReportRecorder : public Component {
 public:
  static void Describe(ComponentTypeBuilder<ReportRecorder>& t) { t.Name("ReportRecorder"); }

  struct Line {
    int64_t frame;
    std::string text;  // "TriggerEnter Other", "CollisionStay Other", ...
  };
  std::vector<Line> lines;
  /// What the first collision enter carried.
  std::optional<Vec3> firstRelativeVelocity;
  std::vector<ContactPoint> firstContacts;
  std::string firstOtherBody;

  void OnTriggerEnter(Collider& o) override { Add("TriggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Add("TriggerStay", o); }
  void OnTriggerExit(Collider& o) override { Add("TriggerExit", o); }
  void OnCollisionEnter(const Collision& c) override {
    if (!firstRelativeVelocity) {
      firstRelativeVelocity = c.relativeVelocity;
      firstContacts.assign(c.contacts.begin(), c.contacts.end());
      firstOtherBody = c.rigidBody ? c.rigidBody->Object().name : "none";
    }
    Add("CollisionEnter", *c.collider);
  }
  void OnCollisionStay(const Collision& c) override { Add("CollisionStay", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }

  /// The lines with runs of equal text in consecutive frames folded: "3-7 TriggerStay Box".
  std::vector<std::string> Folded() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size();) {
      std::size_t j = i;
      while (j + 1 < lines.size() && lines[j + 1].text == lines[i].text &&
             lines[j + 1].frame == lines[j].frame + 1) {
        ++j;
      }
      out.push_back(j == i ? fmt::format("{} {}", lines[i].frame, lines[i].text)
                           : fmt::format("{}-{} {}", lines[i].frame, lines[j].frame, lines[i].text));
      i = j + 1;
    }
    return out;
  }

 private:
  void Add(const char* kind, Collider& other) {
    lines.push_back({GetEngine().GetTime().FrameCount(), fmt::format("{} {}", kind, other.Object().name)});
  }
};

/// Runs a test's actions: in the physics step (before the simulation) or the frame update of
/// the frame with the given number.
class FrameScript : public Component {
 public:
  static void Describe(ComponentTypeBuilder<FrameScript>& t) { t.Name("FrameScript"); }

  std::map<int64_t, std::function<void()>> atStep;
  std::map<int64_t, std::function<void()>> atFrame;
  /// Runs in every physics step.
  std::function<void()> everyStep;

  void OnPhysicsStep() override {
    if (everyStep) everyStep();
    Run(atStep);
  }
  void OnFrame() override { Run(atFrame); }

 private:
  void Run(std::map<int64_t, std::function<void()>>& actions) {
    auto it = actions.find(GetEngine().GetTime().FrameCount());
    if (it != actions.end()) it->second();
  }
};

}  // namespace ct::test
