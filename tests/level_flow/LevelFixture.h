#pragma once
// A small level built in code around the shipped player: a floor, a level controller with its
// HUD labels and panels, spawn points, a gem container with plain gem objects, and objects
// tagged "Respawn"; the tutorial's area, prompts, voice clips and text box beside it; the stored
// progress in memory (the tutorial done, unless the first run is asked for); a fresh advert
// manager for every test.
// Fields the controller keeps to itself are read and written through its field table, as the
// debug inspector does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdSetting.h"
#include "ads/AdsManager.h"
#include "ads/AdsSystem.h"
#include "combat/Health.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/ui/UiElements.h"
#include "front_end/MainMenu.h"
#include "level_flow/GUIManager.h"
#include "level_flow/StoredProgress.h"
#include "player/SmoothFollowCSharp.h"
#include "support/PlayerFixture.h"
#include "support/QuickAdNetwork.h"

namespace ct::test {

/// Reads and writes a component's fields by name through its field table.
struct FieldAccess {
  struct NoRefs : FieldReadContext {
    Result<SceneObject*> ResolveObject(std::string_view) const override { return Error{"no references"}; }
  };
  struct NoNames : FieldWriteContext {
    std::string ReferenceTo(const SceneObject& o) const override { return o.name; }
  };
  static void Set(Component& c, std::string_view field, const Json& value) {
    const FieldInfo* f = c.Type().FindField(field);
    ASSERT_NE(f, nullptr) << field;
    ASSERT_TRUE(f->read(c, value, NoRefs{}).Ok()) << field;
  }
  static Json Get(const Component& c, std::string_view field) {
    const FieldInfo* f = c.Type().FindField(field);
    EXPECT_NE(f, nullptr) << field;
    return f ? f->write(c, NoNames{}) : Json();
  }
};

/// Puts the process-wide values back as a fresh process has them.
inline void ResetProcessWideValues() {
  AdsManager::DestroyDefaultManager();
  AdSetting::RestoreDefaults();
  AdsManager::adSeen = AdsManager::adNotSeen = false;
  Health::isDeath = false;
  MainMenu::currentLvl = 1;
  MainMenu::isNext = false;
  GUIManager::moveJoy = GUIManager::onFloor = GUIManager::isCheck = GUIManager::tutComplete = false;
}

/// What a level built by LevelWorld holds.
struct LevelSetup {
  int gems = 12;
  int checkpoints = 3;
  /// Checkpoints and gems inside the level area, which starts inactive.
  int levelAreaCheckpoints = 0;
  int levelAreaGems = 0;
  std::vector<Vec3> spawnPoints{{5, 0.05f, 5}, {-5, 0.05f, 5}};
  /// "firsttime" left empty, so the level starts with the tutorial.
  bool firstRun = false;
};

/// Where the tutorial's objects stand, around `spawDemo`: each is a 1 × 2 × 1 m box, its
/// centre at the height of the player's centre, at `distance` metres along the heading
/// `heading` (degrees; 0 is +z, 90 is +x) from `spawDemo`.
struct TutorialSpot {
  const char* name;
  const char* tag;
  float heading;
  float distance;
};
inline constexpr Vec3 kSpawDemo{-15, 1, 0};
inline constexpr TutorialSpot kTutorialSpots[] = {
    {"Pushable", "Pushable", 0, 4},
    {"Platform A", "MovingPlatform", 90, 4},
    {"Platform B", "MovingPlatform", -45, 4},
    {"Hazard A", "Hazard", -90, 4},
    {"Hazard B", "Hazard", 45, 4},
    {"Checkpoint", "Respawn", 180, 4},
    {"Far Pushable", "Pushable", 135, 9},
};
/// The tutorial's voice clips, as the level ships them.
inline const std::vector<std::string> kTutorialClips = {
    "sounds/tutorial/steered.wav", "sounds/tutorial/facing.wav", "sounds/tutorial/wow.wav",
    "sounds/tutorial/completed.wav", "sounds/tutorial/hazard.wav", "sounds/tutorial/launch.wav",
    "sounds/tutorial/story.wav"};

/// A level: the player (from the template), a floor, a main camera with its music, the level
/// controller wired to its HUD, panels, spawn points and gem container, and the "Level Area"
/// (entry 1 of `sceneToOn`, starting inactive) holding the checkpoints. The scene names of the
/// game are in the catalog (with nothing in them) so the buttons' scene loads can be seen.
class LevelWorld : public PlayerWorld {
 public:
  explicit LevelWorld(const LevelSetup& setup = {}, const SimulatedAdSettings& ads = QuickAdNetwork()) {
    ResetProcessWideValues();
    auto network = std::make_unique<SimulatedAdNetwork>(ads);
    network_ = network.get();
    auto catalog = std::make_unique<CodeSceneCatalog>();
    for (const char* name : {"Splash", "MainMenu", "3D Demo Scene"}) {
      catalog->Add(name, [](ct::Scene&) { return Success(); });
    }
    engine.SetCatalog(std::move(catalog));
    engine.AddSystem(std::make_unique<StoredProgress>(PreferencesStore::InMemory()));
    engine.AddSystem(std::make_unique<AdsSystem>(engine, std::move(network)));
    // The splash screen makes the manager in the game, which starts loading the adverts.
    AdsManager::defaultManager();

    Floor(Scene());
    SceneObject& camera = Camera();
    chase = &camera.AddComponent<SmoothFollowCSharp>();
    music = &camera.AddComponent<AudioSource>();
    music->clip.path = "sounds/player/jump.wav";
    music->loop = true;
    player = &Player({0, 0, 0});
    health = player->Object().GetComponent<Health>();

    SceneObject& hud = Place(Scene(), "HUD", Vec3(0));
    topPanel = &Scene().CreateObject("Top Panel", &hud);
    auto label = [&](const char* name) -> UiText& { return Scene().CreateObject(name, &hud).AddComponent<UiText>(); };
    healthText = &label("Health Text");
    gemText = &label("Gem Text");
    checkpointText = &label("Checkpoint Text");
    timerText = &label("Timer Text");
    gameOver = &Place(Scene(), "Game Over", Vec3(0));
    gameOver->SetActive(false);
    watchAd = &Scene().CreateObject("Watch Ad", gameOver);
    levelCleared = &Place(Scene(), "Level Cleared", Vec3(0));
    levelCleared->SetActive(false);

    container = &Place(Scene(), "Gems", Vec3(0));
    for (int g = 0; g < setup.gems; ++g) {
      SceneObject& gem = Place(Scene(), "Gem " + std::to_string(g), {float(g), 0.5f, 10}, IdentityRotation(), container);
      gem.tag = "Coin";
      gem.SetActive(false);
    }
    levelArea = &Place(Scene(), "Level Area", Vec3(0));
    levelArea->SetActive(false);
    for (int c = 0; c < setup.checkpoints + setup.levelAreaCheckpoints; ++c) {
      SceneObject* parent = c < setup.checkpoints ? nullptr : levelArea;
      Place(Scene(), "Checkpoint " + std::to_string(c), {float(c), 0, -10}, IdentityRotation(), parent).tag = "Respawn";
    }
    for (int g = 0; g < setup.levelAreaGems; ++g) {
      Place(Scene(), "Loose Gem " + std::to_string(g), {float(g), 0.5f, -12}, IdentityRotation(), levelArea).tag = "Coin";
    }

    SceneObject& controller = Place(Scene(), "GUIManager", Vec3(0));
    controller.SetActive(false);
    gui = &controller.AddComponent<GUIManager>();
    gui->myHTxt = healthText;
    gui->myCoinTxt = gemText;
    gui->myChpTxt = checkpointText;
    gui->myTimerTxt = timerText;
    gui->gameOverObj = gameOver;
    gui->mainObj = &hud;
    gui->lvlClearObj = levelCleared;
    gui->watchAdBtn = watchAd;
    gui->coinsContainer = container;
    gui->sceneToOn = {Handle<SceneObject>(), Handle<SceneObject>(levelArea)};
    for (std::size_t s = 0; s < setup.spawnPoints.size(); ++s) {
      SceneObject& point = Place(Scene(), "Spawn " + std::to_string(s), setup.spawnPoints[s]);
      gui->spawnPoint.emplace_back(&point);
    }
    mainHud = &hud;
    gui->topPanel = topPanel;
    BuildTutorial();
    if (!setup.firstRun) Stored().CompleteTutorial();
  }
  ~LevelWorld() { ResetProcessWideValues(); }

