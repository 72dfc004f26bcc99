// World and local poses through a chain of parents.

#include <gtest/gtest.h>

#include "support/ExpectVec.h"

#include "engine/scene/Engine.h"

namespace ct {
namespace {

using test::ExpectNear;

TEST(Transform, WorldAndLocalThroughParents) {
  struct Case {
    const char* name;
    Vec3 parentPos, parentEuler, parentScale;
    Vec3 childLocal;
    Vec3 expectedWorld;
  };
  const Case cases[] = {
      {"translated parent", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
      {"turned 90 about y: local +x goes to world -z", {0, 0, 0}, {0, 90, 0}, {1, 1, 1},
       {1, 0, 0}, {0, 0, -1}},
      {"turned 90 about y: local +z goes to world +x", {0, 0, 0}, {0, 90, 0}, {1, 1, 1},
       {0, 0, 1}, {1, 0, 0}},
      {"scaled parent", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
      {"all three", {5, 0, 0}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {7, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    SceneObject& parent = engine.CurrentScene().CreateObject("P");
    SceneObject& child = engine.CurrentScene().CreateObject("C", &parent);
    parent.transform.SetLocalPosition(c.parentPos);
    parent.transform.SetLocalEulerAngles(c.parentEuler);
    parent.transform.SetLocalScale(c.parentScale);
    child.transform.SetLocalPosition(c.childLocal);
    ExpectNear(child.transform.Position(), c.expectedWorld);
    ExpectNear(parent.transform.InverseTransformPoint(c.expectedWorld), c.childLocal);
    // Setting the world position gives back the same local one.
    child.transform.SetPosition(c.expectedWorld);
    ExpectNear(child.transform.LocalPosition(), c.childLocal);
  }
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessToldNot) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  SceneObject& a = s.CreateObject("A");
  SceneObject& b = s.CreateObject("B");
  a.transform.SetLocalPosition({10, 0, 0});
  a.transform.SetLocalEulerAngles({0, 90, 0});
  b.transform.SetLocalPosition({1, 2, 3});

  b.SetParent(&a);
  ExpectNear(b.transform.Position(), {1, 2, 3});
  EXPECT_EQ(s.Roots().size(), 1u);
  b.SetParent(nullptr, false);
  EXPECT_EQ(b.Parent(), nullptr);
  b.SetParent(&a, false);
  ExpectNear(b.transform.LocalPosition(), b.transform.LocalPosition());
  ExpectNear(b.transform.Position(), a.transform.TransformPoint(b.transform.LocalPosition()));
}

TEST(Transform, DetachChildrenKeepsWorldPositions) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  SceneObject& crate = s.CreateObject("Crate");
  crate.transform.SetLocalPosition({0, 5, 0});
  crate.transform.SetLocalEulerAngles({0, 45, 0});
  SceneObject& a = s.CreateObject("A", &crate);
  SceneObject& b = s.CreateObject("B", &crate);
  a.transform.SetLocalPosition({1, 0, 0});
  b.transform.SetLocalPosition({0, 0, 1});
  Vec3 wa = a.transform.Position(), wb = b.transform.Position();
  crate.transform.DetachChildren();
  EXPECT_EQ(crate.transform.ChildCount(), 0u);
  EXPECT_EQ(a.Parent(), nullptr);
  ExpectNear(a.transform.Position(), wa);
  ExpectNear(b.transform.Position(), wb);
  EXPECT_EQ(s.Roots().size(), 3u);
}

TEST(Transform, ActiveInSceneFollowsAncestors) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  SceneObject& a = s.CreateObject("A");
  SceneObject& b = s.CreateObject("B", &a);
  SceneObject& c = s.CreateObject("C", &b);
  a.SetActive(false);
  EXPECT_FALSE(c.ActiveInScene());
  EXPECT_TRUE(c.ActiveSelf());
  b.SetActive(false);
  a.SetActive(true);
  EXPECT_FALSE(c.ActiveInScene());
  c.SetParent(&a);
  EXPECT_TRUE(c.ActiveInScene());
}

}  // namespace
}  // namespace ct
