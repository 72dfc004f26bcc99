#pragma once
// The UI's one texture: the font's glyphs and the pictures the UI draws, packed together in
// Dear ImGui's font atlas, so that text and pictures go to the GPU in one draw call. Each
// picture is kept with its halved copies down to one texel (the levels a mipmapped texture
// has), each with a border of one texel taken from the opposite edge: filtering then reads what
// it read from the picture's own repeating, mipmapped texture, and never a neighbour.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

struct ImFontAtlas;

namespace ct {

/// A part of a picture in the atlas: texture coordinates of the atlas, 0..1 from its top-left.
struct AtlasUv {
  Vec2 uv0{0, 0};
  Vec2 uv1{0, 0};
};

/// The pictures of the UI's atlas and where the last build put them. Owned by the UiSystem.
class UiAtlas {
 public:
  /// Whether the atlas, as last built, holds the picture of `path` as read at `revision`.
  bool Holds(const std::string& path, uint32_t revision) const;
  /// Whether the picture of `path` at `revision` is in the atlas or waits for the next build.
  bool Has(const std::string& path, uint32_t revision) const;
  /// Puts `picture` (the file `path` as read at `revision`) into the atlas from the next Build
  /// on, in place of an older reading. An empty picture (one that could not be read) keeps the
  /// place of that reading out of the atlas.
  void Add(const std::string& path, uint32_t revision, const Image& picture);
  /// Whether pictures were added since the last Build.
  bool Stale() const { return stale_; }

  /// Builds `fonts` (holding the UI's fonts) with a rectangle for each level of each picture,
  /// and copies the pictures into its RGBA pixels (GetTexDataAsRGBA32), ready for upload.
  void Build(ImFontAtlas& fonts);

  /// Where the part `uv0`..`uv1` (picture coordinates, 0..1 from the top-left) of the picture
  /// of `path` lies in the atlas, when drawn over `pixels` screen pixels (the quad's sides along
  /// the picture's u and v): in the level that a mipmapped texture samples there. Nothing when
  /// the last build did not hold the picture.
  std::optional<AtlasUv> Map(const std::string& path, Vec2 uv0, Vec2 uv1, Vec2 pixels) const;

  /// The level (0 the picture, 1 its half-size copy, ...) that a texture minified by
  /// `texelsPerPixel` samples with linear filtering inside the nearest mipmap level, given
  /// `levels` levels.
  static int LevelFor(float texelsPerPixel, int levels);
  /// The picture's levels as a mipmapped texture has them: each half the size of the one before
  /// (rounded down, at least 1), each texel the mean of the 2×2 it covers, down to 1×1.
  static std::vector<Image> Levels(const Image& picture);

 private:
  struct Level {
    Image image;
    int rect = -1;  // custom rectangle of the font atlas
    Vec2 uvMin{0, 0}, uvSize{0, 0};  // the picture without its border, in the built atlas
  };
  struct Picture {
    uint32_t revision = 0;
    bool built = false;
    std::vector<Level> levels;
  };
  std::map<std::string, Picture> pictures_;
  bool stale_ = false;
};

}  // namespace ct
