// GUIManager: the field table and operations; the start of a level; the frame (countdown, HUD,
// the rewarded continue, game over and level clear).

#include "level_flow/GUIManager.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "ads/AdsManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "front_end/MainMenu.h"
#include "level_flow/StoredProgress.h"
#include "player/PlayerMove.h"
#include "engine/render/Camera.h"

namespace ct {

namespace {

/// An integer written with at least `digits` digits after its sign ("-05" for -5 and 2 digits).
std::string PaddedInteger(int value, int digits) {
  std::string text = fmt::format("{:0{}}", std::abs(value), digits);
  return value < 0 ? "-" + text : text;
}

}  // namespace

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
  t.Field("fullText", &GUIManager::fullText);
  t.Field("currentText", &GUIManager::currentText);
  t.Operation("ShowAd", &GUIManager::ShowAd);
  t.Operation("ShowRewardedAd", &GUIManager::ShowRewardedAd);
  t.Operation("Pause", &GUIManager::Pause);
  t.Operation("Resume", &GUIManager::Resume);
  t.Operation("Restart", &GUIManager::Restart);
  t.Operation("Home", &GUIManager::Home);
  t.Operation("Next", &GUIManager::Next);
}

// ---- The buttons' operations --------------------------------------------------------------

void GUIManager::ShowAd() { AdsManager::defaultManager().ShowPauseAd(); }

void GUIManager::ShowRewardedAd() {
  AdsManager& ads = AdsManager::defaultManager();
  ads.UserOptToWatchAd();
  if (ads.RewardLoaded()) {
    if (SceneObject* button = watchAdBtn.Get()) button->SetActive(false);
  }
}

void GUIManager::Pause() {
  AdsManager::defaultManager().ShowPauseAd();
  GetEngine().GetTime().SetTimeScale(0);
}

void GUIManager::Resume() { GetEngine().GetTime().SetTimeScale(1); }

void GUIManager::Restart() { GetEngine().LoadScene(kLevelSceneName); }

void GUIManager::Home() { GetEngine().LoadScene(kMainMenuSceneName); }

void GUIManager::Next() {
  GetEngine().LoadScene(kMainMenuSceneName);
  MainMenu::isNext = true;
}

// ---- The start of a level -----------------------------------------------------------------

void GUIManager::MoveToRandomSpawnPoint(SceneObject& who) {
  if (spawnPoint.empty()) return;
  const int r = GetEngine().GetRandom().Range(0, int(spawnPoint.size()));
  const SceneObject* at = spawnPoint[std::size_t(r)].Get();
  if (!at) return;
  who.transform.SetPosition(at->transform.Position());
  // The player arrives standing, not with the speed it had where it fell or stood.
  if (RigidBody* body = who.GetComponent<RigidBody>()) body->SetVelocity(Vec3(0));
}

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

  if (SceneObject* text = tutText.Get()) {
    if (SceneObject* box = text->Parent()) box->SetActive(false);
  }

  // The first-run tutorial comes later; until then every start is a normal one.
  isLvlClear = false;
  isGameOver = false;
  coinsCollected = 0;
  chkPcleared = 0;
  chkPoint = int(scene.FindAllWithTag(kRespawnTag).size());
  if (SceneObject* who = scene.FindWithTag(kPlayerTag)) MoveToRandomSpawnPoint(*who);
  if (sceneToOn.size() > 1) {
    if (SceneObject* level = sceneToOn[1].Get()) level->SetActive(true);
  }
  if (SceneObject* container = coinsContainer.Get()) {
    for (const auto& child : container->Children()) coinsToCollect.emplace_back(child.get());
  }
  Log::Info("curent lvl" + std::to_string(MainMenu::currentLvl));
  // Never more gems than the container holds.
  const int wanted = MainMenu::currentLvl * kGemsPerLevel;
  for (int g = 0; g < wanted && g < int(coinsToCollect.size()); ++g) {
    if (SceneObject* gem = coinsToCollect[std::size_t(g)].Get()) gem->SetActive(true);
  }
  coinsInLevel = int(scene.FindAllWithTag(kCoinTag).size());
  if (Camera* camera = Camera::Main(scene)) {
    if (AudioSource* music = camera->Object().GetComponent<AudioSource>()) music->Play();
  }

  SceneObject* who = scene.FindWithTag(kPlayerTag);
  health = who ? who->GetComponent<Health>() : nullptr;
  AdsManager::adNotSeen = false;
  player = who;
}

// ---- Every frame --------------------------------------------------------------------------

void GUIManager::SetText(const Handle<UiText>& label, std::string text) {
  if (UiText* l = label.Get()) l->text = std::move(text);
}

void GUIManager::OnFrame() {
  if (timeLeft > 0) timeLeft -= GetEngine().GetTime().FrameTime();

  min = int(std::floor(timeLeft / 60));
  sec = int(std::floor(timeLeft - 60 * float(min)));
  myTime = PaddedInteger(min, 1) + ":" + PaddedInteger(sec, 2);

  if (const Health* h = health.Get()) SetText(myHTxt, std::to_string(h->currentHealth));
  SetText(myCoinTxt, std::to_string(coinsCollected) + "/" + std::to_string(coinsInLevel));
  SetText(myChpTxt, std::to_string(chkPcleared) + "/" + std::to_string(chkPoint));
  SetText(myTimerTxt, myTime);

  if (i == int(fullText.size())) {
    if (SceneObject* text = tutText.Get()) {
      if (SceneObject* box = text->Parent()) box->SetActive(false);
    }
  }

  if (AdsManager::adSeen) Continue();
  if (AdsManager::adNotSeen) {
    if (SceneObject* panel = gameOverObj.Get()) panel->SetActive(true);
  }
  TestEndOfLevel();
}

void GUIManager::Continue() {
  SceneObject* who = GetScene().FindWithTag(kPlayerTag);
  if (who) MoveToRandomSpawnPoint(*who);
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
    if (h->currentHealth < kContinueKeepsHealthFrom) h->currentHealth = kContinueHealth;
  }
  if (timeLeft < kLevelSeconds) timeLeft = kContinueSeconds;
  AdsManager::adSeen = false;
  AdsManager::adNotSeen = false;
  if (SceneObject* panel = gameOverObj.Get()) panel->SetActive(false);
}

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
  if (coinsCollected < level * kGemsPerLevel || chkPcleared < kCheckpointsToClear || isLvlClear) return;
  StoredProgress* stored = StoredProgress::Of(GetEngine());
  if (stored) stored->RaiseProgressAfterClearing(level);
  if (SceneObject* panel = lvlClearObj.Get()) panel->SetActive(true);
  ShowAd();
  GetEngine().GetTime().SetTimeScale(0);
  isLvlClear = true;
  Log::Info(std::to_string(level) + " " + std::to_string(stored ? stored->LvlCleared() : 0));
}

}  // namespace ct
