/*
 * Turns the program's arguments into LaunchOptions, or into an error that names the option at
 * fault. One pass over the arguments fills the options and notes which were given; the checks
 * after it refuse combinations that do not fit together, and the launch mode is chosen last.
 * Values are checked as they are read, so a bad number is reported before any bad combination.
 * Nothing is opened or started here: file and scene names are only copied, and whether they exist
 * is not looked at.
 */
#include "launch/CommandLine.h"

#include <fmt/format.h>

#include <charconv>

namespace ct {

namespace {

// Accepts the text only if all of it is one number that fits T. "12x" stops at the x and fails the
// end test, an empty text or an overflow sets the error code, and "-1" is refused when T is
// unsigned. Leading spaces and a plus sign are refused too, as from_chars does not skip them.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Result<WatchedField> ParseWatchedField(std::string_view text) {
  // Splits at the last colon and then at the first dot after it, so the object name may hold
  // colons and dots, and the field may hold dots. For "Player:Mover.speed" the colon is at 6 and
  // the dot at 12, which gives "Player", "Mover" and "speed". An empty object, component or field
  // is an error.
  std::size_t colon = text.rfind(':');
  // Without a colon the dot is set to npos as well, and the test below refuses the text.
  std::size_t dot = colon == std::string_view::npos ? colon : text.find('.', colon);
  if (colon == std::string_view::npos || colon == 0 || dot == std::string_view::npos ||
      dot == colon + 1 || dot + 1 == text.size()) {
    return Error{fmt::format("--field {}: expected Object:Component.field", text)};
  }
  return WatchedField{std::string(text.substr(0, colon)),
                      std::string(text.substr(colon + 1, dot - colon - 1)),
                      std::string(text.substr(dot + 1))};
}

}  // namespace

std::string_view UsageText() {
  return "usage:\n"
         "  cubetown [--scene NAME] [--frames N --screenshot FILE.png] [--input FILE]\n"
         "           [--frame-time SECONDS] [--inspector] [--touch-controls auto|always|never]\n"
         "           [--until-scene NAME] [--window-size WIDTHxHEIGHT]\n"
         "           [--debug-draw] [--watch-assets] [--level N] [--record FILE]\n"
         "           [--report FILE] [--bot]\n"
         "                                play in a window (F11 full screen, F1 inspector,\n"
         "                                F2 debug overlay); --until-scene ends once that\n"
         "                                scene is on screen; --bot lets the autoplay bot play\n"
         "  cubetown --headless --scene NAME --frames N [--input FILE] [--seed S]\n"
         "           [--report FILE] [--frame-time SECONDS] [--watch OBJECT]...\n"
         "           [--field OBJECT:Component.field]... [--level N] [--record FILE] [--bot]\n"
         "  cubetown [--headless] --replay FILE [--report FILE] [--record FILE]\n"
         "                                play a recorded run again (window or headless)\n"
         "  cubetown --check-assets       validate every scene and template\n"
         "options for every mode: --assets DIR, --prefs FILE, --ads BEHAVIOUR (e.g. no-fill)\n";
}

