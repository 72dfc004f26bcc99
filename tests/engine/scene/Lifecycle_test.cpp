// The order of callbacks in a frame and across frames: creation, start, physics steps, frame
// updates, late updates, GUI passes, removal.

#include <gtest/gtest.h>

#include <set>

#include "support/EngineFixture.h"
#include "support/Tracer.h"

namespace ct::test {
namespace {

// The plain 1/60 s frame is shorter than a 0.02 s physics step, so a single first frame of it
// would trace no OnPhysicsStep; a frame of exactly one step puts every hook into a one-frame case.
constexpr float kStep = 0.02f;  // one physics step per frame of this length

// A row passes when the filtered trace equals the expected lines exactly, in order and in number,
// so an extra callback fails it just as a missing one does.
struct OrderCase {
  const char* name;
  /// Builds the scene before it goes live; returns nothing.
  std::function<void(Scene&)> build;
  // Frames run after the scene has gone live. FrameCount() reads 1 during the first of them, which
  // is what the actions below compare against.
  int frames;
  /// Hooks kept in the trace (all when empty).
  std::set<std::string> keep;
  // An empty list together with an empty keep means that no callback at all may be traced.
  Trace expected;
};

// Keeps the lines whose hook is in the set, in their old order. The part after the first dot must
// match whole: "A.OnGui(draw)" is kept by "OnGui(draw)", not by "OnGui".
Trace Filter(const Trace& t, const std::set<std::string>& keep) {
  if (keep.empty()) return t;
  Trace out;
  for (const auto& line : t) {
    // For a line without a dot, find gives npos and adding 1 wraps to 0, so the whole line is
    // compared.
    if (keep.count(line.substr(line.find('.') + 1))) out.push_back(line);
  }
  return out;
}

// Trace lines begin with the name given here, so objects of one case need different names for
// their lines to be told apart. Without a parent the object is a root.
Tracer& Traced(Scene& s, const char* name, SceneObject* parent = nullptr) {
  return s.CreateObject(name, parent).AddComponent<Tracer>();
}

// Builds each scene off-line, makes it live and compares what its Tracers recorded. An action
// stored under a hook's name runs from that hook, after its line is recorded, so what the action
// sets off shows up behind that line.
TEST(Lifecycle, CallbackOrderTable) {
  const std::vector<OrderCase> cases = {
      {"one frame, two objects, in hook order then object order",
       [](Scene& s) {
         Traced(s, "A");
         Traced(s, "B");
       },
       1,
       {},
       {"A.OnCreate", "B.OnCreate", "A.OnStart", "B.OnStart", "A.OnPhysicsStep",
        "B.OnPhysicsStep", "A.OnFrame", "B.OnFrame", "A.OnLateFrame", "B.OnLateFrame",
        "A.OnGui(layout)", "B.OnGui(layout)", "A.OnGui(draw)", "B.OnGui(draw)"}},
      {"every creation of a load runs before any start; children after parents",
       [](Scene& s) {
         Tracer& a = Traced(s, "A");
         Traced(s, "A1", &a.Object());
         Traced(s, "B");
       },
       1,
       {"OnCreate", "OnStart"},
       {"A.OnCreate", "A1.OnCreate", "B.OnCreate", "A.OnStart", "A1.OnStart", "B.OnStart"}},
      {"an object that starts inactive is created when switched on, starts next frame",
       [](Scene& s) {
         Tracer& a = Traced(s, "A");
         Tracer& b = Traced(s, "B");
         // Switched off before the scene goes live, so B misses the creation pass of the load and
         // gets its OnCreate from the later SetActive(true).
         b.Object().SetActive(false);
         // The action runs long after this builder has returned, so it holds a handle by value
         // rather than a reference to a local.
         Handle<SceneObject> hb(&b.Object());
         a.actions["OnFrame"] = [hb](Tracer& self) {
           // B comes after A in object order, yet has no OnFrame in frame 1: it has been created
           // but not started, and starts are handled at the beginning of frame 2.
           if (self.GetEngine().GetTime().FrameCount() == 1) hb->SetActive(true);
         };
       },
       2,
       {"OnCreate", "OnStart", "OnFrame"},
       {"A.OnCreate", "A.OnStart", "A.OnFrame", "B.OnCreate", "B.OnStart", "A.OnFrame",
        "B.OnFrame"}},
      {"a child of an inactive parent waits for the parent",
       [](Scene& s) {
         Tracer& p = Traced(s, "P");
         Traced(s, "C", &p.Object());
         // C itself stays switched on; the inactive parent alone is enough to hold back even its
         // OnCreate.
         p.Object().SetActive(false);
       },
       2,
       {},
       {}},
      {"a disabled component is created but neither started nor updated",
       [](Scene& s) {
         // Unlike an inactive object, a disabled component still gets OnCreate. With all hooks
         // kept over two frames, the single expected line also rules out physics steps, late
         // updates and GUI passes.
         Traced(s, "A").enabled = false;
       },
       2,
       {},
       {"A.OnCreate"}},
      {"destroyed in a frame update: no more callbacks, removed at the end of the frame",
       [](Scene& s) {
         Tracer& a = Traced(s, "A");
         Tracer& b = Traced(s, "B");
         Handle<SceneObject> hb(&b.Object());
         a.actions["OnFrame"] = [hb](Tracer& self) {
           // B's turn in frame 1 would come after A's, so the missing B.OnFrame shows that the
           // mark counts at once. In frame 2 the handle is empty, and the test on it keeps Destroy
           // from being given a dead object.
           if (hb) self.GetScene().Destroy(*hb);
         };
       },
       2,
       {"OnFrame", "OnLateFrame", "OnRemove"},
       {"A.OnFrame", "A.OnLateFrame", "B.OnRemove", "A.OnFrame", "A.OnLateFrame"}},
      {"children go with their parent",
       [](Scene& s) {
         Tracer& p = Traced(s, "P");
         Traced(s, "C", &p.Object());
         // Destroying the parent from its own OnStart marks the child too: neither reaches
         // OnFrame, and the parent's OnRemove comes before the child's.
         p.actions["OnStart"] = [](Tracer& self) { self.GetScene().Destroy(self.Object()); };
       },
       2,
       {"OnFrame", "OnRemove"},
       {"P.OnRemove", "C.OnRemove"}},
      {"a component added in a frame update is created at once and starts next frame",
       [](Scene& s) {
         Tracer& a = Traced(s, "A");
         a.actions["OnFrame"] = [](Tracer& self) {
           // Without this check frame 2 would create a second N and add another N.OnCreate to the
           // trace.
           if (self.GetEngine().GetTime().FrameCount() == 1) {
             self.GetScene().CreateObject("N").AddComponent<Tracer>();
           }
         };
       },
       2,
       {"OnCreate", "OnStart", "OnFrame"},
       {"A.OnCreate", "A.OnStart", "A.OnFrame", "N.OnCreate", "N.OnStart", "A.OnFrame",
        "N.OnFrame"}},
      // A component waiting to start is ready once switched on, whenever that happens, even
      // after frames in which nothing changed.
      {"a component switched on frames later starts in the next frame",
       [](Scene& s) {
         Tracer& a = Traced(s, "A");
         a.enabled = false;
         Handle<Component> ha(&a);
         Traced(s, "B").actions["OnFrame"] = [ha](Tracer& self) {
           // Switched on during frame 3, A starts in frame 4. The first three B.OnFrame lines are
           // the frames in which A was still waiting.
           if (self.GetEngine().GetTime().FrameCount() == 3) ha->enabled = true;
         };
       },
       5,
       {"OnStart", "OnFrame"},
       {"B.OnStart", "B.OnFrame", "B.OnFrame", "B.OnFrame", "A.OnStart", "A.OnFrame",
        "B.OnFrame", "A.OnFrame", "B.OnFrame"}},
      {"a created component whose object is switched off waits for it to be switched on",
       [](Scene& s) {
         Tracer& a = Traced(s, "A");
         // Set after AddComponent and still in time, because OnCreate does not run until the scene
         // goes live.
         a.actions["OnCreate"] = [](Tracer& self) { self.Object().SetActive(false); };
         Handle<SceneObject> ha(&a.Object());
         Traced(s, "B").actions["OnFrame"] = [ha](Tracer& self) {
           if (self.GetEngine().GetTime().FrameCount() == 3) ha->SetActive(true);
         };
       },
       4,
       {"OnStart", "OnFrame"},
       {"B.OnStart", "B.OnFrame", "B.OnFrame", "B.OnFrame", "A.OnStart", "A.OnFrame",
        "B.OnFrame"}},
      {"a start that switches on a component waiting before it: that one starts next frame",
       [](Scene& s) {
         Tracer& a = Traced(s, "A");
         a.enabled = false;
         Handle<Component> ha(&a);
         // A stands before B in start order, so its turn has passed when B's OnStart enables it.
         // The pass does not go back: A starts in frame 2.
         Traced(s, "B").actions["OnStart"] = [ha](Tracer&) { ha->enabled = true; };
       },
       2,
       {"OnStart", "OnFrame"},
       {"B.OnStart", "B.OnFrame", "A.OnStart", "A.OnFrame", "B.OnFrame"}},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Trace trace;
    // Trace and scope are declared before the engine, so they outlive it and anything traced while
    // the engine is torn down still has somewhere to go.
    TraceScope scope(trace);
    Engine engine;
    auto scene = std::make_unique<Scene>(engine, "Fixture");
    // Objects are added while the scene is not yet live, which is why no OnCreate runs until
    // ReplaceScene; on a live scene AddComponent calls it at once.
    c.build(*scene);
    engine.ReplaceScene(std::move(scene));
    RunFrames(engine, c.frames, kStep);
    EXPECT_EQ(Filter(trace, c.keep), c.expected);
  }
}

TEST(Lifecycle, HandleReadsEmptyOnceTheTargetIsRemoved) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  SceneObject& o = s.CreateObject("Doomed");
  Tracer& t = o.AddComponent<Tracer>();
  Handle<SceneObject> ho(&o);
  Handle<Tracer> ht(&t);
  // Destroy marks the object and leaves it in memory until the frame ends. After the next Frame
  // the references o and t dangle, and just the handles may be used.
  s.Destroy(o);
  EXPECT_TRUE(ho) << "still there until the end of the frame";
  EXPECT_TRUE(ho->IsDestroyed());
  engine.Frame(kFrame);
  EXPECT_FALSE(ho);
  EXPECT_FALSE(ht);
  EXPECT_EQ(ho.Get(), nullptr);

