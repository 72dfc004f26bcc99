// GUIManager, in sections:
//   the field table and the buttons' operations;
//   the start of a level (normal, or the tutorial's on the first run);
//   every frame: countdown, HUD, the rewarded continue, game over and level clear;
//   the tutorial: the typewriter, the practice steps, the launch and the hand-over to play.

#include "level_flow/GUIManager.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "ads/AdsManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "front_end/MainMenu.h"
#include "level_flow/StoredProgress.h"
#include "engine/input/Input.h"
#include "player/PlayerMove.h"
#include "engine/render/Camera.h"
#include "player/SmoothFollowCSharp.h"

namespace ct {

namespace {

/// Appends an integer written with at least `digits` digits after its sign ("-05" for -5 and
/// 2 digits). By hand rather than through a format string or a new string: the clock and the
/// HUD's counts are written every frame.
void AppendInteger(std::string& out, int value, int digits = 1) {
  // The sign is written apart, so a 32-bit value needs ten characters at most and the conversion
  // cannot run out of room.
  char text[16];
  const char* end = std::to_chars(std::begin(text), std::end(text), std::abs(value)).ptr;
  const int written = int(end - text);
  if (value < 0) out += '-';
  // Pads on the left only: 7 with two digits becomes "07", while 123 keeps all three.
  if (written < digits) out.append(std::size_t(digits - written), '0');
  out.append(text, std::size_t(written));
}

}  // namespace

// The names are used beyond this table: the tutorial passes "Endtutorial" and "StartGamePlay" to
// Invoke as strings, so a rename has to be made in both places.
void GUIManager::Describe(ComponentTypeBuilder<GUIManager>& t) {
  t.Name("GUIManager");
  t.Field("guiSkin", &GUIManager::guiSkin);
  t.Field("coinsCollected", &GUIManager::coinsCollected);
  t.Field("chkPcleared", &GUIManager::chkPcleared);
  t.Field("i", &GUIManager::i);
  t.Field("timeLeft", &GUIManager::timeLeft);
  t.Field("coinsInLevel", &GUIManager::coinsInLevel);
  t.Field("chkPoint", &GUIManager::chkPoint);
  t.Field("min", &GUIManager::min);
  t.Field("sec", &GUIManager::sec);
  t.Field("health", &GUIManager::health);
  t.Field("myTime", &GUIManager::myTime);
  t.Field("isMoveS", &GUIManager::isMoveS);
  t.Field("isJumpS", &GUIManager::isJumpS);
  t.Field("isTutCompleteS", &GUIManager::isTutCompleteS);
  t.Field("isWow", &GUIManager::isWow);
  t.Field("isEnemyHit", &GUIManager::isEnemyHit);
  t.Field("isTutStartS", &GUIManager::isTutStartS);
  t.Field("gameOverObj", &GUIManager::gameOverObj);
  t.Field("mainObj", &GUIManager::mainObj);
  t.Field("lvlClearObj", &GUIManager::lvlClearObj);
  t.Field("topPanel", &GUIManager::topPanel);
  t.Field("darkScene", &GUIManager::darkScene);
  t.Field("watchAdBtn", &GUIManager::watchAdBtn);
  t.Field("spawnPoint", &GUIManager::spawnPoint);
  t.Field("myText", &GUIManager::myText);
  t.Field("myHTxt", &GUIManager::myHTxt);
  t.Field("myCoinTxt", &GUIManager::myCoinTxt);
  t.Field("myChpTxt", &GUIManager::myChpTxt);
  t.Field("myTimerTxt", &GUIManager::myTimerTxt);
  t.Field("tutText", &GUIManager::tutText);
  t.Field("spawDemo", &GUIManager::spawDemo);
  t.Field("coinsContainer", &GUIManager::coinsContainer);
  t.Field("sceneToOn", &GUIManager::sceneToOn);
  t.Field("tutorialImages", &GUIManager::tutorialImages);
  t.Field("tutSounds", &GUIManager::tutSounds);
  t.Field("isLvlClear", &GUIManager::isLvlClear);
  t.Field("isGameOver", &GUIManager::isGameOver);
  t.Field("jumpTo", &GUIManager::jumpTo);
  t.Field("player", &GUIManager::player);
  t.Field("coinsToCollect", &GUIManager::coinsToCollect);
  t.Field("hit", &GUIManager::hit);
  t.Field("fullText", &GUIManager::fullText);
  t.Field("currentText", &GUIManager::currentText);
  t.Operation("ShowAd", &GUIManager::ShowAd);
  t.Operation("ShowRewardedAd", &GUIManager::ShowRewardedAd);
  t.Operation("Pause", &GUIManager::Pause);
  t.Operation("Resume", &GUIManager::Resume);
  t.Operation("Restart", &GUIManager::Restart);
  t.Operation("Home", &GUIManager::Home);
  t.Operation("Next", &GUIManager::Next);
  t.Operation("Endtutorial", &GUIManager::Endtutorial);
  t.Operation("StartGamePlay", &GUIManager::StartGamePlay);
}

// ---- The buttons' operations --------------------------------------------------------------

void GUIManager::ShowAd() { AdsManager::defaultManager().ShowPauseAd(); }

// Does not wait for the outcome: OnFrame picks that up from the adSeen and adNotSeen flags. The
// button is hidden only when a reward is loaded, so otherwise it stays there to be pressed again.
void GUIManager::ShowRewardedAd() {
  AdsManager& ads = AdsManager::defaultManager();
  ads.UserOptToWatchAd();
  if (ads.RewardLoaded()) {
    if (SceneObject* button = watchAdBtn.Get()) button->SetActive(false);
  }
}

// The time scale stays at 0 until Resume, Continue or the next OnStart sets it back to 1.
void GUIManager::Pause() {
  AdsManager::defaultManager().ShowPauseAd();
  GetEngine().GetTime().SetTimeScale(0);
}

void GUIManager::Resume() { GetEngine().GetTime().SetTimeScale(1); }

// Leaves the time scale alone, even at 0 after a pause or a cleared level; OnStart restores it
// when the level starts.
void GUIManager::Restart() { GetEngine().LoadScene(kLevelSceneName); }

void GUIManager::Home() { GetEngine().LoadScene(kMainMenuSceneName); }

void GUIManager::Next() {
  GetEngine().LoadScene(kMainMenuSceneName);
  // A static flag, so it outlives this scene's objects.
  MainMenu::isNext = true;
}

// ---- The start of a level -----------------------------------------------------------------

void GUIManager::MoveToRandomSpawnPoint(SceneObject& who) {
  // With no spawn points, or when the drawn entry yields no object, `who` stays where it is and
  // keeps its speed.
  if (spawnPoint.empty()) return;
  const int r = GetEngine().GetRandom().Range(0, int(spawnPoint.size()));
  const SceneObject* at = spawnPoint[std::size_t(r)].Get();
  if (!at) return;
  who.transform.SetPosition(at->transform.Position());
  // The player arrives standing, not with the speed it had where it fell or stood.
  if (RigidBody* body = who.GetComponent<RigidBody>()) body->SetVelocity(Vec3(0));
}

// Collects the container's children behind whatever coinsToCollect already holds, then switches on
// the first ones in list order. It runs once per level, from OnStart or, after the tutorial, from
// StartGamePlay; a second call would append the same children again.
void GUIManager::SwitchOnLevelGems() {
  if (SceneObject* container = coinsContainer.Get()) {
    for (const auto& child : container->Children()) coinsToCollect.emplace_back(child.get());
  }
  // Never more gems than the container holds.
  const int wanted = MainMenu::currentLvl * kGemsPerLevel;
  // Bounded by the list as well: if 15 gems are wanted and the list has 12, all 12 go on.
  for (int g = 0; g < wanted && g < int(coinsToCollect.size()); ++g) {
    if (SceneObject* gem = coinsToCollect[std::size_t(g)].Get()) gem->SetActive(true);
  }
}

void GUIManager::StartMusic() {
  if (Camera* camera = Camera::Main(GetScene())) {
    if (AudioSource* music = camera->Object().GetComponent<AudioSource>()) music->Play();
  }
}

// The box is the text's parent object, so hiding it takes the text along.
void GUIManager::ShowTextBox(bool shown) {
  if (SceneObject* text = tutText.Get()) {
    if (SceneObject* box = text->Parent()) box->SetActive(shown);
  }
}

// Resets the shared state, then takes one of two ways. The first run sets up the tutorial area and
// leaves the level's own setup to StartGamePlay; other runs do that setup here. The player and its
// health are looked up last, for both.
void GUIManager::OnStart() {
  Engine& engine = GetEngine();
  Scene& scene = GetScene();
  engine.GetTime().SetTimeScale(1);

  isTutStartS = false;
  timeLeft = kLevelSeconds;
  tutComplete = false;
  isTutCompleteS = false;
  isEnemyHit = false;
  isCheck = false;
  isMoveS = false;
  isJumpS = false;
  onFloor = false;

  ShowTextBox(false);

  if (IsFirstRun()) {
    // Kept apart from the stored first-run state because the tutorial is stored as complete before
    // the player has left its area; this flag holds until StartGamePlay, and Continue goes by it.
    tutorialRunning_ = true;
    if (SceneObject* who = scene.FindWithTag(kPlayerTag); who && spawDemo) {
      who->transform.SetPosition(spawDemo->transform.Position());
    }
    if (!sceneToOn.empty()) {
      if (SceneObject* area = sceneToOn[0].Get()) area->SetActive(true);
    }
    if (SceneObject* panel = topPanel.Get()) panel->SetActive(false);
    StartRoutine(ShowText());
  } else {
    isLvlClear = false;
    isGameOver = false;
    coinsCollected = 0;
    chkPcleared = 0;
    chkPoint = int(scene.FindAllWithTag(kRespawnTag).size());
    if (SceneObject* who = scene.FindWithTag(kPlayerTag)) MoveToRandomSpawnPoint(*who);
    if (sceneToOn.size() > 1) {
      if (SceneObject* level = sceneToOn[1].Get()) level->SetActive(true);
    }
    SwitchOnLevelGems();
    Log::Info("curent lvl" + std::to_string(MainMenu::currentLvl));
    // Counted after the level area and its gems have been switched on, so the total is taken from
    // the level as it will be played.
    coinsInLevel = int(scene.FindAllWithTag(kCoinTag).size());
    StartMusic();
  }

  SceneObject* who = scene.FindWithTag(kPlayerTag);
  // Without a player the handle is null, and OnFrame then leaves the health label as it is.
  health = who ? who->GetComponent<Health>() : nullptr;
  // The flag is static: left set by an earlier level, it would open the game-over panel in the
  // first frame.
  AdsManager::adNotSeen = false;
  player = who;
}

// ---- Every frame --------------------------------------------------------------------------

void GUIManager::SetCountText(const Handle<UiText>& label, int count, std::optional<int> total) {
  UiText* l = label.Get();
  if (!l) return;
  l->text.clear();
  AppendInteger(l->text, count);
  if (!total) return;
  l->text += '/';
  AppendInteger(l->text, *total);
}

void GUIManager::OnFrame() {
  if (timeLeft > 0) timeLeft -= GetEngine().GetTime().FrameTime();

  min = int(std::floor(timeLeft / 60));
  // With 125.5 seconds left, `min` is 2 and the remaining 5.5 floors to 5, which reads "2:05".
  sec = int(std::floor(timeLeft - 60 * float(min)));
  myTime.clear();
  AppendInteger(myTime, min, 1);
  myTime += ':';
  AppendInteger(myTime, sec, 2);

  if (const Health* h = health.Get()) SetCountText(myHTxt, h->currentHealth);
  SetCountText(myCoinTxt, coinsCollected, coinsInLevel);
  SetCountText(myChpTxt, chkPcleared, chkPoint);
  if (UiText* l = myTimerTxt.Get()) l->text = myTime;

  // ShowText steps `i` to the text's length one typing pause after the last prefix, so that prefix
  // can still be read before the box goes.
  if (i == int(fullText.size())) ShowTextBox(false);

  // Comes first because it clears both advert flags and restores health and time: the panel is not
  // reopened below, and TestEndOfLevel does not end the game again in the same frame.
  if (AdsManager::adSeen) Continue();
  // Nothing here clears the flag, so the panel is switched on every frame until Continue or
  // OnStart does.
  if (AdsManager::adNotSeen) {
    if (SceneObject* panel = gameOverObj.Get()) panel->SetActive(true);
  }
  TestEndOfLevel();
}

// Undoes the game-over branch of TestEndOfLevel after a rewarded advert: the player is moved and
// made alive again, the HUD returns, the panel closes and isGameOver is released so that a later
// death counts anew.
void GUIManager::Continue() {
  SceneObject* who = GetScene().FindWithTag(kPlayerTag);
  // The level area is not there yet during the tutorial: play goes on where the tutorial began.
  if (who && tutorialRunning_ && spawDemo) {
    who->transform.SetPosition(spawDemo->transform.Position());
    if (RigidBody* body = who->GetComponent<RigidBody>()) body->SetVelocity(Vec3(0));
  } else if (who) {
    MoveToRandomSpawnPoint(*who);
  }
  GetEngine().GetTime().SetTimeScale(1);
  isGameOver = false;
  if (who) {
    if (PlayerMove* move = who->GetComponent<PlayerMove>()) {
      move->death = false;
      if (Animator* animator = move->animator.Get()) animator->SetBool("Death", false);
    }
  }
  Health::isDeath = false;
  if (SceneObject* hud = mainObj.Get()) hud->SetActive(true);
  if (Health* h = who ? who->GetComponent<Health>() : nullptr) {
    // Only low health is raised; at kContinueKeepsHealthFrom or above the player keeps what it
    // has.
    if (h->currentHealth < kContinueKeepsHealthFrom) h->currentHealth = kContinueHealth;
  }
  // The time is replaced, not added to, and this also happens when a death rather than the clock
  // ended the play.
  if (timeLeft < kLevelSeconds) timeLeft = kContinueSeconds;
  // Clearing the flag makes one advert worth one continue; otherwise OnFrame would call this again
  // every frame.
  AdsManager::adSeen = false;
  AdsManager::adNotSeen = false;
  if (SceneObject* panel = gameOverObj.Get()) panel->SetActive(false);
}

// Game over is tested first, so a level cannot be cleared in a frame where the player is dead or
// the time is up. Both outcomes are latched by a flag, since OnFrame calls this every frame and
// would otherwise ask for an advert each time.
void GUIManager::TestEndOfLevel() {
  if (Health::isDeath || timeLeft <= 0) {
    if (isGameOver) return;
    if (SceneObject* panel = gameOverObj.Get()) panel->SetActive(true);
    if (SceneObject* hud = mainObj.Get()) hud->SetActive(false);
    ShowAd();
    isGameOver = true;
    return;
  }
  const int level = MainMenu::currentLvl;
  // Both goals have to be met, and the gem goal grows with the level: level 3 needs three times
  // kGemsPerLevel.
  if (coinsCollected < level * kGemsPerLevel || chkPcleared < kCheckpointsToClear || isLvlClear) return;
  StoredProgress* stored = StoredProgress::Of(GetEngine());
  if (stored) stored->RaiseProgressAfterClearing(level);
  if (SceneObject* panel = lvlClearObj.Get()) panel->SetActive(true);
  ShowAd();
  GetEngine().GetTime().SetTimeScale(0);
  isLvlClear = true;
  Log::Info(std::to_string(level) + " " + std::to_string(stored ? stored->LvlCleared() : 0));
}

// ---- The tutorial ---------------------------------------------------------------------------

bool GUIManager::IsFirstRun() const {
  const StoredProgress* stored = StoredProgress::Of(GetEngine());
  return stored && stored->IsFirstRun();
}

// The enum's value is the index into tutorialImages, so their order has to match; a prompt beyond
// the list is ignored.
void GUIManager::SetPrompt(Prompt prompt, bool shown) {
  const auto k = std::size_t(prompt);
  if (k >= tutorialImages.size()) return;
  if (SceneObject* image = tutorialImages[k].Get()) image->SetActive(shown);
}

// Voices are indexed like the prompts, with missing clips skipped. The clip plays at the main
// camera, or at this object when there is none.
void GUIManager::PlayVoice(Voice voice) {
  const auto k = std::size_t(voice);
  if (k >= tutSounds.size()) return;
  const Camera* camera = Camera::Main(GetScene());
  const Vec3 at = camera ? camera->Object().transform.Position() : GetTransform().Position();
  AudioSource::PlayClipAtPoint(GetEngine(), tutSounds[k], at, 1);
}

Routine GUIManager::ShowText() {
  co_await WaitForSeconds{kTextDelaySeconds};
  ShowTextBox(true);
  // Keeps the story voice to one playing until OnStart clears the flag.
  if (!isTutStartS) {
    PlayVoice(Voice::Story);
    isTutStartS = true;
  }
  // The prefixes run from the empty one to all but the last character; once `i` reaches the
  // text's length the frame hides the box.
  for (i = 0; i < int(fullText.size()); ++i) {
    currentText = fullText.substr(0, std::size_t(i));
    if (SceneObject* text = tutText.Get()) {
      if (UiText* label = text->GetComponent<UiText>()) label->text = currentText;
    }
    co_await WaitForSeconds{kTypewriterSeconds};
  }
}

// Runs the tutorial's practice steps, and only on a first run. Flags carry progress from one
// physics step to the next: the ray test at the end sets jumpTo and isEnemyHit, and the tests
// above it act on them from the following step.
void GUIManager::OnPhysicsStep() {
  if (!IsFirstRun()) return;
  Engine& engine = GetEngine();
  const Input& input = engine.GetInput();

  // A held joystick hides the steering prompt and a touch elsewhere shows it; with neither, the
  // prompt stays as it was.
  if (input.TouchCount() > 0 || moveJoy) {
    if (moveJoy) {
      SetPrompt(Prompt::Steer, false);
      if (!isMoveS) {
        PlayVoice(Voice::Steered);
        isMoveS = true;
      }
    } else {
      SetPrompt(Prompt::Steer, true);
    }
  }

  // The jump must have been made and the player be on the floor with isCheck set. isTutCompleteS
  // keeps later steps from scheduling the launch again.
  if (isCheck && onFloor && jumpTo && !isTutCompleteS) {
    PlayVoice(Voice::Completed);
    if (StoredProgress* stored = StoredProgress::Of(engine)) stored->CompleteTutorial();
    Invoke("Endtutorial", kEndTutorialDelaySeconds);
    isTutCompleteS = true;
  }

  if (onFloor && coinsCollected >= kTutorialGems) {
    SetPrompt(Prompt::JumpAndPlatform, false);
    if (!isWow) {
      PlayVoice(Voice::Wow);
      isWow = true;
    }
  }

  // Consumes the flag, so each hazard noted by the ray test below is voiced once.
  if (isEnemyHit) {
    PlayVoice(Voice::Hazard);
    isEnemyHit = false;
  }

  SceneObject* who = player.Get();
  if (!who) return;
  // Probes from the player's position along the way it faces, since the direction is turned from
  // its local space into the world's.
  const std::optional<RaycastHit> probe =
      PhysicsWorld::Of(engine).Raycast(who->transform.Position(), who->transform.TransformDirection(kWorldForward), kProbeLength);
  // Set to null on a miss, so the field does not keep the collider of an earlier step.
  hit = probe ? probe->collider : nullptr;
  if (!probe) return;
  Log::Info("raycast");
  // Every test reads the tag anew: an object untagged by one test matches none of the later ones.
  SceneObject& faced = probe->collider->Object();
  // The prompt is renewed at each step that faces the object, the voice plays once, and the tag
  // stays until jump is pressed while facing it. A jump made facing elsewhere does not count.
  if (faced.tag == kPushableTag && !jumpTo) {
    SetPrompt(Prompt::JumpAndPlatform, true);
    if (!isJumpS) {
      PlayVoice(Voice::Facing);
      isJumpS = true;
    }
    if (input.GetButtonDown("Jump")) {
      SetPrompt(Prompt::JumpAndPlatform, false);
      jumpTo = true;
      PlayVoice(Voice::Wow);
      faced.tag = kUntagged;
    }
  }
  if (faced.tag == kMovingPlatformTag) {
    SetPrompt(Prompt::JumpAndPlatform, true);
    // No flag is needed here: removing the tag below means this platform cannot match again.
    PlayVoice(Voice::Facing);
    if (faced.tag == kMovingPlatformTag) faced.tag = kUntagged;
  }
  if (faced.tag == kHazardTag && !isEnemyHit) {
    // Untagged at first sight, so the same object does not raise the flag again at the next step.
    faced.tag = kUntagged;
    isEnemyHit = true;
  }
  // This tag is left in place, so the prompt is set again at every step that faces the checkpoint.
  if (faced.tag == kRespawnTag) SetPrompt(Prompt::Checkpoint, true);
}

void GUIManager::SetChaseCamera(float distance, float height) {
  Camera* camera = Camera::Main(GetScene());
  if (SmoothFollowCSharp* chase = camera ? camera->Object().GetComponent<SmoothFollowCSharp>() : nullptr) {
    chase->distance = distance;
    chase->height = height;
  }
}

// Launches the player and pulls the camera to its launch distance, then leaves the hand-over to
// StartGamePlay after a delay that gives the flight its time.
void GUIManager::Endtutorial() {
  if (SceneObject* who = player.Get()) {
    if (RigidBody* body = who->GetComponent<RigidBody>()) {
      // The push goes along this object's up axis, not the player's, and as a velocity change it
      // does not depend on the body's mass.
      body->AddForce(kLaunchSpeed * GetTransform().Up(), ForceMode::VelocityChange);
    }
  }
  SetChaseCamera(kLaunchCameraDistance, kLaunchCameraHeight);
  if (!tutComplete) {
    PlayVoice(Voice::Launch);
    tutComplete = true;
  }
  Invoke("StartGamePlay", kStartPlayDelaySeconds);
}

// Does for the first run what OnStart does at once for the others. The level area goes on before
// the player is moved there, and the tutorial area goes off only afterwards, so the player is not
// left without either.
void GUIManager::StartGamePlay() {
  if (sceneToOn.size() > 1) {
    if (SceneObject* level = sceneToOn[1].Get()) level->SetActive(true);
  }
  if (SceneObject* who = GetScene().FindWithTag(kPlayerTag)) MoveToRandomSpawnPoint(*who);
  if (!sceneToOn.empty()) {
    if (SceneObject* area = sceneToOn[0].Get()) area->SetActive(false);
  }
  // From here on Continue uses the random spawn points instead of the tutorial's start.
  tutorialRunning_ = false;
  SetChaseCamera(kPlayCameraDistance, kPlayCameraHeight);
  StartMusic();
  if (SceneObject* panel = topPanel.Get()) panel->SetActive(true);
  // What was collected while practising is dropped, so it does not count towards clearing the
  // level.
  coinsCollected = 0;
  chkPcleared = 0;
  // These totals are constants, not tag counts as in OnStart. They feed the HUD; TestEndOfLevel
  // goes by kGemsPerLevel and kCheckpointsToClear instead.
  coinsInLevel = kAfterTutorialGemsShown;
  chkPoint = kAfterTutorialCheckpointsShown;
  if (Health* h = health.Get()) h->currentHealth = kAfterTutorialHealth;
  if (SceneObject* dark = darkScene.Get()) dark->SetActive(true);
  SwitchOnLevelGems();
  tutComplete = false;
}

}  // namespace ct
