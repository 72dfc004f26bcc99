#pragma once
// Where the game's own assets are, for tests that use the real scenes, sounds and font.

#include <filesystem>
#include <string>

namespace ct::test {

/// The game's own assets folder.
inline std::filesystem::path GameAssetsDir() { return std::filesystem::path(CUBETOWN_SOURCE_DIR) / "assets"; }

/// The game's UI font, as an absolute path.
inline std::string GameFontPath() { return (GameAssetsDir() / "fonts/DejaVuSans-Bold.ttf").string(); }

}  // namespace ct::test