  // A new object in the freed slot is not reached through the old handle.
  SceneObject& fresh = s.CreateObject("Fresh");
  EXPECT_FALSE(ho);
  EXPECT_EQ(Handle<SceneObject>(&fresh)->name, "Fresh");
}

TEST(Lifecycle, ComponentsReadAsDestroyedWithTheirObject) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  SceneObject& parent = s.CreateObject("Parent");
  Tracer& own = parent.AddComponent<Tracer>();
  Tracer& onChild = s.CreateObject("Child", &parent).AddComponent<Tracer>();
  Tracer& elsewhere = s.CreateObject("Bystander").AddComponent<Tracer>();
  s.Destroy(parent);
  // A flag set merely on the components present at the time of the mark would miss this one.
  Tracer& addedAfter = parent.AddComponent<Tracer>();
  struct Case {
    const char* name;
    const Tracer& component;
    bool destroyed;
  };
  const Case cases[] = {
      {"on the marked object", own, true},
      {"on a child of it", onChild, true},
      {"added to it after the mark", addedAfter, true},
      {"on another object", elsewhere, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.component.IsDestroyed(), c.destroyed);
  }
}

TEST(Lifecycle, DestroyingOneComponentKeepsItsObject) {
  Trace trace;
  TraceScope scope(trace);
  Engine engine;
  SceneObject& o = engine.CurrentScene().CreateObject("O");
  Tracer& a = o.AddComponent<Tracer>();
  a.label = "first";
  Tracer& b = o.AddComponent<Tracer>();
  b.label = "second";
  Handle<Tracer> ha(&a);
  // This destroys the component, not its object. The search by type must then find the second
  // Tracer, which the first one hid until now.
  engine.CurrentScene().Destroy(a);
  engine.Frame(kFrame);
  EXPECT_FALSE(ha);
  ASSERT_EQ(o.Components().size(), 1u);
  EXPECT_EQ(o.GetComponent<Tracer>(), &b);
}

