#include "engine/devtools/DevTools.h"

#include <algorithm>

#include "engine/devtools/ColliderOverlay.h"
#include "engine/devtools/LiveReload.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace ct {

namespace {

// The panel's layout at the reference height of 1080 pixels, scaled with the screen.
constexpr float kReferenceHeight = 1080;
constexpr float kPanelTop = 170;          // below the HUD strip
constexpr float kPanelBottomGap = 440;    // above the touch controls and the banner
constexpr float kPanelWidthShare = 0.62f;  // of the screen's width, between the touch corners
constexpr float kTitlePixels = 30;
constexpr float kLinePixels = 22;
constexpr float kLineGap = 6;
constexpr float kPadding = 18;
// The UI font's average advance is about half its height.
constexpr float kAdvanceShare = 0.52f;

/// `text` broken at spaces (or anywhere, for a word too long) into lines of at most `width`
/// characters.
std::vector<std::string> Wrap(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > width) {
    std::size_t cut = rest.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = width;
    lines.push_back(rest.substr(0, cut));
    rest = rest.substr(cut == width && rest[cut] != ' ' ? cut : cut + 1);
  }
  if (!rest.empty()) lines.push_back(rest);
  return lines;
}

}  // namespace

std::vector<UiOverlayElement> ReloadErrorPanel(const std::vector<std::string>& errors, Vec2 screen,
                                               std::function<void()> dismiss) {
  if (errors.empty()) return {};
  // Scaled by the shorter side, so that a phone held upright keeps readable text.
  const float scale = std::min(screen.x, screen.y) / kReferenceHeight;
  const float width = screen.x * kPanelWidthShare;
  const float top = kPanelTop * scale;
  const float bottom = screen.y - kPanelBottomGap * scale;
  const float line = (kLinePixels + kLineGap) * scale;
  // How many characters of text `pixels` high fit across the panel.
  auto columnsFor = [&](float pixels) {
    return std::size_t(std::max(20.0f, (width - 2 * kPadding * scale) / (pixels * scale * kAdvanceShare)));
  };
  const std::size_t columns = columnsFor(kLinePixels);
  // A narrow screen (a phone held upright) breaks the title too.
  const std::vector<std::string> title = Wrap(std::string(kReloadErrorTitle), columnsFor(kTitlePixels));

  std::vector<std::string> lines;
  for (const std::string& e : errors) {
    for (std::string& l : Wrap(e, columns)) lines.push_back(std::move(l));
  }
  lines.push_back("Fix the file and save it again; click here to hide this.");
  const float titleHeight = float(title.size()) * (kTitlePixels + kLineGap) * scale;
  const auto fit = std::size_t(std::max(1.0f, (bottom - top - titleHeight - 2 * kPadding * scale) / line));
  if (lines.size() > fit) {
    // Keep the hint at the end; what does not fit is in the log.
    std::string hint = lines.back();
    lines.resize(fit - 1);
    lines.push_back("... more in the log. " + hint);
  }

  const float height = titleHeight + float(lines.size()) * line + 2 * kPadding * scale;
  const Vec2 corner{(screen.x - width) * 0.5f, top};
  std::vector<UiOverlayElement> out;
  out.push_back({.name = std::string(kReloadErrorPanel),
                 .rect = {corner, {width, height}},
                 .color = {0.12f, 0.02f, 0.04f, 0.85f},
                 .rounding = 12 * scale,
                 .onClick = dismiss});
  float y = corner.y + kPadding * scale;
  for (const std::string& t : title) {
    out.push_back({.name = std::string(kReloadErrorPanel),
                   .rect = {{corner.x, y}, {width, kTitlePixels * scale}},
                   .text = t,
                   .textPixels = kTitlePixels * scale,
                   .textColor = {1, 0.55f, 0.45f, 1},
                   .onClick = dismiss});
    y += (kTitlePixels + kLineGap) * scale;
  }
  for (const std::string& l : lines) {
    out.push_back({.name = std::string(kReloadErrorPanel),
                   .rect = {{corner.x, y}, {width, kLinePixels * scale}},
                   .text = l,
                   .textPixels = kLinePixels * scale,
                   .onClick = dismiss});
    y += line;
  }
  return out;
}

Result<void> InstallDevTools(Engine& engine, const DevToolsOptions& options) {
  if (RenderSystem* render = RenderSystem::Of(engine)) {
    render->AddDebugDrawPass(DrawColliders);
    render->SetDebugDrawOn(options.debugDraw);
  }
  if (!options.watchAssets) return Success();
  auto reload = LiveReload::Start(engine, options.assetRoot);
  if (!reload) return Error{"--watch-assets: " + reload.Message()};
  LiveReload& live = engine.AddSystem(std::move(reload.Value()));
  if (UiSystem* ui = UiSystem::Of(engine)) {
    ui->AddOverlay([&live](Vec2 screen) {
      return ReloadErrorPanel(live.Errors(), screen, [&live] { live.DismissErrors(); });
    });
  }
  return Success();
}

bool HandleDevToolsEvent(Engine& engine, const DeviceEvent& event) {
  const auto* key = std::get_if<KeyEvent>(&event);
  if (!key || key->key != Key::F2) return false;
  RenderSystem* render = RenderSystem::Of(engine);
  if (render && key->down && !key->repeat) render->SetDebugDrawOn(!render->DebugDrawOn());
  return true;
}

}  // namespace ct
