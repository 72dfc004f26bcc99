/*
 * Runs the menu scene from its start to the level load. OnCreate copies the share texts, OnStart
 * reads the stored progress to unlock buttons and set the music images, and button presses then
 * arrive as the operations named in Describe. Loadlevel hands over to OnFrame, which moves the
 * loading bar while isLoad is set, and to a timed PlayLevel, which changes the scene. Switch
 * presses change the images first and then go through StoreSwitch to the store. Failures of the
 * store or the system services end as log lines, and the menu carries on.
 */
#include "front_end/MainMenu.h"

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemShell.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElements.h"
#include "front_end/FrontEndSettings.h"
#include "level_flow/StoredProgress.h"
#include "engine/scene/Tags.h"
#include "engine/render/Camera.h"

namespace ct {

namespace {
constexpr float kBannerDelaySeconds = 0.2f;
constexpr float kLoadSeconds = 2.0f;
// Tied to kLoadSeconds: 0.5 per second over 2 seconds adds 1.0 to the fill, so changing one of the
// two calls for changing the other.
constexpr float kLoadBarFillPerSecond = 0.5f;
constexpr float kShareNoticeSeconds = 2.5f;
constexpr int kLockOverlayChild = 1;
constexpr int kCanvasChildHiddenOnPlay = 4;
constexpr std::string_view kLevelScene = "3D Demo Scene";
}  // namespace

// The strings are what scene data and Invoke use, so a method can be renamed freely but its string
// cannot.
void MainMenu::Describe(ComponentTypeBuilder<MainMenu>& t) {
  t.Name("MainMenu");
  t.Field("lvlObj", &MainMenu::lvlObj);
  t.Field("SoundOn", &MainMenu::SoundOn);
  t.Field("soundOff", &MainMenu::soundOff);
  t.Field("MusicOn", &MainMenu::MusicOn);
  t.Field("musicOff", &MainMenu::musicOff);
  t.Field("quitPanel", &MainMenu::quitPanel);
  t.Field("levelPanel", &MainMenu::levelPanel);
  t.Field("loadBar", &MainMenu::loadBar);
  t.Field("shareNotice", &MainMenu::shareNotice);
  t.Operation("SoundOnIt", &MainMenu::SoundOnIt);
  t.Operation("SoundOffIt", &MainMenu::SoundOffIt);
  t.Operation("MusicOnIt", &MainMenu::MusicOnIt);
  t.Operation("MusicOffIt", &MainMenu::MusicOffIt);
  t.Operation("Loadlevel", &MainMenu::Loadlevel);
  t.Operation("Ad", &MainMenu::Ad);
  t.Operation("ShowNative", &MainMenu::ShowNative);
  t.Operation("PlayLevel", &MainMenu::PlayLevel);
  t.Operation("MoreGames", &MainMenu::MoreGames);
  t.Operation("Share", &MainMenu::Share);
  t.Operation("PrivacyPolicy", &MainMenu::PrivacyPolicy);
  t.Operation("Quit", &MainMenu::Quit);
  // Private, but reached by name through timed calls.
  t.Operation("ShowBanner", &MainMenu::ShowBanner);
  t.Operation("HideShareNotice", &MainMenu::HideShareNotice);
}

void MainMenu::SetActive(const Handle<SceneObject>& o, bool active) {
  if (SceneObject* object = o.Get()) object->SetActive(active);
}

void MainMenu::OnCreate() {
  // Without settings both share texts stay empty, and Share then answers that there is nothing to
  // share.
  if (const FrontEndSettings* settings = FrontEndSettings::Of(GetEngine())) {
    shareSubject = settings->shareSubject;
    shareMessage = settings->shareMessage;
  }
}

void MainMenu::OnStart() {
  GetEngine().GetTime().SetTimeScale(1);
  isLoad = false;
  StoredProgress* progress = StoredProgress::Of(GetEngine());
  if (!progress) {
    // Leaving here also skips the banner, the music images and the level panel, since they all
    // come after this check.
    Log::Error("MainMenu has no stored progress to read; the menu stays as the scene sets it", ContextPath());
    return;
  }
  Log::Info(fmt::format("lvl {}", progress->LvlCleared()), ContextPath());

  // Buttons 0 … "LvlCleared", and never past the last button (all levels cleared).
  const int unlocked = progress->UnlockedLevelButtons(int(lvlObj.size()));
  // With "LvlCleared" at 2, buttons 0, 1 and 2 lose their overlay, which opens levels 1 to 3.
  // Later buttons are not touched and keep the state the scene gave them.
  for (int i = 0; i < unlocked; ++i) {
    SceneObject* button = lvlObj[std::size_t(i)].Get();
    if (!button) continue;
    // A button without its lock overlay has nothing to hide.
    if (Transform* lock = button->transform.GetChild(kLockOverlayChild)) lock->Object().SetActive(false);
  }

  Invoke("ShowBanner", kBannerDelaySeconds);
  // Must come before MusicOn is read, so that a first run shows the default and not a missing
  // value. The Flush below then writes the defaults out.
  progress->ApplyFirstRunSwitchDefaults();
  const bool musicOn = progress->MusicOn();
  SetActive(MusicOn, musicOn);
  SetActive(musicOff, !musicOn);
  if (auto r = progress->Flush(); !r) Log::Error(r.Message(), ContextPath());
  if (isNext) SetActive(levelPanel, true);
}

void MainMenu::OnFrame() {
  if (isLoad) {
    if (UiImage* bar = loadBar.Get()) {
      // Scaled by the frame's time, so the bar fills at the same speed at any frame rate.
      bar->SetFillAmount(bar->FillAmount() + GetEngine().GetTime().FrameTime() * kLoadBarFillPerSecond);
    }
  }
  if (GetEngine().GetInput().GetButtonDown("Escape")) {
    SetActive(quitPanel, true);
    // The tagged object is optional; without one only the panel opens.
    if (SceneObject* player = GetScene().FindWithTag(kPlayerTag)) player->SetActive(false);
  }
}

// The flush follows each press directly, so a switch does not depend on a later save. If it fails,
// the error is logged and the images keep showing the new state.
void MainMenu::StoreSwitch(bool sound, bool on) {
  StoredProgress* progress = StoredProgress::Of(GetEngine());
  if (!progress) {
    Log::Error("MainMenu has no stored progress to write the switch to", ContextPath());
    return;
  }
  if (sound) {
    progress->SetSoundOn(on);
  } else {
    progress->SetMusicOn(on);
  }
  if (auto r = progress->Flush(); !r) Log::Error(r.Message(), ContextPath());
}

// Acts on the sound source that is playing now; the stored value is written separately by
// StoreSwitch. A scene without a main camera, or a camera without a source, is left as it is.
void MainMenu::MuteMusic(bool mute) {
  Camera* camera = Camera::Main(GetScene());
  if (!camera) return;
  if (AudioSource* music = camera->Object().GetComponent<AudioSource>()) music->mute = mute;
}

// Named after the image being pressed, not the result: pressing the "on" image turns sound off,
// hence the false passed to the store. The other three switch operations follow the same pattern.
void MainMenu::SoundOnIt() {
  SetActive(SoundOn, false);
  SetActive(soundOff, true);
  StoreSwitch(/*sound=*/true, false);
}

void MainMenu::SoundOffIt() {
  SetActive(SoundOn, true);
  SetActive(soundOff, false);
  StoreSwitch(/*sound=*/true, true);
}

void MainMenu::MusicOnIt() {
  SetActive(MusicOn, false);
  SetActive(musicOff, true);
  MuteMusic(true);
  StoreSwitch(/*sound=*/false, false);
}

void MainMenu::MusicOffIt() {
  SetActive(MusicOn, true);
  SetActive(musicOff, false);
  MuteMusic(false);
  StoreSwitch(/*sound=*/false, true);
}

// The level number goes into a static member because this component belongs to the menu scene,
// while the value is still needed after the scene change.
void MainMenu::Loadlevel(int lvl) {
  currentLvl = lvl;
  Invoke("PlayLevel", kLoadSeconds);
  isLoad = true;
  // The bar is on a loading screen that stays hidden until a level loads.
  if (UiImage* bar = loadBar.Get()) {
    // Walks up from the bar and activates each parent, since an active bar under an inactive
    // parent would stay hidden. The walk stops at the first object with a Canvas, which is not
    // switched itself.
    for (SceneObject* o = &bar->Object(); o && !o->GetComponent<Canvas>(); o = o->Parent()) o->SetActive(true);
  }
  AdsManager::defaultManager().ShowPreLevelAd();
}

void MainMenu::Ad() { AdsManager::defaultManager().ShowPreLevelAd(); }

void MainMenu::ShowNative() {}

// Can be reached as an operation of its own as well as from Loadlevel. It does not set currentLvl,
// so the level scene finds whatever value was there before.
void MainMenu::PlayLevel() {
  GetEngine().LoadScene(kLevelScene);
  SceneObject* canvas = GetScene().FindObject("Canvas");
  if (!canvas) return;
  if (Transform* child = canvas->transform.GetChild(kCanvasChildHiddenOnPlay)) child->Object().SetActive(false);
}

// The word in `what` only names the link in the log lines, so both callers share the same error
// handling.
void MainMenu::OpenLink(const std::string& url, const char* what) {
  SystemShell* shell = SystemShell::Of(GetEngine());
  if (!shell) {
    Log::Error(fmt::format("MainMenu cannot open the {}: no system services", what), ContextPath());
    return;
  }
  if (auto r = shell->OpenUrl(url); !r) Log::Error(fmt::format("{}: {}", what, r.Message()), ContextPath());
}

void MainMenu::MoreGames() {
  const FrontEndSettings* settings = FrontEndSettings::Of(GetEngine());
  OpenLink(settings ? settings->moreGamesUrl : std::string(), "more games link");
}

void MainMenu::PrivacyPolicy() {
  const FrontEndSettings* settings = FrontEndSettings::Of(GetEngine());
  OpenLink(settings ? settings->privacyPolicyUrl : std::string(), "privacy policy link");
}

void MainMenu::Share() {
  // The desktop has no share sheet: the text goes to the clipboard, and the note says so.
  std::string text = shareSubject;
  // The line break is added only between two texts: subject "A" and message "B" give "A", a break,
  // then "B", while either one alone goes out without a break.
  if (!shareSubject.empty() && !shareMessage.empty()) text += "\n";
  text += shareMessage;
  std::string note;
  SystemShell* shell = SystemShell::Of(GetEngine());
  // Tested before the clipboard is touched, so an empty share does not overwrite what the player
  // had copied.
  if (text.empty()) {
    note = "Nothing to share yet";
  } else if (!shell) {
    note = "Sharing is not available here";
  } else if (auto r = shell->SetClipboardText(text); !r) {
    Log::Error(r.Message(), ContextPath());
    note = "Could not copy to the clipboard";
  } else {
    note = "Copied to the clipboard";
  }
  Log::Info(fmt::format("Share: {}", note), ContextPath());
  SceneObject* notice = shareNotice.Get();
  // The outcome is already logged at this point, so a scene without the note loses only the
  // display.
  if (!notice) return;
  notice->SetActive(true);
  if (UiText* label = notice->GetComponentInChildren<UiText>()) label->text = note;
  Invoke("HideShareNotice", kShareNoticeSeconds);
}

void MainMenu::HideShareNotice() { SetActive(shareNotice, false); }

void MainMenu::Quit() { GetEngine().Quit(); }

void MainMenu::ShowBanner() { AdsManager::defaultManager().ShowBanner(); }

}  // namespace ct