TEST(Lifecycle, DelayedDestroyRunsOnGameTime) {
  struct Case {
    const char* name;
    float timeScale;
    float delay;
    int frames;  // of 1/60 s
    bool goneAfter;
  };
  // At 1/60 s a frame, 5 frames make 0.083 s and 7 make 0.117 s, on either side of the 0.1 s
  // delay; 6 would land on it, where rounding decides. At time scale 0, 100 frames add no game
  // time.
  const Case cases[] = {
      {"before the delay has passed", 1, 0.1f, 5, false},
      {"at the end of the frame in which it passed", 1, 0.1f, 7, true},
      {"time scale 0 holds it back", 0, 0.1f, 100, false},
      {"zero delay goes at the end of this frame even at time scale 0", 0, 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.GetTime().SetTimeScale(c.timeScale);
    SceneObject& o = engine.CurrentScene().CreateObject("Crate");
    Handle<SceneObject> h(&o);
    engine.CurrentScene().Destroy(o, c.delay);
    RunFrames(engine, c.frames);
    EXPECT_EQ(!h, c.goneAfter);
  }
}

TEST(Lifecycle, TimeScaleZeroStopsStepsTimedCallsAndRoutinesButNotFrames) {
  Trace trace;
  TraceScope scope(trace);
  Engine engine;
  Tracer& t = engine.CurrentScene().CreateObject("T").AddComponent<Tracer>();
  t.Invoke("Ping", 0.01f);
  engine.GetTime().SetTimeScale(0);
  // Drops the lines from setup, so the counts below cover the 30 frames alone.
  trace.clear();
  RunFrames(engine, 30);
  Trace kept = Filter(trace, {"OnPhysicsStep", "OnFrame", "Ping"});
  // Thirty lines kept, of which thirty are OnFrame, leaves no room for a physics step or a Ping,
  // though 0.5 s of real time has gone by.
  EXPECT_EQ(kept.size(), 30u);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "T.OnFrame"), 30);
  EXPECT_DOUBLE_EQ(engine.GetTime().GameTime(), 0.0);

  engine.GetTime().SetTimeScale(1);
  trace.clear();
  // One frame of 0.0167 s passes the 0.01 s delay, so the held-back call comes now.
  RunFrames(engine, 1);
  EXPECT_EQ(Filter(trace, {"Ping"}), Trace{"T.Ping"});
}

