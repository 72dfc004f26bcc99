#pragma once
// What a phone's system does for the game, on the desktop: opening a web link in the system's
// browser and putting text on the clipboard. Headless runs and tests keep a record instead of
// reaching the system. Ending the application is the engine's own request (Engine::Quit), which
// the window loop and the headless runner honour.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/EngineSystem.h"

namespace ct {

class Engine;

/// Where the system services go.
enum class SystemShellMode {
  /// To the desktop: the browser through the system's URL handler, the window's clipboard.
  Desktop = 0,
  /// Nowhere: only the record (headless runs, tests).
  Recording = 1,
};

/// The system services of the platform. Owned by the engine; main thread only.
class SystemShell final : public EngineSystem {
 public:
  explicit SystemShell(SystemShellMode mode) : mode_(mode) {}

  /// The engine's system services, or null when the engine was made without them.
  static SystemShell* Of(const Engine& engine);

  /// Whether `url` is a web link the game may hand to the browser: the scheme "http" or
  /// "https" (in any letter case), "://", a host, and no space or control character anywhere.
  static bool IsWebUrl(std::string_view url);

  /// Opens `url` in the system's browser. A link that is not IsWebUrl is refused with an error
  /// naming it, and nothing is opened; so is a link the system could not open.
  Result<void> OpenUrl(std::string_view url);
  /// Puts `text` on the clipboard. Fails when the system refuses it.
  Result<void> SetClipboardText(std::string_view text);

  SystemShellMode Mode() const { return mode_; }
  /// Every link opened so far, in order (refused ones are not listed).
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  /// The text last put on the clipboard through this shell; empty before.
  const std::string& ClipboardText() const { return clipboard_; }

 private:
  SystemShellMode mode_;
  std::vector<std::string> openedUrls_;
  std::string clipboard_;
};

}  // namespace ct
