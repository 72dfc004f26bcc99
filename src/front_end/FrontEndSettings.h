#pragma once
// The front end's settings, read from assets/settings/front_end.json: the two web links of the
// menu (the maker's store page, the privacy policy) and the texts its share button sends.

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/scene/EngineSystem.h"

namespace ct {

class Engine;

/// The menu's links and share texts. Added to the engine as a system; main thread only.
class FrontEndSettings final : public EngineSystem {
 public:
  /// The maker's page in the app store, opened by the menu's more-games button.
  std::string moreGamesUrl;
  /// The privacy policy, opened by the menu's privacy button.
  std::string privacyPolicyUrl;
  /// Subject of the shared message; empty by default.
  std::string shareSubject;
  /// Text of the shared message; empty by default.
  std::string shareMessage;

  /// The engine's front-end settings, or null when the engine was made without them.
  static FrontEndSettings* Of(const Engine& engine);

  /// Reads `file`: a JSON object with any of the four string settings above. An unreadable
  /// file, malformed JSON, an unknown key or a value that is not a string is an error naming
  /// the file and the key; nothing is taken from a file with an error.
  static Result<FrontEndSettings> Load(const std::filesystem::path& file);
};

}  // namespace ct