TEST(Lifecycle, PhysicsStepsPerFrame) {
  struct Case {
    const char* name;
    std::vector<float> frames;
    int expectedSteps;
  };
  // A 5 s frame becomes 0.3333 s, or 16 whole steps and 0.0133 s over. Ten steps run, the other
  // six are dropped and 0.0133 s stays; a 0.0167 s frame brings that to 0.03 s, enough for the
  // eleventh step.
  const Case cases[] = {
      {"1/60 s frames: the first has no whole step", {kFrame}, 0},
      {"six 1/60 s frames make five 0.02 s steps", std::vector<float>(6, kFrame), 5},
      {"a long frame is clamped to 1/3 s and capped at 10 steps", {5.0f}, 10},
      {"past the cap only the part of a step is kept (0.0133 + 0.0167 s)", {5.0f, kFrame}, 11},
      {"so two long frames give 20 steps, not a catch-up", {5.0f, 5.0f}, 20},
      {"a negative frame time counts as zero", {-1.0f}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Trace trace;
    TraceScope scope(trace);
    Engine engine;
    engine.CurrentScene().CreateObject("T").AddComponent<Tracer>();
    for (float f : c.frames) engine.Frame(f);
    EXPECT_EQ(Filter(trace, {"OnPhysicsStep"}).size(), std::size_t(c.expectedSteps));
  }
}

TEST(Lifecycle, DeltaTimeIsTheStepInsidePhysicsAndTheFrameOutside) {
  Engine engine;
  Tracer& t = engine.CurrentScene().CreateObject("T").AddComponent<Tracer>();
  // No real delta is negative, so -1 left in place would show that a hook was not called.
  float inStep = -1, inFrame = -1;
  t.actions["OnPhysicsStep"] = [&](Tracer& self) { inStep = self.GetEngine().GetTime().DeltaTime(); };
  t.actions["OnFrame"] = [&](Tracer& self) { inFrame = self.GetEngine().GetTime().DeltaTime(); };
  engine.GetTime().SetTimeScale(0.5f);
  RunFrames(engine, 4, 0.05f);
  // Time scale changes how many steps run, not their length: the step stays 0.02 s while the 0.05
  // s frame is halved to 0.025 s.
  EXPECT_FLOAT_EQ(inStep, 0.02f);
  EXPECT_FLOAT_EQ(inFrame, 0.025f);
}

TEST(Lifecycle, RequiredCompanionsAreAddedFirst) {
  struct Needed : Component {
    static void Describe(ComponentTypeBuilder<Needed>& t) { t.Name("Needed"); }
  };
  struct Needy : Component {
    static void Describe(ComponentTypeBuilder<Needy>& t) {
      t.Name("Needy");
      t.Requires<Needed>();
    }
  };
  Engine engine;
  SceneObject& o = engine.CurrentScene().CreateObject("O");
  o.AddComponent<Needy>();
  ASSERT_EQ(o.Components().size(), 2u);
  // The size alone would not show the order; the companion must sit at index 0, ahead of the
  // component that asked for it.
  EXPECT_NE(dynamic_cast<Needed*>(o.Components()[0].get()), nullptr);

  // An existing companion is not added twice.
  SceneObject& p = engine.CurrentScene().CreateObject("P");
  p.AddComponent<Needed>();
  p.AddComponent<Needy>();
  EXPECT_EQ(p.Components().size(), 2u);
}

}  // namespace
}  // namespace ct::test
