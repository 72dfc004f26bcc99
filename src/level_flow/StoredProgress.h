#pragma once
// The four values the game keeps between runs, on the player's preferences store: level
// progress ("LvlCleared"), the tutorial state ("firsttime") and the menu's sound and music
// switches ("SoundOn", "MusicOn"). Every read, write and rule on these keys lives here; the
// store is flushed only when a caller asks for it (the main menu's start and its switches, and
// the application's normal end).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/scene/EngineSystem.h"

namespace ct {

class Engine;

/// Key of the level progress: the number of levels cleared in order (integer, 0 when absent).
inline constexpr std::string_view kLvlClearedKey = "LvlCleared";
/// Key of the tutorial state: empty (or absent) until the tutorial is completed, then "false".
inline constexpr std::string_view kFirstTimeKey = "firsttime";
/// Key of the menu's sound switch: "true" or "false"; written, never read back by the game.
inline constexpr std::string_view kSoundOnKey = "SoundOn";
/// Key of the menu's music switch: only the exact text "true" counts as on.
inline constexpr std::string_view kMusicOnKey = "MusicOn";

/// The four keys, in the order above.
inline constexpr std::array<std::string_view, 4> kStoredKeys = {kLvlClearedKey, kFirstTimeKey,
                                                                kSoundOnKey, kMusicOnKey};

/// The four keys that are present with what each holds (a replay starts from these).
using StoredValues = std::map<std::string, PreferencesStore::Value, std::less<>>;

/// The game's stored values on the preferences store it owns. Added to the engine as a system
/// so every component reaches it with `StoredProgress::Of(GetEngine())`; nothing here flushes
/// unless Flush() is called. Main thread only.
class StoredProgress final : public EngineSystem {
 public:
  /// Takes over `store` (normally PreferencesStore::Open(PreferencesPath(...))).
  explicit StoredProgress(PreferencesStore store);

  /// The engine's stored values, or null when the engine was made without them.
  static StoredProgress* Of(const Engine& engine);

  /// The store underneath, for tests and tools.
  PreferencesStore& Store() { return store_; }
  /// See Store().
  const PreferencesStore& Store() const { return store_; }

  // Level progress.
  /// "LvlCleared": the number of levels cleared in order, 0 when absent.
  std::int32_t LvlCleared() const;
  /// The progress rule at a level clear: when "LvlCleared" is below `clearedLevel` it is raised
  /// by exactly one (never to `clearedLevel` itself); otherwise it stays. Returns whether it was
  /// raised. Does not flush.
  bool RaiseProgressAfterClearing(std::int32_t clearedLevel);
  /// The unlock rule of the menu: level buttons 0 … "LvlCleared" are unlocked, capped at
  /// `buttonCount` (a stored value past the last button unlocks them all, a negative one none).
  /// Returns how many buttons, counted from button 0, are unlocked.
  std::int32_t UnlockedLevelButtons(std::int32_t buttonCount) const;

  // Tutorial state.
  /// Whether this is the first run: "firsttime" reads as the empty string. Any other text,
  /// even "true", means the tutorial has been completed.
  bool IsFirstRun() const;
  /// Marks the tutorial as completed ("firsttime" = "false"). Does not flush.
  void CompleteTutorial();

  // The menu's switches.
  /// During the first run only, sets "SoundOn" and "MusicOn" to "true" (the menu does this on
  /// every start until the tutorial is completed). Does not flush.
  void ApplyFirstRunSwitchDefaults();
  /// Writes "SoundOn": "true" or "false". Does not flush.
  void SetSoundOn(bool on);
  /// Writes "MusicOn": "true" or "false". Does not flush.
  void SetMusicOn(bool on);
  /// Whether music is on: "MusicOn" holds exactly "true" (absent or any other text is off).
  bool MusicOn() const;

  /// The keys of kStoredKeys that are present, with their values as they stand now.
  StoredValues Values() const;
  /// Makes the four keys hold exactly `values`: keys it lacks are removed. Does not flush.
  void SetValues(const StoredValues& values);

  /// Writes every pending value to disk. Called by the main menu at its start and after each
  /// switch, and by the application when it ends normally; nowhere else.
  Result<void> Flush() const;

 private:
  PreferencesStore store_;
};

}  // namespace ct
