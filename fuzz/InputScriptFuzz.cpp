// Feeds arbitrary bytes to the input-script reader and plays what it accepts.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto script = ct::ScriptedInput::Parse(text, "fuzz.json");
  if (!script) return 0;
  for (int frame = 0; frame < 8; ++frame) (void)script->Sample(frame * 0.5);
  return 0;
}
