#pragma once
// Outcomes of a rewarded video.

#include <cstdint>

namespace ct {

/// How a rewarded video ended. Nothing in the game produces or reads one: the outcome reaches
/// the level through AdsManager::adSeen and AdsManager::adNotSeen.
enum class RewardedAdResult : std::int32_t { Finished = 0, Failed = 1, Skipped = 2 };

}  // namespace ct