// When an option is repeated the last value wins, except for --watch and --field, which add to
// their lists. The first error ends the parse.
Result<LaunchOptions> ParseCommandLine(const std::vector<std::string_view>& args) {
  LaunchOptions o;
  bool headless = false, checkAssets = false;
  // Kept apart from the values because 0 frames is a valid request, so the number alone cannot
  // tell whether --frames was given.
  bool sceneGiven = false, framesGiven = false;
  // Options a replay brings itself.
  std::vector<std::string_view> runOptions;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    // Fetches the value of the current option, and is called only for options that take one, so a
    // switch such as --bot never consumes its neighbour.
    auto value = [&]() -> Result<std::string_view> {
      if (i + 1 >= args.size()) return Error{fmt::format("{} needs a value", a)};
      // An option where the value should be means the value was left out: taking the option
      // as the value would hide the slip and drop the option.
      if (args[i + 1].starts_with("--")) {
        return Error{fmt::format("{} needs a value, got the option {}", a, args[i + 1])};
      }
      // Moves the loop index on, so the value is not read again as an option in the next round.
      return args[++i];
    };
    if (a == "--headless") {
      headless = true;
    } else if (a == "--check-assets") {
      checkAssets = true;
    } else if (a == "--bot") {
      o.headless.bot = true;
      runOptions.push_back(a);
    } else if (a == "--inspector") {
      o.inspector = true;
    } else if (a == "--debug-draw") {
      o.debugDraw = true;
    } else if (a == "--watch-assets") {
      o.watchAssets = true;
    } else if (a == "--help" || a == "-h") {
      o.mode = LaunchMode::Help;
      // Help returns at once: later arguments are not read and the combination checks do not run.
      // An error in an earlier argument still comes first.
      return o;
    } else if (a == "--scene" || a == "--input" || a == "--report" || a == "--assets" ||
               a == "--prefs" || a == "--watch" || a == "--field" || a == "--frames" ||
               a == "--seed" || a == "--frame-time" || a == "--ads" ||
               a == "--screenshot" || a == "--touch-controls" || a == "--until-scene" ||
               a == "--window-size" || a == "--record" || a == "--replay" || a == "--level") {
      auto v = value();
      if (!v) return v.GetError();
      std::string_view text = *v;
      // These options set up the run itself, which a recording already fixes. Those left out, such
      // as --report, --record and --watch, only observe it or concern the program around it, so
      // they stay allowed with --replay.
      if (a == "--scene" || a == "--frames" || a == "--seed" || a == "--input" ||
          a == "--frame-time" || a == "--level" || a == "--ads" || a == "--prefs") {
        runOptions.push_back(a);
      }
      if (a == "--scene") {
        o.headless.scene = std::string(text);
        sceneGiven = true;
      } else if (a == "--input") {
        o.headless.inputFile = std::string(text);
      } else if (a == "--record") {
        o.headless.recordFile = std::string(text);
      } else if (a == "--replay") {
        o.headless.replayFile = std::string(text);
      } else if (a == "--level") {
        auto n = ParseNumber<int>(text);
        if (!n || *n < 1) return Error{fmt::format("--level {}: expected a level number, 1 or more", text)};
        o.headless.level = *n;
      } else if (a == "--report") {
        o.headless.reportFile = std::string(text);
      } else if (a == "--assets") {
        o.assetsDir = std::string(text);
      } else if (a == "--prefs") {
        o.prefsFile = std::string(text);
      } else if (a == "--touch-controls") {
        if (text != "auto" && text != "always" && text != "never") {
          return Error{fmt::format("--touch-controls {}: expected auto, always or never", text)};
        }
        o.touchControls = std::string(text);
      } else if (a == "--screenshot") {
        o.screenshot = std::string(text);
      } else if (a == "--until-scene") {
        o.untilScene = std::string(text);
      } else if (a == "--window-size") {
        // "1280x720" splits at index 4 into 1280 and 720. Without an x both halves are empty and
        // the test fails; with a second x, as in "1280x720x2", the height "720x2" is not a number
        // and is refused.
        std::size_t x = text.find('x');
        auto w = x == std::string_view::npos ? std::nullopt : ParseNumber<int>(text.substr(0, x));
        auto h = x == std::string_view::npos ? std::nullopt : ParseNumber<int>(text.substr(x + 1));
        if (!w || !h || *w < 64 || *h < 64 || *w > 8192 || *h > 8192) {
          return Error{fmt::format("--window-size {}: expected WIDTHxHEIGHT in pixels, 64 to 8192 each", text)};
        }
        o.windowWidth = *w;
        o.windowHeight = *h;
      } else if (a == "--ads") {
        o.adsSwitch = std::string(text);
      } else if (a == "--watch") {
        o.headless.watchObjects.emplace_back(text);
      } else if (a == "--field") {
        auto f = ParseWatchedField(text);
        if (!f) return f.GetError();
        o.headless.watchFields.push_back(*f);
      } else if (a == "--frames") {
        auto n = ParseNumber<int>(text);
        if (!n || *n < 0) return Error{fmt::format("--frames {}: expected a whole number of frames, 0 or more", text)};
        o.headless.frames = *n;
        framesGiven = true;
      } else if (a == "--seed") {
        auto n = ParseNumber<uint64_t>(text);
        if (!n) return Error{fmt::format("--seed {}: expected a whole number, 0 or more", text)};
        o.headless.seed = *n;
      } else {
        // Reached by --frame-time as the one option left. An option added to the outer list needs
        // its own branch above, or its value would be read as a frame time.
        auto s = ParseNumber<float>(text);
        // Written as !(*s > 0) so that NaN is refused too: it fails every comparison, and a test
        // for *s <= 0 would let it through.
        if (!s || !(*s > 0) || *s > 1) {
          return Error{fmt::format("--frame-time {}: expected seconds above 0 and at most 1", text)};
        }
        o.headless.frameSeconds = *s;
      }
    } else {
      return Error{fmt::format("unknown option {}", a)};
    }
  }
  // The combination checks wait until the loop is done, so the order of the options on the command
  // line does not matter.
  if (headless && checkAssets) return Error{"--headless and --check-assets cannot be combined"};
  if (!o.screenshot.empty() && (headless || checkAssets)) {
    return Error{"--screenshot needs a window: leave out --headless"};
  }
  if (!o.untilScene.empty() && (headless || checkAssets)) {
    return Error{"--until-scene needs a window: leave out --headless"};
  }
  if ((o.debugDraw || o.watchAssets) && (headless || checkAssets)) {
    // With both switches given, the message names only --debug-draw.
    return Error{fmt::format("{} needs a window: leave out --headless and --check-assets",
                             o.debugDraw ? "--debug-draw" : "--watch-assets")};
  }
  // --frames 0 is accepted on its own but not together with a screenshot, which needs a frame to
  // be taken from.
  if (!o.screenshot.empty() && o.headless.frames <= 0) {
    return Error{"--screenshot needs --frames N (above 0) to know when to take it"};
  }
  const bool replaying = !o.headless.replayFile.empty();
  if (replaying && !runOptions.empty()) {
    return Error{fmt::format("--replay brings its own scene, frames, seed, level, adverts, stored values "
                             "and input: leave out {}",
                             runOptions.front())};
  }
  if (replaying && !o.screenshot.empty()) {
    return Error{"--screenshot needs --frames N, which a replay brings itself: leave out --replay"};
  }
  if (checkAssets) {
    o.mode = LaunchMode::CheckAssets;
  } else if (headless && replaying) {
    // A replay supplies its scene and frame count, so neither is asked for here, unlike in the
    // plain headless branch below.
    o.mode = LaunchMode::Headless;
  } else if (headless) {
    if (!sceneGiven) return Error{"--headless needs --scene NAME"};
    if (!framesGiven) return Error{"--headless needs --frames N"};
    o.mode = LaunchMode::Headless;
  }
  // With neither --headless nor --check-assets, the mode is still the one LaunchOptions starts
  // with.
  return o;
}

}  // namespace ct
