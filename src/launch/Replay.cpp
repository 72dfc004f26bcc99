/*
 * Turns a recorded run into JSON text and back, checking everything on the way in. ParseReplay
 * goes from the version to the set of fields, then to each header value, and last to the frames;
 * it stops at the first fault with a message that names the place. ReplayText writes the same
 * fields and columns, so the two have to change together, along with Replay::kVersion when the
 * format changes. StartReplay takes the header before a run loads its scene, and RecordFrame adds
 * one entry after each frame.
 */
#include "launch/Replay.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/core/JsonParse.h"
#include "engine/core/FileRead.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "front_end/MainMenu.h"

namespace ct {

namespace {

// The columns of a frame, in order: its length, the axes, the buttons (1 held, 0 not), touches.
constexpr std::array<std::string_view, 8> kColumns = {
    "seconds", "Horizontal", "Vertical", "CamHorizontal", "Jump", "Grab", "Escape", "touches"};
// Column 0 is the frame's length, so the axes start at 1, the buttons follow them and touches
// comes last.
constexpr std::size_t kFirstAxisColumn = 1;
constexpr std::size_t kFirstButtonColumn = kFirstAxisColumn + kInputAxisCount;
constexpr std::size_t kTouchesColumn = kFirstButtonColumn + kInputButtonCount;
// With eight columns, touches is column 7, so the axis and button counts must add up to 6. A new
// axis or button stops the build here until kColumns names it.
static_assert(kTouchesColumn + 1 == kColumns.size(), "one column per axis and button");

// ParseReplay refuses a field that is not listed here and also demands each one listed, so a new
// field makes older files unreadable unless that check is loosened.
constexpr std::array<std::string_view, 9> kFields = {"version", "scene",  "seed",    "level", "ads",
                                                     "bot",     "stored", "columns", "frames"};
// No screen the game runs on reports more fingers than this (as input scripts allow).
constexpr int kMaxTouches = 10;

std::string Excerpt(const Json& value) { return JsonExcerpt(value); }

// A float as the shortest decimal that reads back as exactly the same float.
std::string FloatText(float value) {
  // The text is read back through a double and then narrowed, as the JSON reader does. 1/60 as a
  // float gives 0.016666668, which survives that. Should a value not survive, the longer text of
  // the exact double is written instead. An inexact length or axis would make the replay drift
  // from the recorded run.
  std::string text = fmt::format("{}", value);
  if (float(std::strtod(text.c_str(), nullptr)) == value) return text;
  return Json(double(value)).dump();
}

// What is wrong with one frame, or empty.
std::string ReadFrame(const Json& json, ReplayFrame& frame) {
  // The exact size is checked first, so the fixed column indexes below stay inside the array.
  if (!json.is_array() || json.size() != kColumns.size()) {
    return fmt::format("must be a list of {} values ({}), found {}", kColumns.size(),
                       fmt::join(kColumns, ", "), Excerpt(json));
  }
  auto wrong = [&](std::size_t column, std::string_view expected) {
    return fmt::format("\"{}\" must be {}, found {}", kColumns[column], expected, Excerpt(json[column]));
  };
  const Json& seconds = json[0];
  // Written as "not above 0" so that a value which compares false with everything is refused too.
  // The check is made on the double, before narrowing to float.
  if (!seconds.is_number() || !(seconds.get<double>() > 0) || seconds.get<double>() > kLongestRealFrameSeconds) {
    return wrong(0, fmt::format("a number of seconds above 0 and at most {}", kLongestRealFrameSeconds));
  }
  frame.seconds = seconds.get<float>();
  for (std::size_t a = 0; a < kInputAxisCount; ++a) {
    const Json& value = json[kFirstAxisColumn + a];
    // is_number takes both 1 and 1.0, so an axis at its limit may be written either way.
    if (!value.is_number() || !(std::abs(value.get<double>()) <= 1.0)) {
      return wrong(kFirstAxisColumn + a, "a number from -1 to 1");
    }
    frame.input.axes[a] = value.get<float>();
  }
  for (std::size_t b = 0; b < kInputButtonCount; ++b) {
    const Json& value = json[kFirstButtonColumn + b];
    // true and 1.0 are not JSON integers and are refused, so a button has a single spelling for
    // each state.
    if (!value.is_number_integer() || (value.get<std::int64_t>() != 0 && value.get<std::int64_t>() != 1)) {
      return wrong(kFirstButtonColumn + b, "0 or 1");
    }
    frame.input.buttons[b].held = value.get<std::int64_t>() == 1;
  }
  const Json& touches = json[kTouchesColumn];
  if (!touches.is_number_integer() || touches.get<std::int64_t>() < 0 ||
      touches.get<std::int64_t>() > kMaxTouches) {
    return wrong(kTouchesColumn, fmt::format("a whole number from 0 to {}", kMaxTouches));
  }
  frame.input.touches = touches.get<int>();
  return {};
}

// What is wrong with the stored values, or empty.
std::string ReadStored(const Json& json, StoredValues& stored) {
  if (!json.is_object()) return "must be an object of stored values, found " + Excerpt(json);
  for (const auto& [key, value] : json.items()) {
    // A misspelt key is reported rather than ignored, since the run would otherwise start from
    // different progress without a word.
    if (std::find(kStoredKeys.begin(), kStoredKeys.end(), key) == kStoredKeys.end()) {
      return fmt::format("unknown key {} (keys: {})", Excerpt(Json(key)), fmt::join(kStoredKeys, ", "));
    }
    // The JSON type picks the type held in the variant: "5" stays a text and 5 becomes a number,
    // while 1.5 or true is an error.
    if (value.is_string()) {
      stored.emplace(key, value.get<std::string>());
    } else if (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
               value.get<std::int64_t>() <= INT32_MAX) {
      stored.emplace(key, value.get<std::int32_t>());
    } else {
      return fmt::format("\"{}\" must be a text or a whole number, found {}", key, Excerpt(value));
    }
  }
  return {};
}

}  // namespace

Result<Replay> ParseReplay(std::string_view text, std::string_view fileName) {
  Result<Json> parsed = ParseJson(text, fileName);
  if (!parsed) return parsed.GetError();
  const Json& root = parsed.Value();
  auto fail = [&](const std::string& what) { return Error{fmt::format("{}: {}", fileName, what)}; };
  if (!root.is_object()) return fail("not a replay: the top level must be an object");

  // The version first: a newer file may have fields this game does not know.
  const auto version = root.find("version");
  if (version == root.end()) return fail("not a replay: \"version\" is missing");
  if (!version->is_number_integer() || version->get<std::int64_t>() < 1) {
    return fail("\"version\" must be a whole number from 1, found " + Excerpt(*version));
  }
  if (version->get<std::int64_t>() > Replay::kVersion) {
    return fail(fmt::format("version {} is newer than this game reads (up to {}); play it with the "
                            "game that recorded it",
                            version->get<std::int64_t>(), Replay::kVersion));
  }
  for (const auto& [field, value] : root.items()) {
    if (std::find(kFields.begin(), kFields.end(), field) == kFields.end()) {
      return fail("unknown field " + Excerpt(Json(field)));
    }
  }
  // Besides giving a clear message, this guards the lookups below: indexing a const JSON object
  // with an absent key is undefined.
  for (std::string_view field : kFields) {
    if (!root.contains(field)) return fail(fmt::format("\"{}\" is missing", field));
  }

  Replay replay;
  const Json& scene = root["scene"];
  if (!scene.is_string() || scene.get<std::string>().empty()) {
    return fail("\"scene\" must be a scene name, found " + Excerpt(scene));
  }
  replay.scene = scene.get<std::string>();
  const Json& seed = root["seed"];
  // The parser marks integers without a minus sign as unsigned, so -1 and 1.5 fail here while the
  // full 64-bit range is accepted.
  if (!seed.is_number_unsigned()) return fail("\"seed\" must be a whole number, 0 or more, found " + Excerpt(seed));
  replay.seed = seed.get<std::uint64_t>();
  const Json& level = root["level"];
  if (!level.is_number_integer() || level.get<std::int64_t>() < 1 || level.get<std::int64_t>() > INT32_MAX) {
    return fail("\"level\" must be a level number from 1, found " + Excerpt(level));
  }
  replay.level = level.get<int>();
  const Json& ads = root["ads"];
  if (!ads.is_string()) return fail("\"ads\" must be a text (empty for the default), found " + Excerpt(ads));
  replay.ads = ads.get<std::string>();
  const Json& bot = root["bot"];
  if (!bot.is_boolean()) return fail("\"bot\" must be true or false, found " + Excerpt(bot));
  replay.bot = bot.get<bool>();
  if (std::string wrong = ReadStored(root["stored"], replay.stored); !wrong.empty()) {
    return fail("\"stored\": " + wrong);
  }
  const Json& columns = root["columns"];
  // Compares names and order together, because ReadFrame finds values by position; two swapped
  // columns would otherwise be read as each other.
  if (columns != Json(kColumns)) {
    return fail(fmt::format("\"columns\" must be [\"{}\"], found {}", fmt::join(kColumns, "\", \""),
                            Excerpt(columns)));
  }
  const Json& frames = root["frames"];
  if (!frames.is_array()) return fail("\"frames\" must be a list, found " + Excerpt(frames));
  replay.frames.resize(frames.size());
  for (std::size_t f = 0; f < frames.size(); ++f) {
    if (std::string wrong = ReadFrame(frames[f], replay.frames[f]); !wrong.empty()) {
      // Frames are counted from 1 in messages, so index 0 is reported as frame 1.
      return fail(fmt::format("frame {}: {}", f + 1, wrong));
    }
  }
  return replay;
}

Result<Replay> LoadReplay(const std::filesystem::path& file) {
  Result<std::string> text = ReadWholeFile(file);
  if (!text) return Error{fmt::format("{}: cannot read the replay ({})", file.string(), text.Message())};
  return ParseReplay(text.Value(), file.string());
}

// The text is put together by hand to keep the header in this order and each frame on its own
// line. Strings still go through the JSON library, which quotes and escapes them.
std::string ReplayText(const Replay& replay) {
  Json stored = Json::object();
  for (const auto& [key, value] : replay.stored) {
    // Each alternative keeps its own JSON type, which is what ReadStored uses to restore it.
    std::visit([&, &key = key](const auto& v) { stored[key] = v; }, value);
  }
  std::string text = "{\n";
  text += fmt::format("  \"version\": {},\n", Replay::kVersion);
  text += fmt::format("  \"scene\": {},\n", Json(replay.scene).dump());
  text += fmt::format("  \"seed\": {},\n", replay.seed);
  text += fmt::format("  \"level\": {},\n", replay.level);
  text += fmt::format("  \"ads\": {},\n", Json(replay.ads).dump());
  text += fmt::format("  \"bot\": {},\n", replay.bot);
  text += fmt::format("  \"stored\": {},\n", stored.dump());
  text += fmt::format("  \"columns\": {},\n", Json(kColumns).dump());
  text += "  \"frames\": [";
  for (std::size_t f = 0; f < replay.frames.size(); ++f) {
    const ReplayFrame& frame = replay.frames[f];
    // The comma goes before each frame but the first, so the list has no trailing comma, which
    // JSON forbids.
    text += f == 0 ? "\n    [" : ",\n    [";
    text += FloatText(frame.seconds);
    for (float axis : frame.input.axes) text += ", " + FloatText(axis);
    for (const ButtonSample& button : frame.input.buttons) text += button.held ? ", 1" : ", 0";
    text += fmt::format(", {}]", frame.input.touches);
  }
  // A replay without frames closes its bracket at once and reads "frames": [].
  text += replay.frames.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

Result<void> SaveReplay(const Replay& replay, const std::filesystem::path& file) {
  // Binary mode keeps line ends as written on each platform.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << ReplayText(replay);
  // Flushing brings out write errors such as a full disk while they can still be returned. A file
  // that did not open fails here as well, since the stream is already in a failed state.
  if (!out.flush()) return Error{fmt::format("{}: could not write the replay", file.string())};
  return Success();
}

// Call this before the scene loads and after MainMenu::currentLvl is set. Play can change stored
// values, and a header taken later would not describe the start of the run.
Replay StartReplay(const Engine& engine, std::string_view scene, uint64_t seed, std::string_view adsSwitch,
                   bool bot) {
  Replay replay;
  replay.scene = std::string(scene);
  replay.seed = seed;
  replay.level = MainMenu::currentLvl;
  replay.ads = std::string(adsSwitch);
  replay.bot = bot;
  // An engine without stored progress leaves the map empty, which is written as {}.
  if (const StoredProgress* progress = StoredProgress::Of(engine)) replay.stored = progress->Values();
  return replay;
}

// The length is passed in by the caller, so the record holds what Engine::Frame was given. Call it
// before the next frame replaces the current input.
ReplayFrame RecordFrame(const Engine& engine, float seconds) {
  return ReplayFrame{.seconds = seconds, .input = engine.GetInput().Current()};
}

}  // namespace ct
