#pragma once
// The main menu: which levels are unlocked, the sound and music switches, the banner, the
// chosen level started behind a loading bar and a pre-level advert, the quit panel on the back
// key, sharing, the maker's other games, the privacy policy and quitting. It also holds the two
// process-wide values through which the menu and the level scene talk; they survive scene
// loads.

#include <string>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/HandleCodec.h"
#include "engine/ui/UiElements.h"

namespace ct {

/// The main menu scene's component. Its operations are bound to the menu's buttons in scene
/// data. Main thread only.
class MainMenu final : public Component {
 public:
  /// The field table: "lvlObj", "SoundOn", "soundOff", "MusicOn", "musicOff", "quitPanel",
  /// "levelPanel", "loadBar", "shareNotice"; the operations below by their names.
  static void Describe(ComponentTypeBuilder<MainMenu>& t);

  /// The level buttons; button i is unlocked while "LvlCleared" >= i and starts level i + 1.
  /// Child 1 of each button is its lock overlay.
  std::vector<Handle<SceneObject>> lvlObj;
  /// Switch image shown while sound is on.
  Handle<SceneObject> SoundOn;
  /// Switch image shown while sound is off.
  Handle<SceneObject> soundOff;
  /// Switch image shown while music is on.
  Handle<SceneObject> MusicOn;
  /// Switch image shown while music is off.
  Handle<SceneObject> musicOff;
  /// The quit confirmation panel.
  Handle<SceneObject> quitPanel;
  /// The level selection panel.
  Handle<SceneObject> levelPanel;
  /// The loading bar, filled while a level loads.
  Handle<UiImage> loadBar;
  /// The note shown for a few seconds after Share on the desktop, where there is no share
  /// sheet: its text label (on it or below it) tells where the text went. None: no note.
  Handle<SceneObject> shareNotice;

  /// Open the level panel at menu start. Raised by the level's Next button; never cleared.
  static inline bool isNext = false;
  /// The level being played: set by Loadlevel, kept across scene loads, not stored.
  static inline int currentLvl = 1;

  /// Takes the share texts from the front end's settings.
  void OnCreate() override;
  /// Time scale 1, the "lvl N" line, the unlocked buttons, the banner after 0.2 s, the music
  /// switch from the stored value (first-run defaults first), the flush, the level panel after
  /// a Next.
  void OnStart() override;
  /// Fills the loading bar while a level loads; the back key opens the quit panel.
  void OnFrame() override;

  /// Sound switch pressed while on: shows the off image, stores "SoundOn" = "false", flushes.
  void SoundOnIt();
  /// Sound switch pressed while off: shows the on image, stores "SoundOn" = "true", flushes.
  void SoundOffIt();
  /// Music switch pressed while on: shows the off image, mutes the main camera's music,
  /// stores "MusicOn" = "false", flushes.
  void MusicOnIt();
  /// Music switch pressed while off: shows the on image, unmutes the main camera's music,
  /// stores "MusicOn" = "true", flushes.
  void MusicOffIt();
  /// Starts level `lvl`: currentLvl = lvl, the level scene 2 s later, the loading bar (shown
  /// and filling), and a pre-level advert when one has loaded.
  void Loadlevel(int lvl);
  /// Asks the advert manager for a pre-level advert.
  void Ad();
  /// Does nothing.
  void ShowNative();
  /// Loads "3D Demo Scene" and hides child 4 of the menu's "Canvas" (when it has one).
  void PlayLevel();
  /// Opens the maker's page in the app store (a setting) in the browser.
  void MoreGames();
  /// Shares the share texts: on the desktop they are copied to the clipboard and the share
  /// note says so.
  void Share();
  /// Opens the privacy policy (a setting) in the browser.
  void PrivacyPolicy();
  /// Ends the application.
  void Quit();

 private:
  /// Shows the banner; reached through the timed call of the menu's start.
  void ShowBanner();
  /// Hides the share note again.
  void HideShareNotice();
  /// Opens a link from the settings; a refused link is an error line and opens nothing.
  void OpenLink(const std::string& url, const char* what);
  /// Stores the sound (or else the music) switch as `on` and flushes the store.
  void StoreSwitch(bool sound, bool on);
  /// Activates or deactivates the object behind `o`, if it is still there.
  static void SetActive(const Handle<SceneObject>& o, bool active);
  /// Mutes or unmutes the main camera's sound source, if there is one.
  void MuteMusic(bool mute);

  bool isLoad = false;
  std::string shareSubject;
  std::string shareMessage;
};

}  // namespace ct