  /// Switches the controller on; its start runs at the beginning of the next frame.
  void StartLevel() { gui->Object().SetActive(true); }

  StoredProgress& Stored() { return *StoredProgress::Of(engine); }
  /// Turns the player to `heading` degrees (0 is +z) and stills it where it stands.
  void Face(float heading) {
    player->Object().transform.SetRotation(AngleAxis(heading, kWorldUp));
    if (RigidBody* body = player->Object().GetComponent<RigidBody>()) body->SetVelocity(Vec3(0));
  }
  /// The tutorial object named `name`.
  SceneObject& Spot(std::string_view name) { return *Scene().FindByPath("Tutorial/" + std::string(name)); }
  /// How often a one-shot of `clip` has played so far.
  int Plays(std::string_view clip) const {
    int n = 0;
    for (const SoundRecord& r : audio->Record()) n += r.oneShot && r.kind == SoundEventKind::Play && r.clip == clip;
    return n;
  }
  /// How often voice clip `k` has played so far.
  int VoicePlays(int k) const { return Plays(kTutorialClips[std::size_t(k)]); }
  bool PromptShown(int k) const { return prompts[std::size_t(k)]->ActiveSelf(); }
  float TimeScale() { return engine.GetTime().TimeScale(); }
  int ActiveGems() const {
    int n = 0;
    for (const auto& g : container->Children()) n += g->ActiveSelf() ? 1 : 0;
    return n;
  }

