// The debug inspector: a scene tree, the chosen object's components with their field tables,
// and statistics. Every field is shown through its own table entry: written to JSON, edited,
// read back, so whatever scene files can set, the inspector can too.

#include "engine/ui/DebugPanel.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/core/JsonParse.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace ct {

namespace {

/// Names objects by their scene path, as scene files do.
class PathWriter final : public FieldWriteContext {
 public:
  std::string ReferenceTo(const SceneObject& object) const override { return object.Path(); }
};

/// Finds objects by scene path.
class PathReader final : public FieldReadContext {
 public:
  explicit PathReader(const Scene& scene) : scene_(scene) {}
  Result<SceneObject*> ResolveObject(std::string_view reference) const override {
    if (SceneObject* o = scene_.FindByPath(reference)) return o;
    return Error{fmt::format("no object at \"{}\"", reference)};
  }

 private:
  // Held by reference, so the scene must outlive the reader; ObjectPanel makes a new one on each
  // call.
  const Scene& scene_;
};

// Draws one row and, if it is open, the rows of its children by recursion. A closed row's subtree
// is not visited.
void Tree(SceneObject& o, DebugPanelState& state) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (o.Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (state.selected.Get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
  // Must be matched by the PopStyleColor below, so ActiveInScene() has to give the same answer at
  // both tests.
  if (!o.ActiveInScene()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  // The widget id comes from the object's id, not its name, so siblings with equal names open and
  // close separately. Index 3 with generation 1 gives 0x300000001.
  bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(uintptr_t(o.Id().index) << 32 | o.Id().generation), flags,
                                "%s", o.name.c_str());
  if (!o.ActiveInScene()) ImGui::PopStyleColor();
  // A click on the arrow only opens or closes the row; a click elsewhere on it selects the object.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) state.selected = Handle<SceneObject>(&o);
  if (open) {
    for (const auto& child : o.Children()) Tree(*child, state);
    ImGui::TreePop();
  }
}

/// Applies `value` to a field, keeping the message of a refusal.
void Apply(Component& c, const FieldInfo& field, const Json& value, const FieldReadContext& reader,
           DebugPanelState& state) {
  // A success also clears the message left by an earlier refusal, whichever field that came from.
  if (auto r = field.read(c, value, reader); !r) {
    state.lastError = fmt::format("{}.{}: {}", c.Type().Name(), field.name, r.Message());
  } else {
    state.lastError.clear();
  }
}

// Picks the widget by the shape of the JSON the field writes, not by a declared type; only "color"
// is looked up by name. The value is written anew on each call, so the widget follows changes made
// by the running game.
void FieldWidget(Component& c, const FieldInfo& field, const std::string& key, DebugPanelState& state,
                 const FieldReadContext& reader) {
  PathWriter writer;
  Json value = field.write(c, writer);
  const char* label = field.name.c_str();
  if (value.is_boolean()) {
    bool b = value.get<bool>();
    if (ImGui::Checkbox(label, &b)) Apply(c, field, b, reader, state);
  } else if (value.is_number_integer()) {
    // Integers are tested before numbers in general, because is_number() is true for them too and
    // they would end up in the float widget.
    int i = value.get<int>();
    if (ImGui::InputInt(label, &i)) Apply(c, field, i, reader, state);
  } else if (value.is_number()) {
    float f = value.get<float>();
    if (ImGui::DragFloat(label, &f, 0.05f)) Apply(c, field, f, reader, state);
  } else if (value.is_string()) {
    std::string s = value.get<std::string>();
    if (ImGui::InputText(label, &s)) Apply(c, field, s, reader, state);
  } else if (value.is_array() && value.size() >= 2 && value.size() <= 4 &&
             std::all_of(value.begin(), value.end(), [](const Json& e) { return e.is_number(); })) {
    // Unused places stay 0, and only the first value.size() entries are sent back, so a field that
    // wrote three numbers is given three.
    float v[4] = {};
    for (std::size_t k = 0; k < value.size(); ++k) v[k] = value[k].get<float>();
    bool changed = false;
    if (field.typeName == "color") {
      changed = value.size() == 4 ? ImGui::ColorEdit4(label, v) : ImGui::ColorEdit3(label, v);
    } else if (value.size() == 2) {
      changed = ImGui::DragFloat2(label, v, 0.05f);
    } else if (value.size() == 3) {
      changed = ImGui::DragFloat3(label, v, 0.05f);
    } else {
      changed = ImGui::DragFloat4(label, v, 0.05f);
    }
    if (changed) Apply(c, field, Json(std::vector<float>(v, v + value.size())), reader, state);
  } else {
    // Anything else (lists, references, materials) is edited as JSON text; Enter applies it.
    std::string& text = state.editText[key];
    // An empty text means no edit is under way, so it is filled from the field. While the box is
    // active the text is kept between frames and the field's own value does not overwrite it.
    if (text.empty()) text = value.dump();
    if (ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue)) {
      Result<Json> parsed = ParseJson(text, fmt::format("{}.{}", c.Type().Name(), field.name));
      if (!parsed) {
        state.lastError = parsed.Message();
      } else {
        Apply(c, field, parsed.Value(), reader, state);
      }
      // Cleared whether or not the text was accepted: the next frame shows what the field really
      // holds, and a refusal remains visible in lastError.
      text.clear();
    } else if (!ImGui::IsItemActive()) {
      // Not being edited: show the field's current value next frame.
      text.clear();
    }
  }
}

void ObjectPanel(Engine& engine, SceneObject& o, DebugPanelState& state) {
  bool active = o.ActiveSelf();
  if (ImGui::Checkbox("##active", &active)) o.SetActive(active);
  ImGui::SameLine();
  ImGui::InputText("name", &o.name);
  ImGui::InputText("tag", &o.tag);
  // The box writes straight into the layer, so the range is enforced afterwards: 40 becomes 31 and
  // -1 becomes 0.
  if (ImGui::InputInt("layer", &o.layer)) o.layer = std::clamp(o.layer, 0, 31);
  if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
    // Edits are made on copies and go through the setters, which mark the world pose as changed.
    // The drag widgets write three floats starting at x, so x, y and z must lie next to each
    // other.
    Vec3 p = o.transform.LocalPosition(), e = o.transform.LocalEulerAngles(), s = o.transform.LocalScale();
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) o.transform.SetLocalPosition(p);
    if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) o.transform.SetLocalEulerAngles(e);
    if (ImGui::DragFloat3("scale", &s.x, 0.02f)) o.transform.SetLocalScale(s);
  }
  PathReader reader(engine.CurrentScene());
  int index = 0;
  for (const auto& c : o.Components()) {
    // Two components of one type have the same labels; the index keeps their widget ids apart. The
    // matching PopID runs whether or not the header is open.
    ImGui::PushID(index);
    const ComponentType& type = c->Type();
    // The overlap flag lets the "enabled" checkbox, drawn on top of the header, take its own
    // clicks.
    bool open = ImGui::CollapsingHeader(type.Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_AllowItemOverlap);
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 24);
    bool enabled = c->enabled;
    if (ImGui::Checkbox("##enabled", &enabled)) c->enabled = enabled;
    if (open) {
      for (const FieldInfo& field : type.Fields()) {
        // The key names the component's place as well as its type, for example
        // "ActiveSwitch#0.show", so two components of one type on the object don't share edit
        // text.
        FieldWidget(*c, field, fmt::format("{}#{}.{}", type.Name(), index, field.name), state, reader);
      }
      for (const OperationInfo& op : type.Operations()) {
        // There is no input here for a number, so operations that take one get no button.
        if (op.takesInt) continue;
        if (ImGui::SmallButton(op.name.c_str())) op.call(*c, 0);
        // Puts the next button on the same row; the NewLine after the loop ends that row.
        ImGui::SameLine();
      }
      ImGui::NewLine();
    }
    ImGui::PopID();
    ++index;
  }
  if (!state.lastError.empty()) ImGui::TextColored({1, 0.4f, 0.4f, 1}, "%s", state.lastError.c_str());
}

}  // namespace

