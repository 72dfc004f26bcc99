// Scene loads at the end of the frame, by name and by build index; process-wide values stay.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"
#include "support/Tracer.h"

namespace ct::test {
namespace {

/// A process-wide value, as game classes keep them.
struct Counter {
  // Shared by all tests in the process and not tied to an engine, so a test that checks it has to
  // reset it first.
  static inline int loads = 0;
};

// The order of Add gives the build indices: Splash 0, MainMenu 1, Level 2, Broken 3. The tests
// rely on these numbers, so a scene added here shifts what LoadScene(2) and LoadScene(4) mean.
std::unique_ptr<Engine> MakeEngine() {
  auto engine = std::make_unique<Engine>();
  auto catalog = std::make_unique<CodeSceneCatalog>();
  for (const char* name : {"Splash", "MainMenu", "Level"}) {
    // The captured pointer is to a string literal, so it stays valid after the loop and each
    // builder keeps its own name.
    catalog->Add(name, [name](Scene& s) {
      s.CreateObject(std::string(name) + "Root").AddComponent<Tracer>();
      ++Counter::loads;
      return Success();
    });
  }
  catalog->Add("Broken", [](Scene& s) -> Result<void> {
    // An object is made before the error is returned, so a failed load has a partly built scene to
    // throw away.
    s.CreateObject("HalfBuilt");
    return Error{"Broken.json: Thing: bad field"};
  });
  engine->SetCatalog(std::move(catalog));
  return engine;
}

TEST(SceneLoading, HappensAtTheEndOfTheFrameAndTheLastRequestWins) {
  Trace trace;
  TraceScope scope(trace);
  auto engine = MakeEngine();
  // LoadSceneNow switches at once, outside a frame, whereas LoadScene below leaves a request for
  // the end of the frame.
  ASSERT_TRUE(engine->LoadSceneNow("Splash").Ok());
  Tracer* t = engine->CurrentScene().FindObject("SplashRoot")->GetComponent<Tracer>();
  t->actions["OnFrame"] = [](Tracer& self) {
    self.GetEngine().LoadScene("MainMenu");
    // Index 2 is Level. It replaces the request for MainMenu, whichever way each scene was named.
    self.GetEngine().LoadScene(2);
    EXPECT_EQ(self.GetEngine().CurrentScene().Name(), "Splash") << "not in the middle of a frame";
  };
  trace.clear();
  engine->Frame(kFrame);
  EXPECT_EQ(engine->CurrentScene().Name(), "Level");
  EXPECT_EQ(engine->CurrentScene().BuildIndex(), 2);
  // The new scene's creation is the last thing in the frame; its OnStart has to wait for the next
  // one.
  EXPECT_EQ(trace.back(), "LevelRoot.OnCreate");
  EXPECT_NE(std::find(trace.begin(), trace.end(), "SplashRoot.OnRemove"), trace.end());
  // MainMenu must not have been built and then replaced: the overridden request leaves no trace at
  // all.
  EXPECT_EQ(std::find(trace.begin(), trace.end(), "MainMenuRoot.OnCreate"), trace.end());
}

TEST(SceneLoading, ProcessWideValuesSurviveAndObjectsGo) {
  auto engine = MakeEngine();
  Counter::loads = 0;
  ASSERT_TRUE(engine->LoadSceneNow("Splash").Ok());
  Handle<SceneObject> root(engine->CurrentScene().FindObject("SplashRoot"));
  engine->LoadScene("MainMenu");
  engine->Frame(kFrame);
  EXPECT_FALSE(root);
  // One load for Splash and one for MainMenu: the count carries over the change of scene that
  // emptied the handle.
  EXPECT_EQ(Counter::loads, 2);
}

TEST(SceneLoading, BadRequestsChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(Engine&)> request;
    std::string error;
  };
  const Case cases[] = {
      {"name outside the build list", [](Engine& e) { e.LoadScene("Nowhere"); },
       "Scene \"Nowhere\" is not in the build list"},
      {"names are case-sensitive", [](Engine& e) { e.LoadScene("mainmenu"); },
       "Scene \"mainmenu\" is not in the build list"},
      {"index past the list", [](Engine& e) { e.LoadScene(4); },
       "Scene build index 4 is not in the build list"},
      {"negative index", [](Engine& e) { e.LoadScene(-1); },
       "Scene build index -1 is not in the build list"},
      {"a scene that fails to build", [](Engine& e) { e.LoadScene("Broken"); },
       "Broken.json: Thing: bad field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->LoadSceneNow("Splash").Ok());
    Handle<SceneObject> root(engine->CurrentScene().FindObject("SplashRoot"));
    // Capture starts after the setup load and covers both the request and the frame, so the error
    // is found whether it is logged at the call or when the load is carried out.
    LogCapture log;
    c.request(*engine);
    engine->Frame(kFrame);
    EXPECT_EQ(engine->CurrentScene().Name(), "Splash");
    // The name alone would also match a Splash that had been loaded afresh; the live handle shows
    // that the old objects were kept.
    EXPECT_TRUE(root);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
  }
}

TEST(SceneLookups, ByTagNameAndPath) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  SceneObject& a = s.CreateObject("A");
  SceneObject& b = s.CreateObject("B", &a);
  SceneObject& c = s.CreateObject("C");
  SceneObject& hidden = s.CreateObject("Hidden", &c);
  a.tag = "Player";
  b.tag = "Coin";
  c.tag = "Coin";
  hidden.tag = "Coin";
  // Gives two objects the name "B", one of them inactive, so the searches below have to choose
  // between them.
  hidden.name = "B";
  hidden.SetActive(false);

