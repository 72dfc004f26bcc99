#include "engine/core/JsonParse.h"

#include <iterator>
#include <vector>

#include "engine/core/TextPlace.h"

namespace ct {

namespace {

// An iterator over the text that remembers how far the parser has read, so that a fault found
// while building (a duplicate key, too deep a nesting) can say where it is.
class TrackedChar {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedChar() = default;
  TrackedChar(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}

  reference operator*() const { return *at_; }
  TrackedChar& operator++() {
    ++at_;
    if (furthest_ && at_ > *furthest_) *furthest_ = at_;
    return *this;
  }
  TrackedChar operator++(int) {
    TrackedChar before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedChar& other) const { return at_ == other.at_; }
  bool operator!=(const TrackedChar& other) const { return at_ != other.at_; }

 private:
  const char* at_ = nullptr;
  const char** furthest_ = nullptr;
};

// Builds the document from parser events, refusing what the plain parser lets through.
class CheckedBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit CheckedBuilder(std::string_view text, const char** furthest)
      : text_(text), furthest_(furthest) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(number_integer_t v) { return Put(v); }
  bool number_unsigned(number_unsigned_t v) { return Put(v); }
  bool number_float(number_float_t v, const string_t&) { return Put(v); }
  bool string(string_t& v) { return Put(std::move(v)); }
  bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool key(string_t& k) {
    Json& object = *open_.back();
    if (object.contains(k)) {
      return FailHere("duplicate key \"" + TextExcerpt(k) + "\"");
    }
    slot_ = &object[k];
    return true;
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() {
    open_.pop_back();
    return true;
  }

  bool parse_error(std::size_t byte, const std::string& token,
                   const nlohmann::detail::exception& e) {
    if (e.id == 406) {
      problem_ = "number " + TextExcerpt(token) + " is out of range";
    } else {
      problem_ = Problem(e.what());
    }
    byte_ = byte;
    return false;
  }

  Json& Root() { return root_; }
  const std::string& Problem() const { return problem_; }
  std::size_t Byte() const { return byte_; }

 private:
  // nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3,
  // column 5: syntax error ..."; the part after the position is what went wrong. Its "last
  // read" token can be as long as the file, so it is cut short.
  static std::string Problem(std::string_view what) {
    std::size_t column = what.find("column ");
    const std::size_t colon =
        column == std::string_view::npos ? what.find(": ") : what.find(": ", column);
    if (colon != std::string_view::npos) what = what.substr(colon + 2);
    constexpr std::size_t kLongest = 2 * kJsonExcerptBytes + 60;
    return what.size() > kLongest ? std::string(what.substr(0, kLongest)) + "..."
                                  : std::string(what);
  }

  bool FailHere(std::string problem) {
    problem_ = std::move(problem);
    byte_ = static_cast<std::size_t>(*furthest_ - text_.data());
    return false;
  }

  Json* Place(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& container = *open_.back();
    if (container.is_array()) {
      container.push_back(std::move(value));
      return &container.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }

  bool Put(Json&& value) {
    Place(std::move(value));
    return true;
  }

  bool Open(Json&& container) {
    if (open_.size() >= kJsonMaxDepth) {
      return FailHere("arrays and objects nest deeper than " + std::to_string(kJsonMaxDepth) +
                      " levels");
    }
    open_.push_back(Place(std::move(container)));
    return true;
  }

  std::string_view text_;
  const char** furthest_;
  Json root_;
  // The arrays and objects being filled, outermost first. A pointer stays valid while it is
  // listed: only the innermost container grows.
  std::vector<Json*> open_;
  Json* slot_ = nullptr;
  std::string problem_;
  std::size_t byte_ = 0;
};

}  // namespace

Result<Json> ParseJson(std::string_view text, std::string_view name) {
  const char* furthest = text.data();
  CheckedBuilder builder(text, &furthest);
  const TrackedChar first(text.data(), &furthest);
  const TrackedChar last(text.data() + text.size(), nullptr);
  bool ok = false;
  try {
    ok = Json::sax_parse(first, last, &builder);
  } catch (const std::exception& e) {
    // The parser reports its faults through the builder; this only guards against the rest
    // (memory running out).
    const std::string prefix = name.empty() ? std::string() : std::string(name) + ": ";
    return Error{prefix + "cannot be read (" + TextExcerpt(e.what()) + ")"};
  }
  if (!ok) {
    const std::string prefix = name.empty() ? std::string() : std::string(name) + ": ";
    return Error{prefix + "malformed JSON at " + TextPlace(text, builder.Byte()) + ": " +
                 builder.Problem()};
  }
  return std::move(builder.Root());
}

std::string TextExcerpt(std::string_view text) {
  if (text.size() <= kJsonExcerptBytes) return std::string(text);
  std::size_t cut = kJsonExcerptBytes;
  // Do not split a UTF-8 sequence: back up to the start of the character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

std::string JsonExcerpt(const Json& value) {
  return TextExcerpt(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace ct
