// Feeds arbitrary bytes to the scene loader and, as a template file, to the template loader.
// Every input must end in a scene or a clear error: no crash, no sanitizer report, no hang.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentType.h"
#include "launch/Game.h"

namespace {

namespace fs = std::filesystem;

// An assets folder of this process: the game's own folders by link, so that inputs can name
// the shipped templates, meshes and sounds, and one file the fuzzer writes.
struct FuzzAssets {
  fs::path root;
  fs::path input;
  std::unique_ptr<ct::Engine> engine;
  std::unique_ptr<ct::AssetLibrary> library;

  FuzzAssets() {
    root = fs::temp_directory_path() / ("cubetown-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "fuzz");
    const fs::path shipped = fs::path(CUBETOWN_SOURCE_DIR) / "assets";
    for (const auto& entry : fs::directory_iterator(shipped)) {
      fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    }
    input = root / "fuzz" / "Input.json";
    ct::Log::SetEcho(false);
    ct::RegisterAllComponents(ct::ComponentRegistry::Global());
    engine = std::make_unique<ct::Engine>();
    library = std::make_unique<ct::AssetLibrary>(root);
  }
  ~FuzzAssets() {
    library.reset();
    engine.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzAssets assets;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  {
    auto scene = assets.library->LoadSceneText(*assets.engine, text, "fuzz/Scene.json", "Fuzz");
    (void)scene;
  }

  std::ofstream(assets.input, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
  auto loaded = assets.library->LoadTemplate("fuzz/Input.json");
  (void)loaded;
  assets.library->ForgetTemplates();
  return 0;
}