  EXPECT_EQ(s.FindWithTag("Player"), &a);
  EXPECT_EQ(s.FindWithTag("player"), nullptr) << "tags are case-sensitive";
  // The hidden object has the tag too but is left out as inactive. b comes before c because the
  // walk finishes A's subtree first.
  EXPECT_EQ(s.FindAllWithTag("Coin"), (std::vector<SceneObject*>{&b, &c}));
  EXPECT_EQ(s.FindObject("B"), &b);
  c.SetParent(nullptr);
  // A path reaches an inactive object, unlike the searches by tag and name above, and it goes by
  // the current name, not the one given at creation.
  EXPECT_EQ(s.FindByPath("C/B"), &hidden);
  EXPECT_EQ(s.FindByPath("A/B"), &b);
  EXPECT_EQ(s.FindByPath("A/Z"), nullptr);
  EXPECT_EQ(b.Path(), "A/B");
  EXPECT_EQ(a.transform.GetChild(0), &b.transform);
  // An index past the last child gives null.
  EXPECT_EQ(a.transform.GetChild(1), nullptr);
}

TEST(SceneLookups, ComponentsInChildrenAndParents) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  SceneObject& root = s.CreateObject("Root");
  SceneObject& off = s.CreateObject("Off", &root);
  SceneObject& deep = s.CreateObject("Deep", &off);
  SceneObject& on = s.CreateObject("On", &root);
  // Deep is not switched off itself, but counts as inactive through its parent.
  off.SetActive(false);
  Tracer& inDeep = deep.AddComponent<Tracer>();
  Tracer& inOn = on.AddComponent<Tracer>();

  EXPECT_EQ(root.GetComponentInChildren<Tracer>(), &inOn) << "inactive branches are skipped";
  // With inactive objects included, Off's branch is walked to its end before On, so the deeper
  // Tracer wins over the nearer one.
  EXPECT_EQ(root.GetComponentInChildren<Tracer>(true), &inDeep) << "depth first when told";
  EXPECT_EQ(deep.GetComponentInParent<Tracer>(), &inDeep) << "own object first";
  EXPECT_EQ(root.GetComponentsInChildren<Tracer>(true).size(), 2u);
  // The search goes upwards only: Root has no Tracer of its own and those below it do not count.
  EXPECT_EQ(root.GetComponentInParent<Tracer>(), nullptr);
}

}  // namespace
}  // namespace ct::test
