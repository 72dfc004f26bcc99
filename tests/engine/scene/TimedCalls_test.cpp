// Timed calls by operation name and waiting routines, on game time.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"
#include "support/Tracer.h"

namespace ct::test {
namespace {

TEST(TimedCalls, RunInTheOrderTheyFellDue) {
  // The pings sort by due time, not by the order of the calls: Late is scheduled first but waits
  // 0.1 s, while Early and Tie share 0.05 s, so only their scheduling order can separate them.
  Trace trace;
  TraceScope scope(trace);
  Engine engine;
  Scene& s = engine.CurrentScene();
  Tracer& late = s.CreateObject("Late").AddComponent<Tracer>();
  Tracer& early = s.CreateObject("Early").AddComponent<Tracer>();
  Tracer& tie = s.CreateObject("Tie").AddComponent<Tracer>();
  late.Invoke("Ping", 0.1f);
  early.Invoke("Ping", 0.05f);
  tie.Invoke("Ping", 0.05f);
  trace.clear();
  // Both due calls of one frame run in due order, ties in the order they were scheduled.
  RunFrames(engine, 10, 0.1f);
  EXPECT_EQ(trace.size() > 0, true);
  Trace pings;
  // Only the pings are kept, so anything else the tracers record during the frames cannot upset
  // the comparison.
  for (auto& l : trace) {
    if (l.ends_with(".Ping")) pings.push_back(l);
  }
  EXPECT_EQ(pings, (Trace{"Early.Ping", "Tie.Ping", "Late.Ping"}));
}

TEST(TimedCalls, UnknownOperationIsAnErrorLine) {
  LogCapture log;
  Engine engine;
  Tracer& t = engine.CurrentScene().CreateObject("T").AddComponent<Tracer>();
  t.Invoke("Pong", 1);
  // No frame has run since the call, so the name is looked up when Invoke is called, not when the
  // call falls due.
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Tracer has no operation \"Pong\" without arguments to call later"));
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().back().context, "T");
}

TEST(TimedCalls, DieWithTheirComponent) {
  Trace trace;
  TraceScope scope(trace);
  Engine engine;
  Tracer& t = engine.CurrentScene().CreateObject("T").AddComponent<Tracer>();
  t.Invoke("Ping", 0.05f);
  engine.CurrentScene().Destroy(t.Object());
  trace.clear();
  RunFrames(engine, 10);
  // Looks for the one line that must be missing instead of expecting an empty trace, which may
  // hold other records.
  EXPECT_TRUE(std::none_of(trace.begin(), trace.end(), [](auto& l) { return l == "T.Ping"; }));
}

/// A component whose routine records where it got to.
class Waiter : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Waiter>& t) { t.Name("Waiter"); }

  // Pairs of step name and game time. The list belongs to the fixture and must be set before a
  // routine starts, because Mark writes through the pointer unchecked.
  std::vector<std::pair<std::string, double>>* marks = nullptr;
  struct Alive {
    bool* flag;
    // Runs when the routine's body ends, and also when a suspended routine is destroyed, so one
    // flag shows both ways of ending.
    ~Alive() { *flag = false; }
  };
  bool* frameAlive = nullptr;

  // Started at game time 0, it marks "begin" at 0, "half" at 0.5 and "end" at 0.5 + 1.0 = 1.5.
  Routine WaitTwice() {
    Alive guard{frameAlive};
    Mark("begin");
    co_await WaitForSeconds{0.5f};
    Mark("half");
    co_await WaitForSeconds{1.0f};
    Mark("end");
  }
  /// Starts a fresh copy of itself and ends, as a looping prop does.
  Routine Chain(int left) {
    // The mark comes before the wait, so Chain(2) leaves chain2, chain1 and chain0 about 0.25 s
    // apart; chain0 still waits but starts nothing.
    Mark("chain" + std::to_string(left));
    co_await WaitForSeconds{0.25f};
    if (left > 0) StartRoutine(Chain(left - 1));
  }

 private:
  void Mark(std::string what) { marks->push_back({std::move(what), GetEngine().GetTime().GameTime()}); }
};

/// An engine with one Waiter whose marks and routine-frame flag the test can read.
struct WaiterFixture {
  Engine engine;
  std::vector<std::pair<std::string, double>> marks;
  bool alive = true;
  // Members are initialised in the order declared, so the engine must stay above this reference,
  // which is bound to a component made in that engine.
  Waiter& w;
  WaiterFixture() : w(engine.CurrentScene().CreateObject("W").AddComponent<Waiter>()) {
    w.marks = &marks;
    w.frameAlive = &alive;
  }
};

TEST(Routines, ResumeOnGameTime) {
  WaiterFixture f;
  // The names bind to the fixture's members by position, so a member added or moved there must be
  // followed in each test.
  auto& [engine, marks, alive, w] = f;
  w.StartRoutine(w.WaitTwice());
  ASSERT_EQ(marks.size(), 1u) << "runs up to its first wait at once";
  // 60 steps of 0.05 s make 3 s, well past the end at 1.5 s. Both waits end on a whole step, the
  // 10th and the 30th, which is why the marks can be checked so tightly.
  RunFrames(engine, 60, 0.05f);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[1].first, "half");
  EXPECT_NEAR(marks[1].second, 0.5, 1e-6);
  EXPECT_NEAR(marks[2].second, 1.5, 1e-6);
  EXPECT_FALSE(alive) << "a finished routine's frame is freed";
}

TEST(Routines, StandStillAtTimeScaleZero) {
  WaiterFixture f;
  auto& [engine, marks, alive, w] = f;
  w.StartRoutine(w.WaitTwice());
  engine.GetTime().SetTimeScale(0);
  RunFrames(engine, 600);
  EXPECT_EQ(marks.size(), 1u);
  engine.GetTime().SetTimeScale(1);
  // Enough to pass the first wait's half second but not the second wait's further second, so
  // exactly one mark is added.
  RunFrames(engine, 31);
  EXPECT_EQ(marks.size(), 2u);
}

TEST(Routines, DieWithTheirComponent) {
  WaiterFixture f;
  auto& [engine, marks, alive, w] = f;
  w.StartRoutine(w.WaitTwice());
  // Destroys the component alone; its object is not asked to go.
  engine.CurrentScene().Destroy(w);
  engine.Frame(kFrame);
  EXPECT_FALSE(alive) << "the suspended frame is destroyed with its component";
  RunFrames(engine, 120);
  EXPECT_EQ(marks.size(), 1u);
}

TEST(Routines, ARoutineMayStartItsSuccessor) {
  WaiterFixture f;
  auto& [engine, marks, alive, w] = f;
  w.StartRoutine(w.Chain(2));
  RunFrames(engine, 60);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[2].first, "chain0");
  // Two waits of 0.25 s lie before chain0, and the tolerance lets it come up to one sixtieth of a
  // second late.
  EXPECT_NEAR(marks[2].second, 0.5, 1.0 / 60 + 1e-6);
}

}  // namespace
}  // namespace ct::test
