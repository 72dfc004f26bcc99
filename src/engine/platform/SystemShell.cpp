/*
 * Hands web links to the system's browser and text to the clipboard through SDL, and remembers
 * what was handed over. Both operations take the same path: in Desktop mode SDL is called first
 * and only a success reaches the record, while in Recording mode SDL is skipped and the record
 * alone changes. Links must pass IsWebUrl in either mode.
 */
#include "engine/platform/SystemShell.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/scene/Engine.h"

namespace ct {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

SystemShell* SystemShell::Of(const Engine& engine) { return engine.GetSystem<SystemShell>(); }

bool SystemShell::IsWebUrl(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  // A host must follow the scheme: "https://" alone or "https:///path" opens nothing sensible.
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
  // Spaces and control characters would let a link smuggle a second argument or line.
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

Result<void> SystemShell::OpenUrl(std::string_view url) {
  if (!IsWebUrl(url)) {
    return Error{fmt::format("the link \"{}\" is not an http or https address; it was not opened",
                             std::string(url.substr(0, 200)))};
  }
  // SDL needs a null-terminated string, which a string_view does not promise.
  std::string link(url);
  if (mode_ == SystemShellMode::Desktop && SDL_OpenURL(link.c_str()) != 0) {
    return Error{fmt::format("the browser could not open \"{}\": {}", link, SDL_GetError())};
  }
  openedUrls_.push_back(std::move(link));
  return Success();
}

Result<void> SystemShell::SetClipboardText(std::string_view text) {
  // Copied before clipboard_ changes, so `text` may even be a view into clipboard_ itself.
  std::string copy(text);
  if (mode_ == SystemShellMode::Desktop && SDL_SetClipboardText(copy.c_str()) != 0) {
    return Error{fmt::format("the clipboard refused the text: {}", SDL_GetError())};
  }
  clipboard_ = std::move(copy);
  return Success();
}

}  // namespace ct
