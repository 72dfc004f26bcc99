/*
 * Maps axes and buttons to their names and back through two tables indexed by enum value.
 */
#include "engine/input/InputNames.h"

#include <array>

namespace ct {

namespace {
// Entries must stand in enum order, since the position of a name is its enum value in both
// directions.
constexpr std::array<std::string_view, kInputAxisCount> kAxisNames = {"Horizontal", "Vertical",
                                                                      "CamHorizontal"};
constexpr std::array<std::string_view, kInputButtonCount> kButtonNames = {"Jump", "Grab", "Escape"};
}  // namespace

std::string_view InputAxisName(InputAxis axis) { return kAxisNames[std::size_t(axis)]; }

std::string_view InputButtonName(InputButton button) { return kButtonNames[std::size_t(button)]; }

// The comparison is exact, case included: "horizontal" finds nothing.
std::optional<InputAxis> InputAxisFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAxisNames.size(); ++i) {
    if (kAxisNames[i] == name) return InputAxis(i);
  }
  return std::nullopt;
}

std::optional<InputButton> InputButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
    if (kButtonNames[i] == name) return InputButton(i);
  }
  return std::nullopt;
}

}  // namespace ct
