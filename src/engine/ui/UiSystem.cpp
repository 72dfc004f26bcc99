// The UI system. Sections: ImGui set-up, events, clicks, canvas layout and drawing, the
// immediate GUI, touch controls, the overlay, the end of the frame.

#include "engine/ui/UiSystem.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugPanel.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiElements.h"

namespace ct {

namespace {

// The UI font is baked large and drawn smaller, so scaled text stays sharp.
constexpr float kUiFontPixels = 48;
// The inspector has its own small bake, since its text is drawn at this size and not scaled with a
// canvas.
constexpr float kInspectorFontPixels = 15;

// Values outside 0 to 1 are clamped before the conversion, so 1.2 gives 255, and lround takes the
// nearest step: 0.5 becomes 127.5 and then 128.
ImU32 ToImColor(Color c) {
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

ImVec2 Im(Vec2 v) { return {v.x, v.y}; }

// Goes through intptr_t so that the 64-bit id is brought to pointer width before it becomes a
// pointer. PictureFor does the reverse for the atlas texture.
ImTextureID ImTexture(uint64_t id) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)); }

}  // namespace

// ---- ImGui set-up --------------------------------------------------------------------------

struct UiSystem::Impl {
  // ImGui works on one global current context, so code here calls MakeCurrent before touching
  // ImGui's state.
  ImGuiContext* context = nullptr;
  ImFont* uiFont = nullptr;
  ImFont* inspectorFont = nullptr;
  // True only when the settings ask for it, the RenderSystem uses the GPU and the ImGui drawer
  // started. When false, layout, clicks and recording still work and nothing is sent to GL.
  bool gpu = false;
  // Indexed with int(Key), so the value of a key must stay below 64. HandleEvent derives the
  // modifier flags from it.
  bool held[64] = {};  // by Key
  DebugPanelState inspector;
  UiAtlas atlas;

  void MakeCurrent() const { ImGui::SetCurrentContext(context); }
};

UiSystem::UiSystem(Engine& engine, UiSettings settings)
    : engine_(engine), settings_(std::move(settings)), impl_(std::make_unique<Impl>()), gui_(*this) {
  // Remembered so that the caller's context is current again at the end of the constructor. With
  // none before, the new one stays current.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  impl_->context = ImGui::CreateContext();
  impl_->MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  // A null name keeps ImGui from reading or writing its settings file; the next line does the same
  // for its log.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  const std::pair<ImGuiKey_, Key> keys[] = {
      {ImGuiKey_Tab, Key::Tab},        {ImGuiKey_LeftArrow, Key::Left},   {ImGuiKey_RightArrow, Key::Right},
      {ImGuiKey_UpArrow, Key::Up},     {ImGuiKey_DownArrow, Key::Down},   {ImGuiKey_PageUp, Key::PageUp},
      {ImGuiKey_PageDown, Key::PageDown}, {ImGuiKey_Home, Key::Home},     {ImGuiKey_End, Key::End},
      {ImGuiKey_Delete, Key::Delete},  {ImGuiKey_Backspace, Key::Backspace}, {ImGuiKey_Space, Key::Space},
      {ImGuiKey_Enter, Key::Enter},    {ImGuiKey_Escape, Key::Escape},    {ImGuiKey_A, Key::A},
      {ImGuiKey_C, Key::C},            {ImGuiKey_V, Key::V},              {ImGuiKey_X, Key::X},
      {ImGuiKey_Y, Key::Y},            {ImGuiKey_Z, Key::Z},
  };
  // KeyMap tells ImGui at which index of KeysDown to look for its own keys. HandleEvent writes
  // KeysDown at int(Key), so both must use the same numbering.
  for (auto [imgui, ours] : keys) io.KeyMap[imgui] = int(ours);

  std::filesystem::path font = settings_.assetRoot / settings_.fontPath;
  // ImGui stops the program on a font file it cannot read, so look first.
  if (std::filesystem::is_regular_file(font)) {
    ImFontConfig big;
    // One horizontal sample per pixel is enough for glyphs baked at 48 pixels, and keeps their
    // share of the atlas narrow.
    big.OversampleH = 1;
    impl_->uiFont = io.Fonts->AddFontFromFileTTF(font.string().c_str(), kUiFontPixels, &big);
    impl_->inspectorFont = io.Fonts->AddFontFromFileTTF(font.string().c_str(), kInspectorFontPixels);
  } else {
    Log::Error(fmt::format("UI font \"{}\" is missing; UI text uses the built-in font", font.string()));
    // Both pointers name the same font here, so the text code can use either without a null check.
    impl_->uiFont = impl_->inspectorFont = io.Fonts->AddFontDefault();
  }
  // ImGui windows such as the inspector take this font by default; text on canvases, touch
  // controls and overlays passes uiFont explicitly.
  io.FontDefault = impl_->inspectorFont;

  const RenderSystem* render = RenderSystem::Of(engine_);
  impl_->gpu = settings_.useGpu && render && render->UsesGpu();
  if (impl_->gpu) {
    // The result replaces the flag, so a failed start runs into the block below and continues as
    // if no GPU had been asked for.
    impl_->gpu = ImGui_ImplOpenGL3_Init("#version 300 es");
    if (!impl_->gpu) Log::Error("The UI cannot draw: its OpenGL ES 3 drawer did not start");
  }
  if (!impl_->gpu) {
    // Without a drawer the atlas is still built, so text can be measured and laid out.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // This call builds the font atlas as a side effect, which ImGui::NewFrame requires. The pixels
    // themselves are not used, and the texture id is null because nothing will be drawn with it.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.Fonts->SetTexID(nullptr);
  }
  // Makes the first frame's time step count from here and not from zero.
  lastRealTime_ = engine_.GetTime().RealTime();
  if (previous) ImGui::SetCurrentContext(previous);
}

