#pragma once
// Helpers for tests that run frames: a fixed 1/60 s frame, a scene catalog made in code.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"

namespace ct::test {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Runs `frames` frames of `seconds` each.
inline void RunFrames(Engine& engine, int frames, float seconds = kFrame) {
  for (int i = 0; i < frames; ++i) engine.Frame(seconds);
}

/// A scene list whose scenes are built by functions, in the order given.
class CodeSceneCatalog : public SceneCatalog {
 public:
  using Builder = std::function<Result<void>(Scene&)>;

  void Add(std::string name, Builder build) {
    names_.push_back(name);
    builders_[std::move(name)] = std::move(build);
  }
  const std::vector<std::string>& BuildList() const override { return names_; }
  Result<std::unique_ptr<Scene>> Build(Engine& engine, std::string_view name) const override {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] != name) continue;
      auto scene = std::make_unique<Scene>(engine, names_[i], int(i));
      if (auto r = builders_.at(names_[i])(*scene); !r) return r.GetError();
      return scene;
    }
    return Error{"no scene named " + std::string(name)};
  }

 private:
  std::vector<std::string> names_;
  std::map<std::string, Builder> builders_;
};

}  // namespace ct::test
