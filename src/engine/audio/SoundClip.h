#pragma once
// A sound clip named in scene data: a WAV file under assets/ ("sounds/gem.wav").

#include <string>

#include "engine/scene/FieldCodec.h"

namespace ct {

/// Names a sound clip by its path relative to assets/. Empty names no clip: playing it does
/// nothing. The clip itself is loaded (once, then shared) by the AudioSystem when first played.
struct SoundClip {
  std::string path;
  bool Empty() const { return path.empty(); }
  bool operator==(const SoundClip&) const = default;
};

/// Scene data writes a clip as its path string; a path that leaves assets/ is an error.
template <>
struct FieldCodec<SoundClip> {
  static constexpr std::string_view kTypeName = "sound clip";
  static Result<void> Read(const Json& j, SoundClip& out, const FieldReadContext&);
  static Json Write(const SoundClip& v, const FieldWriteContext&) { return v.path; }
};

}  // namespace ct