UiSystem::~UiSystem() {
  // The drawer's shutdown works on the current context, so this context must be current, and the
  // drawer must stop before the context is destroyed.
  impl_->MakeCurrent();
  if (impl_->gpu) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(impl_->context);
}

UiSystem* UiSystem::Of(const Engine& engine) { return engine.GetSystem<UiSystem>(); }

void UiSystem::InspectObject(SceneObject& object) { impl_->inspector.selected = Handle<SceneObject>(&object); }

void UiSystem::AddInspectorStat(std::string name, std::function<std::string()> value) {
  stats_.emplace_back(std::move(name), std::move(value));
}

// ---- Pictures -----------------------------------------------------------------------------

UiSystem::Picture UiSystem::PictureFor(const TextureRef& texture, Vec2 uv0, Vec2 uv1, Vec2 pixels) {
  RenderSystem* render = RenderSystem::Of(engine_);
  // An empty Picture has texture 0. Panels and images then fill their rectangle with the plain
  // colour, while DrawQuad draws nothing.
  if (!render || texture.Empty()) return {};
  // The revision goes with the path into the atlas queries, so a picture that was read again is
  // not mistaken for its earlier content.
  const UiTexture own = render->TextureForUi(texture);
  if (!own.id) return {};
  if (impl_->gpu) {
    // Has decides whether this revision must still be handed over, Holds below whether it can be
    // drawn from the atlas now. A picture added in this frame waits for the rebuild in OnGuiEnd.
    if (!impl_->atlas.Has(texture.path, own.revision)) {
      // One that cannot be read stays on its own texture, and is not read again each frame.
      Result<Image> picture = render->PictureForUi(texture);
      impl_->atlas.Add(texture.path, own.revision, picture ? *picture : Image{});
    }
    if (impl_->atlas.Holds(texture.path, own.revision)) {
      // Map can also give nothing for this part and size; the picture's own texture is used then
      // as well.
      if (std::optional<AtlasUv> uv = impl_->atlas.Map(texture.path, uv0, uv1, pixels)) {
        // The atlas is ImGui's font texture, so pictures and text drawn one after another can
        // share a draw call.
        return {uint64_t(reinterpret_cast<uintptr_t>(ImGui::GetIO().Fonts->TexID)), uv->uv0, uv->uv1};
      }
    }
  }
  // Until the atlas is built again with it, the picture's own texture.
  return {own.id, uv0, uv1};
}

// ---- Events --------------------------------------------------------------------------------

bool UiSystem::Covers(Vec2 point) const {
  // The overlay is asked first because it lies above the canvases, and it covers a point even
  // where its element has no onClick.
  if (OverlayAt(point)) return true;
  if (inspectorOpen_) {
    impl_->MakeCurrent();
    if (ImGui::GetIO().WantCaptureMouse) return true;
  }
  for (const Hit& h : hits_) {
    // An entry whose object handle is empty no longer covers anything, although its rectangle
    // stays in hits_ until the next layout.
    if (h.rect.Contains(point) && h.object) return true;
  }
  return false;
}

