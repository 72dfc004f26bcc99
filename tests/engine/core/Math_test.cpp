// The axis conventions: Euler order, turn direction, look rotations; moving a point towards
// another.

#include <gtest/gtest.h>

#include <cstring>

#include "support/ExpectVec.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace ct {
namespace {

using test::ExpectNear;

TEST(Math, EulerAnglesTurnAsTheGameExpects) {
  struct Case {
    const char* name;
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
  };
  const Case cases[] = {
      {"positive y takes forward towards right", {0, 90, 0}, kWorldForward, kWorldRight},
      {"positive x takes forward down", {90, 0, 0}, kWorldForward, {0, -1, 0}},
      {"positive z takes right up", {0, 0, 90}, kWorldRight, kWorldUp},
      {"z is applied before x, x before y", {90, 90, 0}, kWorldUp, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(EulerToRotation(c.euler) * c.input, c.expected);
  }
}

TEST(Math, EulerRoundTrip) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {89, 45, 0}, {0, 0, 0}};
  for (Vec3 e : cases) {
    Quat q = EulerToRotation(e);
    Quat back = EulerToRotation(RotationToEuler(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
  }
}

TEST(Math, EulerRotationIsTheProductOfItsThreeTurnsToTheBit) {
  // Turns of 0 about an axis are common (spinning props turn about y only) and may be taken as
  // the unit rotation, but only where that changes no bit: -0 turns otherwise than +0.
  struct Case {
    const char* name;
    Vec3 euler;
  };
  const Case cases[] = {
      {"about y only", {0, 37, 0}},
      {"no turn", {0, 0, 0}},
      {"negative zeros", {-0.0f, -0.0f, -0.0f}},
      {"a negative zero beside a turn", {-0.0f, 37, 0}},
      {"about x and z", {12, 0, -0.0f}},
      {"about every axis", {12, 34, 56}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat expected = glm::angleAxis(glm::radians(c.euler.y), kWorldUp) *
                          glm::angleAxis(glm::radians(c.euler.x), kWorldRight) *
                          glm::angleAxis(glm::radians(c.euler.z), kWorldForward);
    const Quat q = EulerToRotation(c.euler);
    EXPECT_EQ(std::memcmp(&q, &expected, sizeof(Quat)), 0)
        << q.w << " " << q.x << " " << q.y << " " << q.z;
  }
}

TEST(Math, LookRotation) {
  ExpectNear(LookRotation({1, 0, 0}) * kWorldForward, {1, 0, 0});
  ExpectNear(LookRotation({1, 0, 0}) * kWorldUp, kWorldUp);
  // No heading: the identity, never a NaN.
  Quat none = LookRotation({0, 0, 0});
  EXPECT_EQ(none, IdentityRotation());
  // Straight up: still a valid rotation pointing up.
  ExpectNear(LookRotation({0, 1, 0}) * kWorldForward, {0, 1, 0});
}

TEST(Math, MoveTowardsStepsAtMostTheDistanceAndLandsOnTheTarget) {
  struct Case {
    const char* name;
    Vec2 from, to;
    float step;
    Vec2 expected;
  };
  const Case cases[] = {
      {"a step along the line", {0, 0}, {3, 4}, 1, {0.6f, 0.8f}},
      {"closer than a step: on the target", {0, 0}, {0.3f, 0.4f}, 1, {0.3f, 0.4f}},
      {"exactly a step away: on the target", {1, 1}, {1, 3}, 2, {1, 3}},
      {"already there", {2, 2}, {2, 2}, 1, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec2 got = MoveTowards(c.from, c.to, c.step);
    EXPECT_NEAR(got.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-6f);
  }
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    int x = a.Range(0, 7);
    EXPECT_EQ(x, b.Range(0, 7));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 7);
    differs |= x != c.Range(0, 7);
    Vec3 p = a.InsideUnitSphere();
    b.InsideUnitSphere();
    EXPECT_LT(glm::length(p), 1.0f);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its start";
  // The sequence is our own, not the standard library's: replays match on every platform.
  Random fixed(1);
  EXPECT_EQ(fixed.Range(0, 1000), 466);
  EXPECT_EQ(fixed.Range(0, 1000), 9);
  EXPECT_EQ(fixed.Range(0, 1000), 793);
}

}  // namespace
}  // namespace ct
