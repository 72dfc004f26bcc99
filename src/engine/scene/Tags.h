#pragma once
// The tags the game's code looks for on scene objects. Scene files write them as text; code
// names them only from here, so a tag is spelled once.

#include <string_view>

namespace ct {

/// The object the player steers.
inline constexpr std::string_view kPlayerTag = "Player";
/// The camera the scene is seen through and heard from (see Camera::Main).
inline constexpr std::string_view kMainCameraTag = "MainCamera";
/// An enemy the player stomps.
inline constexpr std::string_view kEnemyTag = "Enemy";
/// Something the player can lift and throw.
inline constexpr std::string_view kPickupTag = "Pickup";
/// Something the player can push and pull.
inline constexpr std::string_view kPushableTag = "Pushable";
/// A platform the player rides.
inline constexpr std::string_view kMovingPlatformTag = "MovingPlatform";
/// A volume that kills the player on touch.
inline constexpr std::string_view kKillVolumeTag = "ground";
/// A volume that speeds the player up.
inline constexpr std::string_view kSpeedBoostTag = "Speed";
/// Water the player swims in.
inline constexpr std::string_view kWaterTag = "Water";
/// Something the first-run tutorial points out as a danger.
inline constexpr std::string_view kHazardTag = "Hazard";
/// A gem to collect.
inline constexpr std::string_view kCoinTag = "Coin";
/// A place the player may start from or come back to.
inline constexpr std::string_view kRespawnTag = "Respawn";
/// A point of a mover's route.
inline constexpr std::string_view kWaypointTag = "Waypoint";

}  // namespace ct