bool UiSystem::HandleEvent(const DeviceEvent& event) {
  impl_->MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    // Repeats are left out, or holding F1 would flip the inspector open and shut.
    if (key->key == Key::F1 && key->down && !key->repeat) {
      inspectorOpen_ = !inspectorOpen_;
      return true;
    }
    // The focus gets the key before ImGui does, unless the inspector is using the keyboard; then
    // it is not asked at all. A key it takes is kept from the game only on the way down, so the
    // release still gets through.
    if (!(inspectorOpen_ && io.WantCaptureKeyboard) && focus_.HandleEvent(event)) return key->down;
    impl_->held[int(key->key)] = key->down;
    io.KeysDown[int(key->key)] = key->down;
    // Computed from both sides: letting go of left Ctrl while right Ctrl is down leaves KeyCtrl
    // true.
    io.KeyCtrl = impl_->held[int(Key::LeftCtrl)] || impl_->held[int(Key::RightCtrl)];
    io.KeyShift = impl_->held[int(Key::LeftShift)] || impl_->held[int(Key::RightShift)];
    io.KeyAlt = impl_->held[int(Key::LeftAlt)] || impl_->held[int(Key::RightAlt)];
    // Key releases always reach the game, so nothing stays held behind the inspector.
    return inspectorOpen_ && io.WantCaptureKeyboard && key->down;
  }
  if (const auto* text = std::get_if<TextEvent>(&event)) {
    io.AddInputCharactersUTF8(text->utf8.c_str());
    return inspectorOpen_ && io.WantTextInput;
  }
  if (const auto* wheel = std::get_if<WheelEvent>(&event)) {
    // Added and not assigned, since several wheel events can arrive between two frames; ImGui
    // zeroes the sum when its frame ends.
    io.MouseWheelH += wheel->delta.x;
    io.MouseWheel += wheel->delta.y;
    return inspectorOpen_ && io.WantCaptureMouse;
  }
  if (std::holds_alternative<GamepadButtonEvent>(event)) {
    // Presses of navigation buttons are the UI's; releases still reach the game.
    return focus_.HandleEvent(event) && std::get<GamepadButtonEvent>(event).down;
  }
  if (std::holds_alternative<GamepadAxisEvent>(event)) {
    // The focus may follow the stick, but the game gets the axis event in either case.
    focus_.HandleEvent(event);
    return false;
  }
  if (const auto* p = std::get_if<PointerEvent>(&event)) {
    if (p->phase == PointerPhase::Down) focus_.HidePointerless();
    // The inspector follows the mouse, or the first finger on a touch screen.
    if (p->id <= 1) {
      io.MousePos = Im(p->position);
      // A move leaves the button states alone, and only the first three buttons are passed on to
      // ImGui.
      if (p->phase != PointerPhase::Move && p->button >= 0 && p->button < 3) {
        io.MouseDown[p->button] = p->phase == PointerPhase::Down;
      }
    }
    // Queued even when the event is then left to the game. OnFrameBegin works through the queue,
    // so click handlers run at the start of a frame and not in the middle of event delivery.
    pointerQueue_.push_back(*p);
    switch (p->phase) {
      case PointerPhase::Down: {
        bool taken = Covers(p->position);
        // The answer at the press holds for the whole gesture. A drag that starts on a button
        // stays with the UI after leaving it, and one that starts in the game stays with the game
        // when it crosses a button.
        pointerTaken_[p->id] = taken;
        return taken;
      }
      // A pointer with no recorded press, such as a hovering mouse, gets a new entry of false
      // here, so its moves reach the game.
      case PointerPhase::Move: return pointerTaken_[p->id];
      case PointerPhase::Up: {
        bool taken = pointerTaken_[p->id];
        // Erased so that the next press with the same id starts without an old answer.
        pointerTaken_.erase(p->id);
        return taken;
      }
    }
  }
  return false;
}

// ---- Clicks --------------------------------------------------------------------------------

UiButton* UiSystem::ButtonAt(Vec2 point) const {
  // Nothing under the overlay can be pressed or released on.
  if (OverlayAt(point)) return nullptr;
  // The topmost element that catches clicks decides; its own button or the nearest above it.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (!it->rect.Contains(point)) continue;
    SceneObject* o = it->object.Get();
    // An element destroyed since the layout is passed over, and the one below it decides.
    if (!o) continue;
    for (; o; o = o->Parent()) {
      // Whether the button is interactable is not asked here: a button that is not still stops the
      // press from reaching what lies beneath. Callers check it before Click.
      if (UiButton* b = o->GetComponent<UiButton>(); b && b->IsActiveAndEnabled()) return b;
      // The search for a button ends at the canvas, so a button component above the canvas is not
      // found.
      if (o->GetComponent<Canvas>()) break;
    }
    // The topmost live element has no usable button, so the point belongs to nobody. This is how a
    // plain panel blocks the buttons under it.
    return nullptr;
  }
  return nullptr;
}