// Must be called between ImGui's NewFrame and Render. End is called even when Begin returns false
// for a collapsed window, as ImGui requires; only the contents are skipped.
void DrawDebugPanel(Engine& engine, DebugPanelState& state, float frameMs, const DebugPanelStats& stats) {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  // These defaults count only while ImGui has no stored placement for the window, so one the user
  // has moved stays where it was put.
  ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({260, screen.y * 0.6f}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Scene")) {
    ImGui::TextDisabled("%s", engine.CurrentScene().Name().c_str());
    for (const auto& root : engine.CurrentScene().Roots()) Tree(*root, state);
  }
  ImGui::End();

  // 370 is the width of 360 plus a margin of 10: on a screen 1280 wide the window runs from 910 to
  // 1270.
  ImGui::SetNextWindowPos({screen.x - 370, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({360, screen.y * 0.7f}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Inspector")) {
    if (SceneObject* o = state.selected.Get()) {
      ObjectPanel(engine, *o, state);
    } else {
      ImGui::TextDisabled("Choose an object in the scene tree.");
    }
  }
  ImGui::End();

  // Starts 10 below the scene window: at a height of 720 that one ends at 10 + 432 = 442 and this
  // one begins at 452.
  ImGui::SetNextWindowPos({10, screen.y * 0.6f + 20}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({260, 150}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Statistics")) {
    // A frame time of 0 shows a rate of 0 instead of dividing by it; 20 ms shows 50 per second.
    ImGui::Text("frame: %.2f ms (%.0f per second)", frameMs, frameMs > 0 ? 1000.0f / frameMs : 0.0f);
    const Time& time = engine.GetTime();
    ImGui::Text("game time: %.2f s, scale %.2f", time.GameTime(), time.TimeScale());
    if (const RenderSystem* render = RenderSystem::Of(engine)) {
      const RenderCounters& c = render->Counters();
      ImGui::Text("draw calls: %d, renderers: %d", c.drawCalls, c.visibleRenderers);
      ImGui::Text("triangles: %lld", static_cast<long long>(c.triangles));
    }
    // Each value is a function called here, so its text is worked out only while the window is
    // open.
    for (const auto& [name, value] : stats) ImGui::Text("%s: %s", name.c_str(), value().c_str());
  }
  ImGui::End();
}

}  // namespace ct
