// Contact and trigger reports: enter, stay and exit for each kind of pair, switching off,
// disabling and destroying mid-contact, listeners added mid-contact, delivery to a body on an
// ancestor, and what a contact report carries.

#include <gtest/gtest.h>

#include <cmath>

#include "support/EngineFixture.h"
#include "support/PhysicsFixture.h"

namespace ct::test {
namespace {

/// A trigger volume: a unit box at `position`, flagged as trigger, with a recorder.
ReportRecorder& Gate(Scene& s, Vec3 position) {
  // The object has a collider but no RigidBody, so the gate stays put unless a test moves its
  // transform. The name given here is the one the other side's recorder writes, as in "11
  // TriggerEnter Gate".
  SceneObject& o = Place(s, "Gate", position);
  o.AddComponent<BoxCollider>().isTrigger = true;
  return o.AddComponent<ReportRecorder>();
}

// One row of the table. The build function places the objects and fills in the script before the
// first step runs; the expected lists then use frame numbers counted from 1.
struct SequenceCase {
  const char* name;
  int frames;
  /// Builds the scene; returns the two recorders to compare (either may be null).
  std::function<std::pair<ReportRecorder*, ReportRecorder*>(Scene&, FrameScript&)> build;
  // An empty list has force when its recorder is non-null: it demands that nothing was reported.
  // With a null recorder the list is not looked at.
  std::vector<std::string> expectedFirst;
  std::vector<std::string> expectedSecond;
  /// Extra checks at the end.
  std::function<void(Scene&)> check;
};

// Each row is compared through Folded(), which joins reports repeated over consecutive frames into
// a range such as "11-30 TriggerStay Mover". The rows also fix the pattern within a step: enter
// and the first stay share a step, while the step of the exit has no stay.
TEST(PhysicsReports, EnterStayExitSequences) {
  const std::vector<SequenceCase> cases = {
      {"trigger against a kinematic mover passing through it",
       40,
       [](Scene& s, FrameScript& script) {
         ReportRecorder& gate = Gate(s, {0, 0, 0});
         // The odd 0.02 keeps the mover off the exact boundary at |x| = 1. After 10 steps it is at
         // -1.02 and after 11 at -0.92, so rounding errors in the repeated 0.1 cannot shift the
         // step of the enter.
         RigidBody& mover = BoxBody(s, "Mover", {-2.02f, 0, 0});
         mover.isKinematic = true;
         // Capturing by reference is sound although the script outlives this builder: mover is
         // itself a reference, so the lambda refers to the component in the scene and not to a
         // local.
         script.everyStep = [&mover] {
           mover.MovePosition(mover.GetTransform().Position() + Vec3(0.1f, 0, 0));
         };
         return std::pair{&gate, &mover.Object().AddComponent<ReportRecorder>()};
       },
       // Overlapping while |x| < 1: from x = -0.92 (step 11) to 0.98 (step 30).
       {"11 TriggerEnter Mover", "11-30 TriggerStay Mover", "31 TriggerExit Mover"},
       {"11 TriggerEnter Gate", "11-30 TriggerStay Gate", "31 TriggerExit Gate"}},
      {"sphere triggers on movers passing two edges of a box, rounded by its 4 cm margin",
       40,
       [](Scene& s, FrameScript& script) {
         StaticBox(s, "Wall", {0, 0, 0}, Vec3(1));
         // Each passes along x, off one edge diagonally: 0.49 m from the box's sharp edge
         // (5.5 cm beyond a 0.5 m sphere's reach of the rounded one), and 0.45 m.
         auto mover = [&](const char* name, float offAxis) -> RigidBody& {
           SceneObject& o = Place(s, name, {-2.02f, offAxis, offAxis});
           RigidBody& body = o.AddComponent<RigidBody>();
           body.isKinematic = true;
           SphereCollider& sight = o.AddComponent<SphereCollider>();
           sight.radius = 0.5f;
           sight.isTrigger = true;
           o.AddComponent<ReportRecorder>();
           return body;
         };
         // An offset of d * sqrt(0.5) in both y and z puts the centre d away from the edge.
         // Measured from the box's core edge at 0.46, Wide passes at 0.49 + 0.0566 = 0.5466,
         // outside the reach of 0.5 + 0.04 = 0.54, and Close at 0.45 + 0.0566 = 0.5066, inside it.
         const float diagonal = std::sqrt(0.5f);
         RigidBody& wide = mover("Wide", 0.5f + 0.49f * diagonal);
         // The negative offsets send Close past the opposite edge, so the two spheres stay more
         // than 2 m apart and cannot appear in each other's reports.
         RigidBody& close = mover("Close", -0.5f - 0.45f * diagonal);
         script.everyStep = [&wide, &close] {
           for (RigidBody* m : {&wide, &close}) {
             m->MovePosition(m->GetTransform().Position() + Vec3(0.1f, 0, 0));
           }
         };
         // Wide comes first, so it is matched with the empty list: a single report from it fails
         // the case.
         return std::pair{wide.Object().GetComponent<ReportRecorder>(),
                          close.Object().GetComponent<ReportRecorder>()};
       },
       {},
       // Within reach while |x| <= 0.46 + sqrt(0.54^2 - 0.5066^2) = 0.647: x = -0.62 (step 14)
       // to 0.58 (step 26).
       {"14 TriggerEnter Wall", "14-26 TriggerStay Wall", "27 TriggerExit Wall"}},
      {"trigger against static scenery reports nothing",
       20,
       [](Scene& s, FrameScript&) {
         // Gate and wall overlap by half a box from the start, so the silence on both sides comes
         // from the kind of pair and not from a gap between them.
         ReportRecorder& gate = Gate(s, {0, 0, 0});
         StaticBox(s, "Wall", {0.5f, 0, 0}, Vec3(1)).Object().AddComponent<ReportRecorder>();
         return std::pair{&gate, s.FindObject("Wall")->GetComponent<ReportRecorder>()};
       },
       {},
       {}},
      {"kinematic body through static scenery reports nothing",
       20,
       [](Scene& s, FrameScript& script) {
         ReportRecorder& wall = StaticBox(s, "Wall", {0, 0, 0}, Vec3(1))
                                    .Object()
                                    .AddComponent<ReportRecorder>();
         // Starting at x = -1 and moving 0.1 a step, the mover reaches x = 1 at step 20, so it
         // goes through the whole wall during the run.
         RigidBody& mover = BoxBody(s, "Mover", {-1, 0, 0});
         mover.isKinematic = true;
         script.everyStep = [&mover] {
           mover.MovePosition(mover.GetTransform().Position() + Vec3(0.1f, 0, 0));
         };
         return std::pair{&wall, &mover.Object().AddComponent<ReportRecorder>()};
       },
       {},
       {}},
      {"box resting on the floor, then launched off it",
       20,
       [](Scene& s, FrameScript& script) {
         ReportRecorder& floor = Floor(s).Object().AddComponent<ReportRecorder>();
         RigidBody& box = BoxBody(s, "Box", {0, 0.5f, 0});
         // The step that sets the velocity still counts as a stay and the exit follows in step 11.
         // A collider disabled in a step, further down, gives its exit in that same step.
         script.atStep[10] = [&box] { box.SetVelocity({0, 5, 0}); };
         return std::pair{&floor, &box.Object().AddComponent<ReportRecorder>()};
       },
       {"1 CollisionEnter Box", "1-10 CollisionStay Box", "11 CollisionExit Box"},
       {"1 CollisionEnter Floor", "1-10 CollisionStay Floor", "11 CollisionExit Floor"}},
      {"body at rest on the floor in a trigger keeps staying after it falls asleep",
       150,
       [](Scene& s, FrameScript&) {
         ReportRecorder& floor = Floor(s).Object().AddComponent<ReportRecorder>();
         // The gate spans y from 0 to 1 and so also meets the floor's top, yet the lists name Box
         // alone: the static pair adds no lines to either recorder.
         ReportRecorder& gate = Gate(s, {0, 0.5f, 0});
         BoxBody(s, "Box", {0, 0.25f, 0}, Vec3(0.5f));
         return std::pair{&gate, &floor};
       },
       {"1 TriggerEnter Box", "1-150 TriggerStay Box"},
       {"1 CollisionEnter Box", "1-150 CollisionStay Box"},
       [](Scene& s) {
         // Without this check the long stay ranges could come from a body that never fell asleep,
         // and the case would prove nothing about sleeping ones.
         EXPECT_TRUE(s.FindObject("Box")->GetComponent<RigidBody>()->IsSleeping());
       }},
      {"trigger moved away from a body asleep in it, which sleeps on",
       160,
       [](Scene& s, FrameScript& script) {
         Floor(s);
         ReportRecorder& gate = Gate(s, {0, 0.5f, 0});
         BoxBody(s, "Box", {0, 0.25f, 0}, Vec3(0.5f));
         // The gate is moved through its transform, having no body. The overlap has to be found
         // gone in this same step although the box itself does not move, hence stays up to 149 and
         // the exit at 150.
         script.atStep[150] = [&gate] { gate.GetTransform().SetPosition({5, 0.5f, 0}); };
         return std::pair{&gate, nullptr};
       },
       {"1 TriggerEnter Box", "1-149 TriggerStay Box", "150 TriggerExit Box"},
       {},
       [](Scene& s) {
         // Ten frames after the gate has left, the box must still be asleep: delivering the exit
         // may not wake it.
         EXPECT_TRUE(s.FindObject("Box")->GetComponent<RigidBody>()->IsSleeping());
       }},
      {"collider disabled mid-contact, then enabled again",
       12,
       [](Scene& s, FrameScript& script) {
         ReportRecorder& gate = Gate(s, {0, 0, 0});
         RigidBody& box = BoxBody(s, "Box", {0, 0, 0}, Vec3(0.5f));
         // There is no floor here, so gravity is turned off to hold the box at the gate's centre.
         // That leaves the scripted changes as the sole cause of an exit or a new enter.
         box.useGravity = false;
         BoxCollider* collider = box.Object().GetComponent<BoxCollider>();
         // The pointer is captured by value because it is a local of the builder; a reference to
         // it would dangle by the time step 5 runs. Enabling the collider again at step 8 must
         // start a new contact with its own enter, not resume the old stay.
         script.atStep[5] = [collider] { collider->enabled = false; };
         script.atStep[8] = [collider] { collider->enabled = true; };
         return std::pair{&gate, &box.Object().AddComponent<ReportRecorder>()};
       },
       {"1 TriggerEnter Box", "1-4 TriggerStay Box", "5 TriggerExit Box", "8 TriggerEnter Box",
        "8-12 TriggerStay Box"},
       // Its object is still active: it hears of the exit too.
       {"1 TriggerEnter Gate", "1-4 TriggerStay Gate", "5 TriggerExit Gate", "8 TriggerEnter Gate",
        "8-12 TriggerStay Gate"}},
      {"object switched off mid-contact",
       10,
       [](Scene& s, FrameScript& script) {
         ReportRecorder& gate = Gate(s, {0, 0, 0});
         RigidBody& box = BoxBody(s, "Box", {0, 0, 0}, Vec3(0.5f));
         box.useGravity = false;
         // Here the box's own recorder is switched off along with the collider, so its list ends
         // with the stay of step 4 while the gate still hears the exit. The object goes on
         // existing, which is why its recorder can be read after the run.
         script.atStep[5] = [&box] { box.Object().SetActive(false); };
         return std::pair{&gate, &box.Object().AddComponent<ReportRecorder>()};
       },
       {"1 TriggerEnter Box", "1-4 TriggerStay Box", "5 TriggerExit Box"},
       {"1 TriggerEnter Gate", "1-4 TriggerStay Gate"}},
      {"object destroyed in a physics step mid-contact",
       10,
       [](Scene& s, FrameScript& script) {
         ReportRecorder& gate = Gate(s, {0, 0, 0});
         RigidBody& box = BoxBody(s, "Box", {0, 0, 0}, Vec3(0.5f));
         box.useGravity = false;
         script.atStep[5] = [&s, &box] { s.Destroy(box.Object()); };
         // No recorder of the box is returned: it would be destroyed with the object, and the
         // comparison after the run would read through a dangling pointer.
         return std::pair{&gate, nullptr};
       },
       {"1 TriggerEnter Box", "1-4 TriggerStay Box", "5 TriggerExit Box"},
       {}},
      {"collider destroyed in a frame update, after the frame's last step",
       10,
       [](Scene& s, FrameScript& script) {
         ReportRecorder& gate = Gate(s, {0, 0, 0});
         RigidBody& box = BoxBody(s, "Box", {0, 0, 0}, Vec3(0.5f));
         box.useGravity = false;
         BoxCollider* collider = box.Object().GetComponent<BoxCollider>();
         // In contrast to the atStep cases, the step of frame 5 has already reported its stay when
         // this runs. Frame 5 therefore holds both the last stay and the exit, where a change made
         // in step 5 ends the stays at 4.
         script.atFrame[5] = [&s, collider] { s.Destroy(*collider); };
         return std::pair{&gate, nullptr};
       },
       {"1 TriggerEnter Box", "1-5 TriggerStay Box", "5 TriggerExit Box"},
       {}},
      {"object destroyed after a delay, in the frame it falls due",
       12,
       [](Scene& s, FrameScript& script) {
         ReportRecorder& gate = Gate(s, {0, 0, 0});
         RigidBody& box = BoxBody(s, "Box", {0, 0, 0}, Vec3(0.5f));
         box.useGravity = false;
         // Asked at game time 0.1 for 0.05 s later: due at the end of frame 8 (0.16 s).
         script.atFrame[5] = [&s, &box] { s.Destroy(box.Object(), 0.05f); };
         // At the end of frame 7 game time is 0.14, short of the 0.15 at which the object is due,
         // so frame 8 is the first that can remove it. Its step still reports a stay before the
         // exit.
         return std::pair{&gate, nullptr};
       },
       {"1 TriggerEnter Box", "1-8 TriggerStay Box", "8 TriggerExit Box"},
       {}},
      {"collider destroyed alone after a delay, in the frame it falls due",
       12,
       [](Scene& s, FrameScript& script) {
         ReportRecorder& gate = Gate(s, {0, 0, 0});
         RigidBody& box = BoxBody(s, "Box", {0, 0, 0}, Vec3(0.5f));
         box.useGravity = false;
         BoxCollider* collider = box.Object().GetComponent<BoxCollider>();
         script.atFrame[5] = [&s, collider] { s.Destroy(*collider, 0.05f); };
         // Only the collider goes, so the box's object and recorder outlive it and can be
         // compared. This differs from a disabled collider, whose side does receive the exit.
         return std::pair{&gate, &box.Object().AddComponent<ReportRecorder>()};
       },
       {"1 TriggerEnter Box", "1-8 TriggerStay Box", "8 TriggerExit Box"},
       // The side that is going hears nothing of its going.
       {"1 TriggerEnter Gate", "1-8 TriggerStay Gate"}},
      {"listeners added mid-contact, to a trigger and to the body over a child collider",
       10,
       [](Scene& s, FrameScript& script) {
         // The Gate helper is not used because it would attach a recorder at once. This contact
         // has to begin in step 1 with nobody listening.
         SceneObject& gate = Place(s, "Gate", {0, 0, 0});
         gate.AddComponent<BoxCollider>().isTrigger = true;
         SceneObject& player = Place(s, "Player", {0, 0, 0});
         player.AddComponent<RigidBody>().useGravity = false;
         // The collider sits on a child without a body of its own and so belongs to Player's body.
         // The gate's report names the collider's object, Feet, while the report about the gate is
         // delivered to Player as well.
         Place(s, "Feet", {0, 0, 0}, IdentityRotation(), &player)
             .AddComponent<SphereCollider>()
             .radius = 0.25f;
         script.atStep[5] = [&gate, &player] {
           gate.AddComponent<ReportRecorder>();
           player.AddComponent<ReportRecorder>();
         };
         // Neither recorder exists yet when the builder returns, so the comparison is skipped and
         // the check below looks them up by name after the run.
         return std::pair<ReportRecorder*, ReportRecorder*>{nullptr, nullptr};
       },
       {},
       {},
       [](Scene& s) {
         // A listener added in step 5 receives that step's stay but no late enter for a contact
         // that began earlier.
         EXPECT_EQ(s.FindObject("Gate")->GetComponent<ReportRecorder>()->Folded(),
                   std::vector<std::string>{"5-10 TriggerStay Feet"});
         EXPECT_EQ(s.FindObject("Player")->GetComponent<ReportRecorder>()->Folded(),
                   std::vector<std::string>{"5-10 TriggerStay Gate"});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine per row restarts the frame count at 1 and keeps contacts of one case out of
    // the next.
    Engine engine;
    Scene& s = engine.CurrentScene();
    FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
    auto [first, second] = c.build(s, script);
    StepPhysics(engine, c.frames);
    if (first) {
      EXPECT_EQ(first->Folded(), c.expectedFirst);
    }
    if (second) {
      EXPECT_EQ(second->Folded(), c.expectedSecond);
    }
    // Rows that leave the check out hold an empty std::function, and calling one throws, so it is
    // tested first.
    if (c.check) c.check(s);
  }
}

TEST(PhysicsReports, ChildColliderReportsToItsBodyObjectToo) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  Floor(s);
  SceneObject& player = Place(s, "Player", {0, 3, 0});
  player.AddComponent<RigidBody>();
  ReportRecorder& atBody = player.AddComponent<ReportRecorder>();
  // The position is in world space even with a parent: Feet hangs 0.5 m below Player. With a
  // radius of 0.5 the sphere rests with its centre at 0.5, which puts Player at y = 1 at the end.
  SceneObject& feet = Place(s, "Feet", {0, 2.5f, 0}, IdentityRotation(), &player);
  feet.AddComponent<SphereCollider>().radius = 0.5f;
  ReportRecorder& atFeet = feet.AddComponent<ReportRecorder>();
  ReportRecorder& floor = s.FindObject("Floor")->AddComponent<ReportRecorder>();
  StepPhysics(engine, 60);
  // This has to be an ASSERT, since calling front() on an empty vector is undefined behaviour; an
  // EXPECT would carry on into it.
  ASSERT_FALSE(atFeet.lines.empty());
  EXPECT_EQ(atFeet.lines.front().text, "CollisionEnter Floor");
  // The object with the body gets the same reports in the same frames as the child with the
  // collider, without having a collider itself.
  EXPECT_EQ(atBody.Folded(), atFeet.Folded());
  EXPECT_EQ(floor.lines.front().text, "CollisionEnter Feet");
  // The report identifies two objects: its text names the one holding the collider, Feet, and the
  // other body is the one holding the RigidBody, Player.
  EXPECT_EQ(floor.firstOtherBody, "Player");
  // The child collider carried the body down with it: it rests on its sphere.
  EXPECT_NEAR(player.transform.Position().y, 1, 0.02f);
}

TEST(PhysicsReports, FallingSphereCarriesItsSpeedAtFirstContact) {
  // Dropped with its lowest point 5 m above the floor: it meets it at about sqrt(2 g h).
  Engine engine;
  Scene& s = engine.CurrentScene();
  ReportRecorder& floor = Floor(s).Object().AddComponent<ReportRecorder>();
  RigidBody& ball = SphereBody(s, "Ball", {0, 5.5f, 0});
  ReportRecorder& atBall = ball.Object().AddComponent<ReportRecorder>();
  StepPhysics(engine, 80);
  // Speed grows in jumps of kGravity * kStep, so the stepped fall meets the floor within about
  // half a jump of this ideal value. The tolerance of one and a half jumps covers that.
  const float impact = std::sqrt(2 * kGravity * 5);
  ASSERT_TRUE(atBall.firstRelativeVelocity.has_value());
  // Seen from the ball the floor comes up at it; seen from the floor the ball comes down.
  EXPECT_NEAR(atBall.firstRelativeVelocity->y, impact, kGravity * kStep * 1.5f);
  // Relative velocity is the other side's velocity minus the receiver's own, so both sides see the
  // same size with opposite signs.
  EXPECT_NEAR(floor.firstRelativeVelocity->y, -impact, kGravity * kStep * 1.5f);
  // The floor has no RigidBody, and the report to the ball must say so rather than name the
  // floor's object.
  EXPECT_EQ(atBall.firstOtherBody, "none");
  EXPECT_EQ(floor.firstOtherBody, "Ball");
  ASSERT_FALSE(atBall.firstContacts.empty());
  const ContactPoint& p = atBall.firstContacts.front();
  // The normal points towards the receiver of the report: up for the ball, down for the floor in
  // the next line.
  EXPECT_NEAR(glm::length(p.normal - Vec3(0, 1, 0)), 0, 1e-3f);
  EXPECT_NEAR(floor.firstContacts.front().normal.y, -1, 1e-3f);
  EXPECT_NEAR(p.point.y, 0, 0.05f);
  // The ball ends at rest on the floor.
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST(PhysicsReports, FirstReportComesInTheStepTheTouchBegins) {
  // Dropped from rest, a body has fallen g·dt²·n(n+1)/2 after n steps and moves at n·g·dt. The
  // first report belongs to the first step that ends touching, and carries that step's speed.
  struct Drop {
    const char* what;
    float height;  // of the ball's lowest point above the floor's top, or the gate's top
    bool intoTrigger;
  };
  const Drop drops[] = {{"22 m onto the floor", 22, false},
                        {"10 m onto the floor", 10, false},
                        {"5 m onto the floor", 5, false},
                        {"5 m into a trigger", 5, true},
                        {"1.3 m into a trigger", 1.3f, true}};
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.what);
    auto fallen = [](int n) { return kGravity * kStep * kStep * float(n) * float(n + 1) / 2; };
    // Finds the first step whose fall covers the height. With g = 9.81 and dt = 0.02, for example,
    // 5 m needs n(n+1) >= 2548.4, so 49 (2450) is too few and 50 (2550) is the step of the touch.
    int touch = 1;
    while (fallen(touch) < d.height) ++touch;
    // Far enough apart one step before that no contact margin can blur the step.
    ASSERT_GT(d.height - fallen(touch - 1), 0.02f);

    Engine engine;
    Scene& s = engine.CurrentScene();
    ReportRecorder* ground = nullptr;
    if (d.intoTrigger) {
      // Centred at -0.5, the unit box has its top at y = 0, level with the floor's, so the same
      // starting height for the ball serves both kinds of drop.
      ground = &Gate(s, {0, -0.5f, 0});
    } else {
      ground = &Floor(s).Object().AddComponent<ReportRecorder>();
    }
    RigidBody& ball = SphereBody(s, "Ball", {0, d.height + 0.5f, 0});
    ReportRecorder& atBall = ball.Object().AddComponent<ReportRecorder>();
    // The five extra frames let a late report still arrive, so it shows up as a wrong frame number
    // instead of an empty list.
    StepPhysics(engine, touch + 5);
    ASSERT_FALSE(atBall.lines.empty());
    ASSERT_FALSE(ground->lines.empty());
    EXPECT_EQ(atBall.lines.front().frame, touch);
    EXPECT_EQ(ground->lines.front().frame, touch);
    // A trigger handler is passed just the other collider, not a Collision, so there is no
    // relative velocity to compare for those drops.
    if (!d.intoTrigger) {
      ASSERT_TRUE(atBall.firstRelativeVelocity.has_value());
      // The report must carry the speed before the floor stops the ball. As step touch - 1 had not
      // yet covered the height, (touch - 1)² is below 2h / (g·dt²), which bounds this speed by the
      // smooth fall's speed plus one step of gravity, the limit tested below.
      const float speed = kGravity * kStep * float(touch);
      EXPECT_NEAR(atBall.firstRelativeVelocity->y, speed, 1e-3f);
      EXPECT_NEAR(ground->firstRelativeVelocity->y, -speed, 1e-3f);
      // No faster than falling the whole height without steps.
      EXPECT_LE(atBall.firstRelativeVelocity->y, std::sqrt(2 * kGravity * d.height) + kGravity * kStep);
    }
  }
}

TEST(PhysicsReports, SceneReplacementStartsClean) {
  Engine engine;
  // The raw pointer serves to call Add before the catalog is handed over. From SetCatalog on, the
  // unique_ptr governs its lifetime, so it must not be deleted here.
  CodeSceneCatalog* catalog = new CodeSceneCatalog;
  catalog->Add("Drop", [](Scene& s) {
    Floor(s);
    BoxBody(s, "Box", {0, 0.5f, 0});
    Gate(s, {0, 0.5f, 0});
    return Success();
  });
  engine.SetCatalog(std::unique_ptr<SceneCatalog>(catalog));
  ASSERT_TRUE(engine.LoadSceneNow("Drop"));
  StepPhysics(engine, 10);
  // The same builder runs a second time while the first scene's box is resting in its gate, so
  // contacts are live at the moment of the replacement.
  ASSERT_TRUE(engine.LoadSceneNow("Drop"));
  StepPhysics(engine, 10);
  // Fetched after the second load, because a reference taken before it would refer to the replaced
  // scene.
  Scene& s = engine.CurrentScene();
  // Frame numbers run on across the load, so the new scene starts at 11. A pair left over from the
  // old scene would show up here as a stay without an enter, or as a stray exit. The outer
  // parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(s.FindObject("Gate")->GetComponent<ReportRecorder>()->Folded(),
            (std::vector<std::string>{"11 TriggerEnter Box", "11-20 TriggerStay Box"}));
  EXPECT_NEAR(s.FindObject("Box")->transform.Position().y, 0.5f, 0.01f);
}

// Reports go only to types that handle them: a type is known to, by any one of its handlers,
// its own or inherited.
class OnlyTriggerStay : public Component {
 public:
  static void Describe(ComponentTypeBuilder<OnlyTriggerStay>& t) { t.Name("OnlyTriggerStay"); }
  // The body can be empty because these types are not run in a scene; the test asks their type
  // descriptions which handlers they override.
  void OnTriggerStay(Collider&) override {}
};
class InheritsTriggerStay final : public OnlyTriggerStay {
 public:
  // No handler is declared in this class, so what its type knows about trigger reports has to come
  // from the base.
  static void Describe(ComponentTypeBuilder<InheritsTriggerStay>& t) { t.Name("InheritsTriggerStay"); }
};
class OnlyCollisionExit final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<OnlyCollisionExit>& t) { t.Name("OnlyCollisionExit"); }
  void OnCollisionExit(const Collision&) override {}
};

// All handlers of one kind share one flag: overriding stay alone is enough to set TriggerReports,
// and exit alone to set CollisionReports. If a type's flag were missing, its handler would be
// passed over when reports are delivered.
TEST(PhysicsReports, TypesKnowWhichReportsTheyHandle) {
  struct Case {
    const char* name;
    const ComponentType& type;
    bool triggers, contacts;
  };
  const Case cases[] = {
      {"trigger stay only", ComponentTypeOf<OnlyTriggerStay>(), true, false},
      {"inherited trigger stay", ComponentTypeOf<InheritsTriggerStay>(), true, false},
      {"contact exit only", ComponentTypeOf<OnlyCollisionExit>(), false, true},
      {"the recorder handles both", ComponentTypeOf<ReportRecorder>(), true, true},
      {"a rigid body handles none", ComponentTypeOf<RigidBody>(), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flags are checked for each type, so a handler of one kind that also set the other
    // kind's flag would fail too.
    EXPECT_EQ(c.type.Uses(Hook::TriggerReports), c.triggers);
    EXPECT_EQ(c.type.Uses(Hook::CollisionReports), c.contacts);
  }
}

}  // namespace
}  // namespace ct::test