UiButton* UiSystem::FocusedButton() const {
  const FocusCandidate* f = focus_.Shown();
  return f ? f->button.Get() : nullptr;
}

void UiSystem::OnFrameBegin() {
  // A press from the keyboard or gamepad runs before the pointer events. The interactable flag is
  // checked again, as it may have changed since the layout that chose the candidate.
  if (UiButton* b = focus_.TakePress(); b && b->interactable) b->Click();
  // The queue is taken out first, so events that arrive while a click handler runs wait for the
  // next frame and do not disturb this loop.
  std::vector<PointerEvent> queue = std::move(pointerQueue_);
  pointerQueue_.clear();
  for (const PointerEvent& p : queue) {
    // Only the left mouse button and touches click; moves matter neither to buttons nor to the
    // overlay.
    if (p.phase == PointerPhase::Move || (!p.touch && p.button != 0)) continue;
    // Only presses are held back by the inspector. A release must go through, or a button pressed
    // earlier would stay down.
    if (inspectorOpen_ && p.phase == PointerPhase::Down) {
      impl_->MakeCurrent();
      if (ImGui::GetIO().WantCaptureMouse) continue;
    }
    if (p.phase == PointerPhase::Down) {
      if (const UiOverlayElement* e = OverlayAt(p.position)) {
        // The name is kept and not a pointer, because the list of laid-out elements is rebuilt for
        // each GUI frame. An element without onClick swallows the press through the continue
        // below.
        if (e->onClick) overlayPressed_[p.id] = e->name;
        continue;
      }
      UiButton* b = ButtonAt(p.position);
      if (!b) continue;
      pressed_[p.id] = Handle<UiButton>(b);
      b->pressed_ = true;
      continue;
    }
    // A release is matched to where its press began: one that started on the overlay never clicks
    // a canvas button.
    if (auto o = overlayPressed_.find(p.id); o != overlayPressed_.end()) {
      const std::string name = std::move(o->second);
      overlayPressed_.erase(o);
      const UiOverlayElement* e = OverlayAt(p.position);
      // A copy: the button may change the overlay's source while it runs.
      if (e && e->name == name && e->onClick) std::function<void()>(e->onClick)();
      continue;
    }
    auto it = pressed_.find(p.id);
    // No button was recorded for this pointer, for example because its press went to the inspector
    // or hit empty space.
    if (it == pressed_.end()) continue;
    UiButton* pressedButton = it->second.Get();
    // Removed before the test below, so that this pointer does not count as still holding the
    // button.
    pressed_.erase(it);
    if (!pressedButton) continue;
    // Two fingers can hold one button. When the first lifts, the second's entry keeps it drawn as
    // pressed; a finger that lifts over the button still clicks it, so both lifts can click.
    bool stillPressed = std::any_of(pressed_.begin(), pressed_.end(),
                                    [&](const auto& e) { return e.second.Get() == pressedButton; });
    pressedButton->pressed_ = stillPressed;
    // The release must be over the same button as the press, so sliding off before letting go
    // cancels the click.
    if (ButtonAt(p.position) == pressedButton && pressedButton->interactable) pressedButton->Click();
  }
}

// Drops what refers to objects of the scene. Overlay presses stay, as they hold only names, and so
// does pointerTaken_, so the release of a kept press is still kept.
void UiSystem::OnSceneUnloading(Scene&) {
  hits_.clear();
  pressed_.clear();
  impl_->inspector.selected.Reset();
}

// ---- Canvas layout and drawing -------------------------------------------------------------

