#pragma once
// The level controller: places the player, switches on the level's gems, counts the level timer
// down, writes the HUD, shows game over (death or time out) and level cleared, carries out the
// rewarded continue, and offers the operations the level's buttons call. On the first run it
// runs the tutorial first: a typed-out story, practice steps watched every physics step with
// prompts and voice lines, and the hand-over to normal play. Its process-wide flags, shared
// with the player, the checkpoints and the enemies, survive scene loads.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/Health.h"
#include "engine/audio/SoundClip.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Routine.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElements.h"
#include "engine/scene/Tags.h"

namespace ct {

/// The level scene, which serves every level.
inline constexpr std::string_view kLevelSceneName = "3D Demo Scene";
/// The main menu's scene.
inline constexpr std::string_view kMainMenuSceneName = "MainMenu";

/// Runs one level of the level scene (exactly one per scene). Before its first frame it places
/// the player on a random spawn point and switches on `MainMenu::currentLvl` × 10 gems of the
/// gem container, or on the first run puts the player in the tutorial area instead; every frame
/// it counts down, rewrites the HUD texts and tests for game over and level clear. The level is
/// cleared with `currentLvl` × 10 gems and 3 checkpoints.
class GUIManager final : public Component {
 public:
  /// The field table, every field in declaration order, the button operations "ShowAd",
  /// "ShowRewardedAd", "Pause", "Resume", "Restart", "Home", "Next", and the tutorial's timed
  /// operations "Endtutorial" and "StartGamePlay".
  static void Describe(ComponentTypeBuilder<GUIManager>& t);

  /// Set by the player in every physics step in which it is steered; never cleared.
  static inline bool moveJoy = false;
  /// Set by the player in every physics step it stays inside a "Pickup" trigger volume;
  /// cleared at level start.
  static inline bool onFloor = false;
  /// Set when a checkpoint is touched on the first run; cleared at level start.
  static inline bool isCheck = false;
  /// Raised at the end of the tutorial and cleared when play starts (and at level start);
  /// enemies stand still while it is raised.
  static inline bool tutComplete = false;

  /// Seconds on the level timer at the start of a level.
  static constexpr float kLevelSeconds = 1000;
  /// Seconds on the level timer after a rewarded continue (when it was below kLevelSeconds).
  static constexpr float kContinueSeconds = 250;
  /// Hit points after a rewarded continue, for a player at kContinueKeepsHealthFrom - 1 or less.
  static constexpr int kContinueHealth = 3;
  /// A player with this many hit points or more keeps them at a continue.
  static constexpr int kContinueKeepsHealthFrom = 15;
  /// Checkpoints needed to clear a level.
  static constexpr int kCheckpointsToClear = 3;
  /// Gems needed per level number.
  static constexpr int kGemsPerLevel = 10;

  /// Seconds before the tutorial's text box opens.
  static constexpr float kTextDelaySeconds = 1.5f;
  /// Seconds each prefix of the tutorial text stays on screen.
  static constexpr float kTypewriterSeconds = 0.0445f;
  /// Reach of the tutorial's forward probe, metres.
  static constexpr float kProbeLength = 8;
  /// Gems the tutorial asks for along with the pickup.
  static constexpr int kTutorialGems = 2;
  /// Seconds from the tutorial's completion to the launch (`Endtutorial`).
  static constexpr float kEndTutorialDelaySeconds = 4;
  /// Seconds from the launch to normal play (`StartGamePlay`).
  static constexpr float kStartPlayDelaySeconds = 2;
  /// Upward speed the launch gives the player, metres per second.
  static constexpr float kLaunchSpeed = 10;
  /// The chase camera during the launch, and in play, metres.
  static constexpr float kLaunchCameraDistance = 3;
  static constexpr float kLaunchCameraHeight = 0;
  static constexpr float kPlayCameraDistance = 15;
  static constexpr float kPlayCameraHeight = 10;
  /// The HUD's right-hand numbers after the tutorial, and the player's health.
  static constexpr int kAfterTutorialGemsShown = 10;
  static constexpr int kAfterTutorialCheckpointsShown = 4;
  static constexpr int kAfterTutorialHealth = 15;

  /// The tutorial's prompts, by index in `tutorialImages`.
  enum class Prompt { Steer = 0, JumpAndPlatform = 1, Checkpoint = 3 };
  /// The tutorial's voice lines, by index in `tutSounds`.
  enum class Voice { Steered = 0, Facing = 1, Wow = 2, Completed = 3, Hazard = 4, Launch = 5, Story = 6 };

  /// Name of the immediate-mode GUI skin; no operation uses it.
  std::string guiSkin;
  /// Gems collected in this level, raised by gems up to `currentLvl` × 10; reset at start.
  int coinsCollected = 0;
  /// Checkpoints touched in this level, raised by checkpoints up to 3; reset at start.
  int chkPcleared = 0;