  SimulatedAdNetwork* network_ = nullptr;
  SmoothFollowCSharp* chase = nullptr;
  SceneObject* topPanel = nullptr;
  SceneObject* tutorialArea = nullptr;
  SceneObject* spawDemo = nullptr;
  SceneObject* textBox = nullptr;
  UiText* tutLabel = nullptr;
  SceneObject* darkScene = nullptr;
  std::vector<SceneObject*> prompts;
  PlayerMove* player = nullptr;
  Health* health = nullptr;
  AudioSource* music = nullptr;
  GUIManager* gui = nullptr;
  UiText* healthText = nullptr;
  UiText* gemText = nullptr;
  UiText* checkpointText = nullptr;
  UiText* timerText = nullptr;
  SceneObject* mainHud = nullptr;
  SceneObject* gameOver = nullptr;
  SceneObject* watchAd = nullptr;
  SceneObject* levelCleared = nullptr;
  SceneObject* container = nullptr;
  SceneObject* levelArea = nullptr;

 private:
  /// The tutorial area (entry 0 of `sceneToOn`, starting inactive) with its objects around
  /// `spawDemo`, four prompts, the text box, the dark scene and the seven voice clips.
  void BuildTutorial() {
    StaticBox(Scene(), "Tutorial Floor", kSpawDemo + Vec3(0, -1.5f, 0), {30, 1, 30});
    tutorialArea = &Place(Scene(), "Tutorial", kSpawDemo);
    tutorialArea->SetActive(false);
    spawDemo = &Place(Scene(), "spawDemo", kSpawDemo, IdentityRotation(), tutorialArea);
    for (const TutorialSpot& spot : kTutorialSpots) {
      const Vec3 along = AngleAxis(spot.heading, kWorldUp) * kWorldForward;
      SceneObject& o = Place(Scene(), spot.name, kSpawDemo + spot.distance * along, IdentityRotation(), tutorialArea);
      o.tag = spot.tag;
      o.AddComponent<BoxCollider>().size = {1, 2, 1};
    }
    SceneObject& canvas = Place(Scene(), "Tutorial Screen", Vec3(0));
    for (int k = 0; k < 4; ++k) {
      SceneObject& prompt = Scene().CreateObject("Prompt " + std::to_string(k), &canvas);
      prompt.SetActive(false);
      prompts.push_back(&prompt);
      gui->tutorialImages.emplace_back(&prompt);
    }
    textBox = &Scene().CreateObject("Text Box", &canvas);
    SceneObject& text = Scene().CreateObject("Text", textBox);
    tutLabel = &text.AddComponent<UiText>();
    darkScene = &Place(Scene(), "Dark Scene", Vec3(0));
    darkScene->SetActive(false);
    gui->tutText = &text;
    gui->spawDemo = spawDemo;
    gui->darkScene = darkScene;
    gui->sceneToOn[0] = tutorialArea;
    for (const std::string& clip : kTutorialClips) gui->tutSounds.push_back({clip});
  }
};

}  // namespace ct::test