namespace {

/// Splits `text` into lines no wider than `width` (at spaces; a longer word keeps its line).
std::vector<std::string> WrapLines(ImFont* font, float size, const std::string& text, float width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The comparison includes the end of the text, so an empty text gives one empty line and "a\n"
  // gives "a" and an empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    std::string line;
    std::size_t at = 0;
    while (at <= paragraph.size()) {
      std::size_t space = paragraph.find(' ', at);
      if (space == std::string::npos) space = paragraph.size();
      std::string word = paragraph.substr(at, space - at);
      // The space goes back in front of the word, so double spaces inside a line survive. Spaces
      // at the start of a line are dropped, because an empty line is replaced by the word alone.
      std::string candidate = line.empty() ? word : line + " " + word;
      // Lines are filled greedily: the whole candidate is measured, and the word moves down once
      // it no longer fits. The check for an empty line lets a word that is too wide stand alone
      // without an empty line before it.
      if (!line.empty() && font->CalcTextSizeA(size, FLT_MAX, 0, candidate.c_str()).x > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      at = space + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

Color Darker(Color c, bool pressed) {
  if (!pressed) return c;
  // Alpha is left as it is, so a pressed translucent element gets darker but not more transparent.
  return {c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a};
}

}  // namespace

// Draws while it lays out, so it must run between ImGui::NewFrame and ImGui::Render. It also
// rebuilds hits_, which clicks and Covers use until the next layout.
void UiSystem::LayoutCanvases() {
  hits_.clear();
  // The space above whatever takes the lower edge (the advert banner).
  const Vec2 full = ScreenSize(engine_);
  // At least one pixel of height remains even if the inset is larger than the screen. With 1080
  // pixels and an inset of 90, canvases get 990.
  const Vec2 screen{full.x, std::max(full.y - bottomInset_, 1.0f)};
  // Indices are kept because hits_ grows during the walk and may move its entries.
  std::vector<std::pair<std::size_t, std::size_t>> navigable;  // ranges of hits_
  std::function<void(SceneObject&)> findCanvases = [&](SceneObject& o) {
    if (!o.ActiveInScene()) return;
    if (Canvas* canvas = o.GetComponent<Canvas>(); canvas && canvas->enabled) {
      std::size_t first = hits_.size();
      LayoutElement(o, {{0, 0}, screen}, canvas->ScaleFor(screen));
      if (canvas->navigation) navigable.emplace_back(first, hits_.size());
      // The canvas draws its whole subtree, so a canvas nested in it is laid out as an ordinary
      // element at the outer scale. A disabled canvas does not get here, and its children are
      // searched instead.
      return;
    }
    for (const auto& child : o.Children()) findCanvases(*child);
  };
  for (const auto& root : engine_.CurrentScene().Roots()) findCanvases(*root);
  // A shown dialog (the topmost modal panel) keeps the focus among its own buttons, on any
  // canvas, and shows it at once.
  SceneObject* dialog = nullptr;
  for (const Hit& h : hits_) {
    SceneObject* o = h.object.Get();
    const UiPanel* panel = o ? o->GetComponent<UiPanel>() : nullptr;
    // The last match wins, since hits_ runs from back to front. Only elements that catch clicks
    // are in hits_, so a modal panel counts only if its element does.
    if (panel && panel->enabled && panel->modal) dialog = o;
  }
  // Replaces the ranges with everything laid out, including canvases without navigation; the
  // parent walk below then narrows it to the dialog.
  if (dialog) navigable = {{0, hits_.size()}};
  // A button can take the focus when a press at its centre would reach it: nothing covers it.
  std::vector<FocusCandidate> candidates;
  for (auto [first, end] : navigable) {
    for (std::size_t i = first; i < end; ++i) {
      SceneObject* o = hits_[i].object.Get();
      UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
      // Without a dialog this is true from the start and the parent walk is skipped. With one, the
      // walk must meet the dialog on the way up.
      bool inside = !dialog;
      for (SceneObject* up = o; up && !inside; up = up->Parent()) inside = up == dialog;
      if (inside && b && b->enabled && b->interactable && ButtonAt(hits_[i].rect.Centre()) == b) {
        candidates.push_back({Handle<UiButton>(b), hits_[i].rect, hits_[i].pictured});
      }
    }
  }
  focus_.SetCandidates(std::move(candidates));
  if (dialog) focus_.Show();
}

// Draws the object's own components in their order and then its children, each inside this
// rectangle. Entries in hits_ follow the same order, which is why searching from the end finds the
// topmost element.
void UiSystem::LayoutElement(SceneObject& object, const ScreenRect& parent, float scale) {
  if (!object.ActiveInScene()) return;
  ScreenRect rect = parent;
  UiRect* layout = object.GetComponent<UiRect>();
  // A disabled UiRect still places the children, but the element itself is neither drawn nor hit.
  // Without a UiRect, the parent's rectangle passes through unchanged.
  if (layout) rect = layout->Layout(parent, scale);
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const UiButton* button = object.GetComponent<UiButton>();
  const bool pressed = button && button->enabled && button->IsPressed();
  // An enabled button catches clicks by itself, even if none of its pictures or texts is a raycast
  // target.
  bool catches = button && button->enabled;
  bool pictured = false;

  if (layout && layout->enabled) {
    for (const auto& c : object.Components()) {
      if (!c->enabled) continue;
      if (auto* panel = dynamic_cast<UiPanel*>(c.get())) {
        ImU32 col = ToImColor(Darker(panel->color, pressed));
        if (Picture p = PictureFor(panel->texture, {0, 0}, {1, 1}, rect.size); p.texture) {
          draw->AddImage(ImTexture(p.texture), Im(rect.min), Im(rect.Max()), Im(p.uv0), Im(p.uv1), col);
          pictured = true;
        } else {
          draw->AddRectFilled(Im(rect.min), Im(rect.Max()), col);
        }
        catches = catches || panel->raycastTarget;
      } else if (auto* image = dynamic_cast<UiImage*>(c.get())) {
        float fill = image->FillAmount();
        Vec2 lo = rect.min, hi = rect.Max();
        Vec2 uv0{0, 0}, uv1{1, 1};
        if (image->fillMethod == FillMethod::Horizontal) {
          // Shortens the rectangle and the picture's range together, so the picture is cut and not
          // squeezed. A fill of 0.25 on a width of 200 shows the left 50 pixels with u from 0 to
          // 0.25.
          hi.x = lo.x + rect.size.x * fill;
          uv1.x = fill;
        } else if (image->fillMethod == FillMethod::Vertical) {
          // Vertical fill grows from the bottom: 0.25 of a height of 100 draws the lowest 25
          // pixels, with v from 0.75 to 1.
          lo.y = hi.y - rect.size.y * fill;
          uv0.y = 1 - fill;
        }
        ImU32 col = ToImColor(Darker(image->color, pressed));
        // An empty fill draws nothing, but the element can still catch clicks over its full
        // rectangle.
        if (hi.x > lo.x && hi.y > lo.y) {
          if (Picture p = PictureFor(image->texture, uv0, uv1, hi - lo); p.texture) {
            draw->AddImage(ImTexture(p.texture), Im(lo), Im(hi), Im(p.uv0), Im(p.uv1), col);
            pictured = true;
          } else {
            draw->AddRectFilled(Im(lo), Im(hi), col);
          }
        }
        catches = catches || image->raycastTarget;
      } else if (auto* text = dynamic_cast<UiText*>(c.get())) {
        ImFont* font = impl_->uiFont;
        float size = std::max(text->fontSize * scale, 1.0f);
        std::vector<std::string> lines = WrapLines(font, size, text->text, rect.size.x);
        float lineHeight = size;
        float blockHeight = lineHeight * float(lines.size());
        // The alignment counts through a grid of three columns, row by row. Value 5 gives column 2
        // and row 1: right-aligned, in the middle of the height.
        int column = int(text->alignment) % 3, row = int(text->alignment) / 3;
        float y = rect.min.y + (rect.size.y - blockHeight) * 0.5f * float(row);
        for (const std::string& line : lines) {
          float w = font->CalcTextSizeA(size, FLT_MAX, 0, line.c_str()).x;
          // The column takes 0, half or all of the free width. In a rectangle 200 wide, a line of
          // 80 starts 0, 60 or 120 pixels in.
          float x = rect.min.x + (rect.size.x - w) * 0.5f * float(column);
          draw->AddText(font, size, {x, y}, ToImColor(text->color), line.c_str());
          y += lineHeight;
        }
        catches = catches || text->raycastTarget;
      }
    }
    // One entry per element, with its full rectangle, added before the children so that they come
    // out on top.
    if (catches) hits_.push_back({rect, Handle<SceneObject>(&object), pictured});
  }
  for (const auto& child : object.Children()) LayoutElement(*child, rect, scale);
}

// ---- The immediate GUI ---------------------------------------------------------------------

void UiSystem::DrawQuad(const TextureRef& texture, const std::array<Vec2, 4>& corners, Color color) {
  if (!impl_->gpu) return;
  // The sides along the picture's u (top edge) and v (left edge).
  const Vec2 sides{glm::length(corners[1] - corners[0]), glm::length(corners[3] - corners[0])};
  Picture p = PictureFor(texture, {0, 0}, {1, 1}, sides);
  if (!p.texture) return;
  // The corners run clockwise, so the second takes u from uv1 and v from uv0, and the fourth the
  // reverse.
  ImGui::GetBackgroundDrawList()->AddImageQuad(ImTexture(p.texture), Im(corners[0]), Im(corners[1]), Im(corners[2]),
                                               Im(corners[3]), Im(p.uv0), {p.uv1.x, p.uv0.y}, Im(p.uv1),
                                               {p.uv0.x, p.uv1.y}, ToImColor(color));
}

ImmediateGui* ImmediateGui::For(Component& caller) {
  UiSystem* ui = UiSystem::Of(caller.GetEngine());
  if (!ui) return nullptr;
  ImmediateGui& gui = ui->Gui();
  int pass = int(caller.GetEngine().CurrentGuiPass());
  // Colour and matrix last only while the same component keeps asking within one pass. Another
  // caller or pass starts from white and no transform, so settings do not leak between components.
  if (gui.caller_ != caller.Id() || gui.pass_ != pass) {
    gui.Reset();
    gui.caller_ = caller.Id();
    gui.pass_ = pass;
  }
  return &gui;
}

void ImmediateGui::Reset() {
  color_ = {1, 1, 1, 1};
  matrix_ = glm::mat3(1);
}

void ImmediateGui::RotateAroundPivot(float degrees, Vec2 pivot) {
  float a = glm::radians(degrees);
  float c = std::cos(a), s = std::sin(a);
  // With y down, this standard rotation turns clockwise on screen. Columns of a glm::mat3.
  glm::mat3 turn(glm::vec3(c, s, 0), glm::vec3(-s, c, 0), glm::vec3(0, 0, 1));
  glm::mat3 to(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(pivot, 1));
  glm::mat3 back(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(-pivot, 1));
  // Read from right to left: the earlier matrix first, then the turn, so the pivot is in screen
  // pixels after earlier transforms. Turning 90 degrees about (10, 10) takes (20, 10) to (10, 0),
  // then (0, 10), then (10, 20).
  matrix_ = to * turn * back * matrix_;
}

void ImmediateGui::DrawTexture(const ScreenRect& rect, const TextureRef& texture) {
  if (pass_ != int(GuiPass::Draw) || texture.Empty()) return;
  Vec2 lo = rect.min, hi = rect.Max();
  std::array<Vec2, 4> corners = {Vec2{lo.x, lo.y}, Vec2{hi.x, lo.y}, Vec2{hi.x, hi.y}, Vec2{lo.x, hi.y}};
  // The third coordinate of 1 makes the matrix's translation apply to the point.
  for (Vec2& p : corners) p = Vec2(matrix_ * glm::vec3(p, 1));
  // Recorded before DrawQuad, which returns early without a GPU, so the record is complete in that
  // case too.
  drawn_.push_back({texture, corners, color_});
  owner_.DrawQuad(texture, corners, color_);
}

// ---- Touch controls ------------------------------------------------------------------------

void UiSystem::DrawTouchControls() {
  if (!touch_.visible) return;
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const ImU32 ring = IM_COL32(255, 255, 255, 90), fill = IM_COL32(255, 255, 255, 40);
  const ImU32 active = IM_COL32(255, 255, 255, 150), label = IM_COL32(255, 255, 255, 220);
  draw->AddCircleFilled(Im(touch_.stickCentre), touch_.stickRadius, fill, 48);
  draw->AddCircle(Im(touch_.stickCentre), touch_.stickRadius, ring, 48, 3);
  draw->AddCircleFilled(Im(touch_.stickKnob), touch_.stickRadius * 0.45f, active, 32);
  // A corner radius of half the height gives the strip round ends.
  draw->AddRectFilled(Im(touch_.stripMin), Im(touch_.stripMin + touch_.stripSize), fill, touch_.stripSize.y * 0.5f);
  // A stripValue of 0 puts the mark in the middle; 1 on a strip 400 wide moves it 180 pixels
  // right, and -1 as far left.
  Vec2 mark = touch_.stripMin + touch_.stripSize * 0.5f + Vec2(touch_.stripValue * touch_.stripSize.x * 0.45f, 0);
  draw->AddCircleFilled(Im(mark), touch_.stripSize.y * 0.35f, active, 24);
  ImFont* font = impl_->uiFont;
  float size = touch_.buttonRadius * 0.5f;
  for (auto [centre, held, name] : {std::tuple{touch_.jumpCentre, touch_.jumpHeld, "Jump"},
                                    std::tuple{touch_.grabCentre, touch_.grabHeld, "Grab"}}) {
    draw->AddCircleFilled(Im(centre), touch_.buttonRadius, held ? active : fill, 40);
    draw->AddCircle(Im(centre), touch_.buttonRadius, ring, 40, 3);
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, name);
    draw->AddText(font, size, {centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f}, label, name);
  }
}

void UiSystem::DrawFocus() {
  const FocusCandidate* f = focus_.Shown();
  if (!f) return;
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  // A white ring with a dark edge reads on light and dark grounds. It keeps one distance from
  // the button's outline: round ends round a picture (the game's button pictures are pills and
  // circles), square corners with a bend as wide as the gap round a plain rectangle.
  float thick = std::max(3.0f, std::min(f->rect.size.x, f->rect.size.y) * 0.05f);
  // Twice the line width, so a gap stays between button and ring. A 200 by 80 button gets a line
  // of 4 and a pad of 8; the corner radius is 48 round a picture and 8 round a plain rectangle.
  Vec2 pad{thick * 2, thick * 2};
  float rounding = f->pictured ? std::min(f->rect.size.x, f->rect.size.y) * 0.5f + pad.x : pad.x;
  // The dark line goes first and is wider, so it shows on both sides of the white one: with a line
  // of 4 it is 8.8 wide and leaves 2.4 pixels on each side.
  draw->AddRect(Im(f->rect.min - pad), Im(f->rect.Max() + pad), IM_COL32(43, 45, 66, 200), rounding, 0, thick * 2.2f);
  draw->AddRect(Im(f->rect.min - pad), Im(f->rect.Max() + pad), IM_COL32(255, 255, 255, 255), rounding, 0, thick);
}

// ---- The overlay --------------------------------------------------------------------------

const UiOverlayElement* UiSystem::OverlayAt(Vec2 point) const {
  // Searched from the back because later elements are drawn over earlier ones. The pointer
  // returned is good only until the overlay is laid out again.
  for (auto it = overlayLaidOut_.rbegin(); it != overlayLaidOut_.rend(); ++it) {
    if (it->rect.Contains(point)) return &*it;
  }
  return nullptr;
}

void UiSystem::DrawOverlay() {
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  ImFont* font = impl_->uiFont;
  for (const UiOverlayElement& e : overlayLaidOut_) {
    if (e.color.a > 0) draw->AddRectFilled(Im(e.rect.min), Im(e.rect.Max()), ToImColor(e.color), e.rounding);
    if (e.text.empty() || e.textPixels <= 0) continue;
    ImVec2 extent = font->CalcTextSizeA(e.textPixels, FLT_MAX, 0, e.text.c_str());
    // The text is neither wrapped nor clipped; if it is larger than the rectangle, it sticks out
    // equally on opposite sides.
    Vec2 at = e.rect.Centre() - Vec2(extent.x, extent.y) * 0.5f;
    draw->AddText(font, e.textPixels, Im(at), ToImColor(e.textColor), e.text.c_str());
  }
}

// ---- The frame -----------------------------------------------------------------------------

void UiSystem::OnGuiBegin() {
  impl_->MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = Im(ScreenSize(engine_));
  double now = engine_.GetTime().RealTime();
  float dt = float(now - lastRealTime_);
  lastRealTime_ = now;
  // ImGui needs a positive time step, and two frames can read the same clock value.
  io.DeltaTime = std::max(dt, 1e-4f);
  // A smoothed frame time for the inspector.
  frameMs_ = frameMs_ <= 0 ? dt * 1000 : frameMs_ + (dt * 1000 - frameMs_) * 0.1f;
  if (impl_->gpu) ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  gui_.BeginFrame();
  // The canvases come before the new overlay, so the focus test in there sees the overlay elements
  // of the previous frame.
  LayoutCanvases();
  overlayLaidOut_.clear();
  for (const UiOverlay& more : moreOverlays_) {
    std::vector<UiOverlayElement> elements = more(ScreenSize(engine_));
    overlayLaidOut_.insert(overlayLaidOut_.end(), elements.begin(), elements.end());
  }
  // Added last, so this overlay is drawn above the others and OverlayAt finds it first.
  if (overlay_) {
    std::vector<UiOverlayElement> elements = overlay_(ScreenSize(engine_));
    overlayLaidOut_.insert(overlayLaidOut_.end(), elements.begin(), elements.end());
  }
}

// Focus ring, touch controls and overlay go into the same background list as the canvases, so the
// order of these calls is their stacking order. The inspector's windows lie above that list.
void UiSystem::OnGuiEnd() {
  impl_->MakeCurrent();
  DrawFocus();
  DrawTouchControls();
  DrawOverlay();
  if (inspectorOpen_) DrawDebugPanel(engine_, impl_->inspector, frameMs_, stats_);
  // Needed without a GPU too, since it closes the ImGui frame that OnGuiBegin opened.
  ImGui::Render();
  const ImDrawData* data = ImGui::GetDrawData();
  drawCalls_ = 0;
  if (!impl_->gpu) return;
  for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // Pictures drawn for the first time (or read again) join the atlas, from the next frame on.
  if (impl_->atlas.Stale()) {
    // The rebuild comes after drawing because this frame's draw data still uses the old texture
    // and its coordinates. The old texture is released, the atlas is built anew, and the result is
    // uploaded in its place.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    impl_->atlas.Build(*ImGui::GetIO().Fonts);
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
}

}  // namespace ct
