/*
 * Reads a JSON script into a checked list of timed events and plays it back against the game time.
 * Load passes the file's text to Parse, which has ReadEvent check and fill each event in turn and
 * builds the source from the list; the first fault ends the parse with an error, so a partly read
 * script is not returned. Sample then moves next_ forward through the list and keeps the running
 * result in state_. It does not step back, so an earlier game time undoes nothing.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

#include "engine/core/FileRead.h"
#include "engine/core/JsonParse.h"

namespace ct {

namespace {

// A new event field must be added here too, or ReadEvent refuses it as unknown before looking at
// its value.
constexpr std::array<std::string_view, 7> kEventFields = {"time", "button", "down",   "tap",
                                                          "axis", "value",  "touches"};
// The fields that say what an event changes; an event has exactly one of them.
constexpr std::array<std::string_view, 4> kKindFields = {"button", "tap", "axis", "touches"};
// No screen the game runs on reports more fingers than this.
constexpr int kMaxTouches = 10;

std::string Dump(const Json& value) { return JsonExcerpt(value); }

// Built from the name table, so the message shows the spellings that InputButtonFromName accepts.
std::string ButtonChoices() {
  return std::string(InputButtonName(InputButton::Jump)) + ", " +
         std::string(InputButtonName(InputButton::Grab)) + " or " +
         std::string(InputButtonName(InputButton::Escape));
}

std::string AxisChoices() {
  return std::string(InputAxisName(InputAxis::Horizontal)) + ", " +
         std::string(InputAxisName(InputAxis::Vertical)) + " or " +
         std::string(InputAxisName(InputAxis::CamHorizontal));
}

// Reads one event; returns what is wrong with it (without the file and event prefix), or
// empty. `previousTime` is the time of the event before, or a negative number for the first.
std::string ReadEvent(const Json& json, double previousTime, ScriptEvent& event) {
  if (!json.is_object()) return "must be an object, found " + Dump(json);
  // Unknown fields are refused first, so a misspelt "vlaue" is named itself instead of being
  // reported as a missing "value".
  for (const auto& [field, value] : json.items()) {
    if (std::find(kEventFields.begin(), kEventFields.end(), field) == kEventFields.end()) {
      return "unknown field " + Dump(Json(field));
    }
  }

  const auto time = json.find("time");
  if (time == json.end()) return "\"time\" is missing";
  if (!time->is_number()) return "\"time\" must be a number of seconds, found " + Dump(*time);
  event.time = time->get<double>();
  if (event.time < 0) return "\"time\" must not be negative, found " + Dump(*time);
  // Equal times pass: such events apply in list order.
  if (event.time < previousTime) {
    return "\"time\" " + Dump(*time) + " is earlier than the event before it (" +
           Json(previousTime).dump() + ")";
  }

  std::string_view kind;
  // The loop goes on after the first match in order to catch a second kind in the same event.
  for (std::string_view field : kKindFields) {
    if (!json.contains(field)) continue;
    if (!kind.empty()) {
      return "has both \"" + std::string(kind) + "\" and \"" + std::string(field) +
             "\"; an event changes one thing";
    }
    kind = field;
  }
  if (kind.empty()) return "needs one of \"button\", \"tap\", \"axis\" or \"touches\"";
  const Json& target = json.at(std::string(kind));
  // A field that does not fit the kind is an error, not ignored: "tap" with "down" ends here.
  if (json.contains("down") && kind != "button") return "\"down\" only goes with \"button\"";
  if (json.contains("value") && kind != "axis") return "\"value\" only goes with \"axis\"";

  if (kind == "button" || kind == "tap") {
    // The type is tested before the value is read as a string, so a number here gets the same
    // error as an unknown name.
    const auto button =
        target.is_string() ? InputButtonFromName(target.get<std::string>()) : std::nullopt;
    if (!button)
      return "\"" + std::string(kind) + "\" must be " + ButtonChoices() + ", found " + Dump(target);
    event.button = *button;
    if (kind == "tap") {
      event.kind = ScriptEventKind::Tap;
      return {};
    }
    event.kind = ScriptEventKind::Button;
    const auto down = json.find("down");
    if (down == json.end()) return "\"down\" is missing";
    if (!down->is_boolean()) return "\"down\" must be true or false, found " + Dump(*down);
    event.down = down->get<bool>();
    return {};
  }

  if (kind == "axis") {
    const auto axis =
        target.is_string() ? InputAxisFromName(target.get<std::string>()) : std::nullopt;
    if (!axis) return "\"axis\" must be " + AxisChoices() + ", found " + Dump(target);
    event.kind = ScriptEventKind::Axis;
    event.axis = *axis;
    const auto value = json.find("value");
    if (value == json.end()) return "\"value\" is missing";
    // The type test comes first, so the range tests run on numbers alone.
    if (!value->is_number() || value->get<double>() < -1.0 || value->get<double>() > 1.0) {
      return "\"value\" must be a number from -1 to 1, found " + Dump(*value);
    }
    event.value = value->get<float>();
    return {};
  }

  event.kind = ScriptEventKind::Touches;
  // Range is checked at 64 bits, before the narrowing to int below: 4294967297 is refused here,
  // not cut down to 1.
  if (!target.is_number_integer() || target.get<std::int64_t>() < 0 ||
      target.get<std::int64_t>() > kMaxTouches) {
    return "\"touches\" must be a whole number from 0 to " + std::to_string(kMaxTouches) +
           ", found " + Dump(target);
  }
  event.touches = target.get<int>();
  return {};
}

}  // namespace

Result<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string_view fileName) {
  const std::string prefix = std::string(fileName) + ": ";
  Result<Json> parsed = ParseJson(text, fileName);
  // ParseJson was given the file name, so its error is passed on without the prefix.
  if (!parsed) return parsed.GetError();
  const Json& root = parsed.Value();
  if (!root.is_object()) return Error{prefix + "the top level must be an object"};
  for (const auto& [field, value] : root.items()) {
    if (field != "events") return Error{prefix + "unknown field " + Dump(Json(field))};
  }
  const auto list = root.find("events");
  if (list == root.end()) return Error{prefix + "\"events\" is missing"};
  if (!list->is_array()) return Error{prefix + "\"events\" must be a list, found " + Dump(*list)};

  // An empty list is accepted; the script is then Finished from the start.
  std::vector<ScriptEvent> events;
  events.reserve(list->size());
  // Below every allowed time, so a first event at 0 passes the order check.
  double previousTime = -1;
  for (std::size_t i = 0; i < list->size(); ++i) {
    ScriptEvent event;
    if (std::string wrong = ReadEvent((*list)[i], previousTime, event); !wrong.empty()) {
      return Error{prefix + "event " + std::to_string(i + 1) + ": " + wrong};
    }
    previousTime = event.time;
    events.push_back(event);
  }
  return ScriptedInput(std::move(events));
}

// The path serves as the file name for Parse, so read errors and content errors both name the same
// file.
Result<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& file) {
  Result<std::string> text = ReadWholeFile(file);
  if (!text) return Error{file.string() + ": cannot read (" + text.Message() + ")"};
  return Parse(text.Value(), file.string());
}

// Sample relies on this order because it stops at the first event not yet due. With times 5 and
// then 2, the second event would wait until 5. The assert is absent from builds that define
// NDEBUG.
ScriptedInput::ScriptedInput(std::vector<ScriptEvent> events) : events_(std::move(events)) {
  for (std::size_t i = 1; i < events_.size(); ++i) {
    assert(events_[i].time >= events_[i - 1].time &&
           "Script events must be in time order: sort them before building the script");
  }
}

InputSample ScriptedInput::Sample(double gameTimeSeconds) {
  // Cleared before any event applies, so flags set below survive into the returned copy. Held
  // buttons, axes and touches stay as they were.
  for (ButtonSample& button : state_.buttons) button.pressed = false;
  // A frame at 0.4999999 s still applies an event at 0.5, since the tolerance lifts the limit to
  // 0.5000009.
  for (; next_ < events_.size() && events_[next_].time <= gameTimeSeconds + kTimeToleranceSeconds;
       ++next_) {
    const ScriptEvent& e = events_[next_];
    switch (e.kind) {
      case ScriptEventKind::Button:
        state_.Button(e.button).held = e.down;
        // A release leaves the flag alone, so a press and release due in one call report pressed
        // without held, and Input still sees the button go down.
        if (e.down) state_.Button(e.button).pressed = true;
        break;
      case ScriptEventKind::Tap:
        // Pressed without being held: Input reads it as down for this frame and up in the next.
        state_.Button(e.button).pressed = true;
        break;
      case ScriptEventKind::Axis:
        // When several events for one axis are due in the same call, the last one wins: 1 followed
        // by 0 reports 0.
        state_.Axis(e.axis) = e.value;
        break;
      case ScriptEventKind::Touches:
        state_.touches = e.touches;
        break;
    }
  }
  return state_;
}

}  // namespace ct
