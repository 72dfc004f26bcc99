#pragma once
// A TrueType font baked into an alpha texture, and text laid out as quads on it.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/WorldText.h"

namespace ct {

/// One glyph of laid-out text: a rectangle in line-height units (x right, y up, the anchor at
/// the origin) and its place in the atlas.
struct GlyphQuad {
  Vec2 min{0, 0}, max{0, 0};
  Vec2 uvMin{0, 0}, uvMax{0, 0};
};

/// The Latin-1 characters of one font, baked once. Owned by whoever loaded it.
class FontAtlas {
 public:
  /// Bakes `ttfFile` with glyphs `pixelHeight` tall into a square atlas of `atlasSize` pixels.
  static Result<FontAtlas> Load(const std::filesystem::path& ttfFile, float pixelHeight = 48,
                                int atlasSize = 1024);

  int AtlasSize() const { return atlasSize_; }
  /// Coverage 0..255 per atlas pixel, rows from the top.
  const std::vector<uint8_t>& Alpha() const { return alpha_; }

  /// Lays out UTF-8 `text` (lines split at '\n'; characters beyond Latin-1 show as '?'), one
  /// line being 1 unit tall, with `anchor`'s point of the block at the origin.
  std::vector<GlyphQuad> Layout(std::string_view text, TextAnchor anchor, TextAlignment alignment) const;

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // atlas pixels
    float xoff, yoff, xoff2, yoff2;
    float advance;
  };
  std::vector<Glyph> glyphs_;  // code points 32..255
  std::vector<uint8_t> alpha_;
  int atlasSize_ = 0;
  float pixelHeight_ = 0;
  float ascent_ = 0, lineHeight_ = 0;  // baked pixels
};

}  // namespace ct