  /// The game-over panel.
  Handle<SceneObject> gameOverObj;
  /// The in-play interface; hidden at game over, shown again by the continue.
  Handle<SceneObject> mainObj;
  /// The level-cleared panel.
  Handle<SceneObject> lvlClearObj;
  /// The top panel of the HUD; hidden while the tutorial runs.
  Handle<SceneObject> topPanel;
  /// Switched on when play starts after the tutorial.
  Handle<SceneObject> darkScene;
  /// The button that offers a rewarded video.
  Handle<SceneObject> watchAdBtn;
  /// The level's spawn points; with none, the player stays where it is.
  std::vector<Handle<SceneObject>> spawnPoint;
  /// A text label; no operation uses it.
  Handle<UiText> myText;
  /// The health text.
  Handle<UiText> myHTxt;
  /// The gem text, "collected/in level".
  Handle<UiText> myCoinTxt;
  /// The checkpoint text, "touched/in level".
  Handle<UiText> myChpTxt;
  /// The timer text, "m:ss".
  Handle<UiText> myTimerTxt;
  /// Carries the tutorial's text label; its parent is the tutorial's text box.
  Handle<SceneObject> tutText;
  /// Where the player starts the tutorial.
  Handle<SceneObject> spawDemo;
  /// Parent of every gem of the level scene; its children, in order, are the activation order.
  Handle<SceneObject> coinsContainer;
  /// Entry 0: the tutorial area; entry 1: the level area.
  std::vector<Handle<SceneObject>> sceneToOn;
  /// The tutorial's prompts.
  std::vector<Handle<SceneObject>> tutorialImages;
  /// The tutorial's voice clips.
  std::vector<SoundClip> tutSounds;
  /// The children of `coinsContainer`, appended at start in child order; scene data leaves it
  /// empty.
  std::vector<Handle<SceneObject>> coinsToCollect;

  /// Shows an interstitial advert if one has loaded.
  void ShowAd();
  /// Asks for the rewarded video; hides `watchAdBtn` when the manager still reports it loaded.
  void ShowRewardedAd();
  /// Shows an interstitial if one has loaded, then stops time.
  void Pause();
  /// Lets time run again (whatever the state of the level).
  void Resume();
  /// Loads the level scene again; the level number stays.
  void Restart();
  /// Loads the main menu.
  void Home();
  /// Loads the main menu and asks it to open on its level panel.
  void Next();

  /// The start of the level: timer, player placement, gems, totals, music; on the first run
  /// the tutorial's start instead.
  void OnStart() override;
  /// Countdown, HUD texts, the rewarded continue and the end-of-level tests.
  void OnFrame() override;
  /// The tutorial's practice steps; does nothing once the tutorial is done.
  void OnPhysicsStep() override;

 private:
  /// Moves the player to a random spawn point; with none it stays where it is.
  void MoveToRandomSpawnPoint(SceneObject& who);
  /// The rewarded continue: play goes on from a spawn point.
  void Continue();
  /// Game over or level clear, once each.
  void TestEndOfLevel();
  /// Writes `count`, and "/`total`" after it when given, as the label's text. The HUD is
  /// written every frame, so the text is rewritten in place and keeps its storage.
  static void SetCountText(const Handle<UiText>& label, int count, std::optional<int> total = std::nullopt);
  /// Activates every gem of the container up to `currentLvl` × 10 (at most those there are).
  void SwitchOnLevelGems();
  /// Starts the level music on the main camera.
  void StartMusic();
  /// Shows or hides the tutorial's text box (the parent of `tutText`).
  void ShowTextBox(bool shown);

  // The tutorial.
  /// The typewriter: the story text, one character more every kTypewriterSeconds.
  Routine ShowText();
  /// Whether "firsttime" reads empty.
  bool IsFirstRun() const;
  void SetPrompt(Prompt prompt, bool shown);
  /// Plays a voice line once at the main camera, at full volume.
  void PlayVoice(Voice voice);
  /// Launches the player, brings the camera close, stills the enemies; play follows.
  void Endtutorial();
  /// The hand-over to normal play in the level area.
  void StartGamePlay();
  /// Writes the chase camera's distance and height, if the main camera has one.
  void SetChaseCamera(float distance, float height);

  int i = 0;
  float timeLeft = 0;
  int coinsInLevel = 0;
  int chkPoint = 0;
  int min = 0;
  int sec = 0;
  Handle<Health> health;
  std::string myTime;
  bool isMoveS = false;
  bool isJumpS = false;
  bool isTutCompleteS = false;
  bool isWow = false;
  bool isEnemyHit = false;
  bool isTutStartS = false;
  bool isLvlClear = false;
  bool isGameOver = false;
  bool jumpTo = false;
  Handle<SceneObject> player;
  /// The collider the forward probe of the last physics step hit; empty when it hit nothing.
  Handle<Collider> hit;
  std::string fullText =
      "Hey Pim! You are new in this cubic town.You need gems to survive but  naughty pimmies will "
      "tease you. You are beginner. Lets do some practice to survive..Go!";
  std::string currentText;
  /// From a first-run start to the hand-over: the level area is not yet there, so a rewarded
  /// continue puts the player back at `spawDemo`.
  bool tutorialRunning_ = false;
};

}  // namespace ct
