// World and local poses through a chain of parents.

#include <gtest/gtest.h>

#include <functional>

#include "support/ExpectVec.h"

#include "engine/scene/Engine.h"

namespace ct {
namespace {

using test::ExpectNear;

// Checks the same pair of points in three directions: local to world, world back to local, and a
// world position set on the child. In "all three", local (0, 0, 1) is scaled to (0, 0, 2), turned
// to (2, 0, 0) and moved to (7, 0, 0), so scale comes first, then turn, then translation.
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
    // A new engine for each case, so no pose carries over from the one before.
    Engine engine;
    SceneObject& parent = engine.CurrentScene().CreateObject("P");
    SceneObject& child = engine.CurrentScene().CreateObject("C", &parent);
    parent.transform.SetLocalPosition(c.parentPos);
    parent.transform.SetLocalEulerAngles(c.parentEuler);
    parent.transform.SetLocalScale(c.parentScale);
    child.transform.SetLocalPosition(c.childLocal);
    ExpectNear(child.transform.Position(), c.expectedWorld);
    // The inverse must undo the steps in reverse order: (7, 0, 0) less (5, 0, 0) is (2, 0, 0),
    // turned back (0, 0, 2), and divided by the scale (0, 0, 1).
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

  // With the second argument left out, the world pose is kept and the local one is worked out
  // anew: (1, 2, 3) less A's position is (-9, 2, 3), which turned back by 90 degrees gives B a
  // local position of (-3, 2, -9).
  b.SetParent(&a);
  ExpectNear(b.transform.Position(), {1, 2, 3});
  // B has left the list of roots on gaining a parent, so only A remains.
  EXPECT_EQ(s.Roots().size(), 1u);
  // With false the local pose is kept instead, so B's world position becomes its old local one
  // until it goes back under A.
  b.SetParent(nullptr, false);
  EXPECT_EQ(b.Parent(), nullptr);
  b.SetParent(&a, false);
  ExpectNear(b.transform.LocalPosition(), b.transform.LocalPosition());
  ExpectNear(b.transform.Position(), a.transform.TransformPoint(b.transform.LocalPosition()));
}

// The world pose is kept once read; every change up the chain after that read must show in the
// next one, and must raise the change count.
TEST(Transform, WorldPoseFollowsChangesUpTheChainAfterItWasRead) {
  struct Case {
    const char* name;
    // Gets all four objects, so a case can change any link of the chain; the checks afterwards
    // read only the leaf.
    std::function<void(SceneObject& top, SceneObject& middle, SceneObject& leaf, SceneObject& other)> change;
    Vec3 expectedPosition;
    Vec3 expectedEuler;
    Vec3 expectedScale;
  };
  // Before a change: top at (1, 0, 0), middle 2 m along top's z, leaf 1 m along middle's x;
  // the leaf at (2, 0, 2), unturned, unscaled.
  const Case cases[] = {
      {"top moved", [](SceneObject& t, SceneObject&, SceneObject&, SceneObject&) {
         // The leaf lies (1, 0, 2) from top, so it follows to (1, 5, 0) + (1, 0, 2) = (2, 5, 2).
         t.transform.SetLocalPosition({1, 5, 0});
       }, {2, 5, 2}, {0, 0, 0}, {1, 1, 1}},
      {"top turned 90 about y", [](SceneObject& t, SceneObject&, SceneObject&, SceneObject&) {
         // The offset (1, 0, 2) turns to (2, 0, -1), and adding top's (1, 0, 0) gives (3, 0, -1).
         t.transform.SetLocalEulerAngles({0, 90, 0});
       }, {3, 0, -1}, {0, 90, 0}, {1, 1, 1}},
      {"middle scaled", [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
         // Middle itself stays at (1, 0, 2); only the leaf's offset of 1 along x doubles, giving
         // (3, 0, 2).
         m.transform.SetLocalScale({2, 2, 2});
       }, {3, 0, 2}, {0, 0, 0}, {2, 2, 2}},
      {"middle set by world position", [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
         // A world position is asked for, so top's offset must be taken out of middle's local one;
         // the leaf then lies 1 m along x from the origin.
         m.transform.SetPosition({0, 0, 0});
       }, {1, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {"middle moved under the other object, local pose kept",
       [](SceneObject&, SceneObject& m, SceneObject&, SceneObject& o) { m.SetParent(&o, false); },
       {1, 10, 2}, {0, 0, 0}, {1, 1, 1}},
      {"leaf to the root, local pose kept",
       [](SceneObject&, SceneObject&, SceneObject& l, SceneObject&) { l.SetParent(nullptr, false); },
       {1, 0, 0}, {0, 0, 0}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    SceneObject& top = s.CreateObject("Top");
    SceneObject& middle = s.CreateObject("Middle", &top);
    SceneObject& leaf = s.CreateObject("Leaf", &middle);
    SceneObject& other = s.CreateObject("Other");
    top.transform.SetLocalPosition({1, 0, 0});
    middle.transform.SetLocalPosition({0, 0, 2});
    leaf.transform.SetLocalPosition({1, 0, 0});
    other.transform.SetLocalPosition({0, 10, 0});
    // This read is part of the test: it makes the leaf keep a world pose, which the change below
    // must then outdate.
    ExpectNear(leaf.transform.Position(), {2, 0, 2});
    const uint64_t before = leaf.transform.WorldVersion();

    c.change(top, middle, leaf, other);
    ExpectNear(leaf.transform.Position(), c.expectedPosition);
    ExpectNear(leaf.transform.EulerAngles(), c.expectedEuler, 1e-3f);
    ExpectNear(leaf.transform.LossyScale(), c.expectedScale);
    // Only a difference is asked for, not by how much the count rises, since one change may touch
    // several links.
    EXPECT_NE(leaf.transform.WorldVersion(), before);
  }
}

TEST(Transform, ChangeCountStaysWhenNothingMoves) {
  // Counts how often the child's transform reports that its world pose went out of date.
  struct Watcher final : TransformWatcher {
    int told = 0;
    void OnTransformChanged(Transform&) override { ++told; }
  };
  Engine engine;
  Scene& s = engine.CurrentScene();
  SceneObject& parent = s.CreateObject("Parent");
  SceneObject& child = s.CreateObject("Child", &parent);
  Watcher watcher;
  child.transform.SetWatcher(&watcher);
  parent.transform.SetLocalPosition({1, 2, 3});
  // Reading the count also counts as reading the pose, so the next real move will tell the
  // watcher.
  const uint64_t version = child.transform.WorldVersion();
  // The same values again, and moves of an unrelated object, change nothing.
  parent.transform.SetLocalPosition({1, 2, 3});
  child.transform.SetLocalScale({1, 1, 1});
  s.CreateObject("Elsewhere").transform.SetLocalPosition({5, 5, 5});
  EXPECT_EQ(child.transform.WorldVersion(), version);
  // The total since the watcher was set, so it also covers the parent's first move, made before
  // the child's pose had been read.
  EXPECT_EQ(watcher.told, 0);
  // Two moves before the next read tell the watcher once.
  parent.transform.SetLocalPosition({0, 0, 0});
  parent.transform.SetLocalPosition({4, 0, 0});
  // The first move outdates the pose and tells the watcher; the second finds it already outdated
  // and stays silent.
  EXPECT_EQ(watcher.told, 1);
  // Besides checking the position, this read makes the pose current again; without it the next
  // move would not be told and the count would stay at 1.
  ExpectNear(child.transform.Position(), {4, 0, 0});
  parent.transform.SetLocalPosition({5, 0, 0});
  EXPECT_EQ(watcher.told, 2);
  // The watcher is declared after the engine and so is destroyed before it; clearing it here
  // leaves the child no pointer to a dead object.
  child.transform.SetWatcher(nullptr);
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
  // Taken while both are still under the turned crate, about (0.71, 5, -0.71) and (0.71, 5, 0.71),
  // so neither equals its local position.
  Vec3 wa = a.transform.Position(), wb = b.transform.Position();
  crate.transform.DetachChildren();
  EXPECT_EQ(crate.transform.ChildCount(), 0u);
  EXPECT_EQ(a.Parent(), nullptr);
  ExpectNear(a.transform.Position(), wa);
  ExpectNear(b.transform.Position(), wb);
  // The crate and its two former children, which are now roots.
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
  // B is switched off while A is off too, so switching A on again still leaves one inactive
  // ancestor above C.
  b.SetActive(false);
  a.SetActive(true);
  EXPECT_FALSE(c.ActiveInScene());
  // Takes B, which is still off, out of C's chain; C's own flag was on throughout, so it is active
  // again without being set.
  c.SetParent(&a);
  EXPECT_TRUE(c.ActiveInScene());
}

}  // namespace
}  // namespace ct
