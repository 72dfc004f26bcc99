/*
 * Wraps a preferences store in typed reads, writes and rules for level progress, the tutorial
 * state and the menu switches. Nothing is cached: each query reads the store again, so a write
 * shows at once in the next read. Changes stay pending until Flush, and a snapshot from Values can
 * be put back with SetValues.
 */
#include "level_flow/StoredProgress.h"

#include <algorithm>

#include "engine/scene/Engine.h"

namespace ct {

namespace {
constexpr std::string_view kTrue = "true";
constexpr std::string_view kFalse = "false";
}  // namespace

StoredProgress::StoredProgress(PreferencesStore store) : store_(std::move(store)) {}

StoredProgress* StoredProgress::Of(const Engine& engine) {
  return engine.GetSystem<StoredProgress>();
}

std::int32_t StoredProgress::LvlCleared() const { return store_.GetInt(kLvlClearedKey); }

bool StoredProgress::RaiseProgressAfterClearing(std::int32_t clearedLevel) {
  // With 2 stored, clearing level 5 stores 3, while clearing level 2 again changes nothing.
  if (LvlCleared() >= clearedLevel) return false;
  // The base is the stored value, not the level: progress grows by one level per clear.
  store_.SetInt(kLvlClearedKey, LvlCleared() + 1);
  return true;
}

std::int32_t StoredProgress::UnlockedLevelButtons(std::int32_t buttonCount) const {
  // Buttons 0 … LvlCleared, widened to 64 bits so a stored INT32_MAX cannot overflow.
  const std::int64_t unlocked = std::int64_t(LvlCleared()) + 1;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With 3
  // stored and 10 buttons the result is 4; with -1 stored it is 0.
  return std::int32_t(std::clamp<std::int64_t>(unlocked, 0, std::max(buttonCount, 0)));
}

bool StoredProgress::IsFirstRun() const { return store_.GetString(kFirstTimeKey).empty(); }

void StoredProgress::CompleteTutorial() { store_.SetString(kFirstTimeKey, kFalse); }

void StoredProgress::ApplyFirstRunSwitchDefaults() {
  // Once the tutorial is done this returns early, so the player's own switch settings are not
  // overwritten.
  if (!IsFirstRun()) return;
  store_.SetString(kSoundOnKey, kTrue);
  store_.SetString(kMusicOnKey, kTrue);
}

void StoredProgress::SetSoundOn(bool on) { store_.SetString(kSoundOnKey, on ? kTrue : kFalse); }

void StoredProgress::SetMusicOn(bool on) { store_.SetString(kMusicOnKey, on ? kTrue : kFalse); }

bool StoredProgress::MusicOn() const { return store_.GetString(kMusicOnKey) == kTrue; }

StoredValues StoredProgress::Values() const {
  StoredValues values;
  for (std::string_view key : kStoredKeys) {
    // An absent key is left out rather than stored as 0 or empty text, so SetValues can tell it
    // apart and delete it.
    if (auto value = store_.Find(key)) values.emplace(std::string(key), std::move(*value));
  }
  return values;
}

void StoredProgress::SetValues(const StoredValues& values) {
  for (std::string_view key : kStoredKeys) {
    const auto it = values.find(key);
    if (it == values.end()) {
      store_.DeleteKey(key);
    } else if (const auto* number = std::get_if<std::int32_t>(&it->second)) {
      store_.SetInt(key, *number);
    } else {
      // A value that is not an integer must be a string here; std::get throws for any other kind.
      store_.SetString(key, std::get<std::string>(it->second));
    }
  }
}

Result<void> StoredProgress::Flush() const { return store_.Flush(); }

}  // namespace ct
