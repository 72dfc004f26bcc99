// Feeds arbitrary bytes to the preferences reader: a damaged file is refused with a reason and
// leaves the store as it was; nothing crashes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/PreferencesStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ct::PreferencesStore store = ct::PreferencesStore::InMemory();
  store.SetInt("kept", 7);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ct::Result<void> read = store.ReadText(text);
  // A refused file changes nothing.
  if (!read.Ok() && (store.GetInt("kept") != 7 || read.Message().empty())) __builtin_trap();
  return 0;
}
