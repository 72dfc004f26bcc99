#include "engine/ui/UiAtlas.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ct {

namespace {
// Texels of border around each level: bilinear filtering reads half a texel past an edge.
constexpr int kBorder = 1;
}  // namespace

bool UiAtlas::Holds(const std::string& path, uint32_t revision) const {
  auto it = pictures_.find(path);
  return it != pictures_.end() && it->second.revision == revision && it->second.built;
}

bool UiAtlas::Has(const std::string& path, uint32_t revision) const {
  auto it = pictures_.find(path);
  return it != pictures_.end() && it->second.revision == revision;
}

void UiAtlas::Add(const std::string& path, uint32_t revision, const Image& picture) {
  Picture& p = pictures_[path];
  std::vector<Image> levels = picture.rgba.empty() ? std::vector<Image>{} : Levels(picture);
  // A picture read again at the same size keeps its rectangles; the font atlas cannot give
  // rectangles back, so one of a new size takes new ones.
  const bool sameSize = !p.levels.empty() && p.levels[0].image.width == picture.width &&
                        p.levels[0].image.height == picture.height;
  if (!sameSize) p.levels.clear();
  p.levels.resize(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) p.levels[i].image = std::move(levels[i]);
  p.revision = revision;
  p.built = false;
  stale_ = stale_ || !levels.empty();
}

void UiAtlas::Build(ImFontAtlas& fonts) {
  int widest = 0;
  double area = 0;
  for (auto& [path, p] : pictures_) {
    for (Level& l : p.levels) {
      const int w = l.image.width + 2 * kBorder, h = l.image.height + 2 * kBorder;
      if (l.rect < 0) l.rect = fonts.AddCustomRectRegular(w, h);
      widest = std::max(widest, w + fonts.TexGlyphPadding);
      area += double(w + fonts.TexGlyphPadding) * double(h + fonts.TexGlyphPadding);
    }
  }
  // The font atlas chooses its width for the glyphs alone; the pictures need it as wide as the
  // widest of them, and about square.
  int desired = 1024;
  while (desired < widest || double(desired) * double(desired) < area) desired *= 2;
  fonts.TexDesiredWidth = pictures_.empty() ? 0 : desired;
  fonts.Build();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  fonts.GetTexDataAsRGBA32(&pixels, &width, &height);
  for (auto& [path, p] : pictures_) {
    // A picture the atlas had no room for stays on its own texture.
    p.built = !p.levels.empty() && std::all_of(p.levels.begin(), p.levels.end(), [&](const Level& l) {
      return fonts.GetCustomRectByIndex(l.rect)->IsPacked();
    });
    if (!p.built) continue;
    for (Level& l : p.levels) {
      const ImFontAtlasCustomRect* r = fonts.GetCustomRectByIndex(l.rect);
      const int w = l.image.width, h = l.image.height;
      // The border repeats the opposite edge, as the picture's own texture wraps.
      for (int y = -kBorder; y < h + kBorder; ++y) {
        const int sy = (y + h) % h;
        for (int x = -kBorder; x < w + kBorder; ++x) {
          const int sx = (x + w) % w;
          const std::size_t to = (std::size_t(r->Y + kBorder + y) * std::size_t(width) + std::size_t(r->X + kBorder + x)) * 4;
          std::memcpy(pixels + to, &l.image.rgba[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4], 4);
        }
      }
      l.uvMin = {float(r->X + kBorder) / float(width), float(r->Y + kBorder) / float(height)};
      l.uvSize = {float(w) / float(width), float(h) / float(height)};
    }
  }
  stale_ = false;
}

std::optional<AtlasUv> UiAtlas::Map(const std::string& path, Vec2 uv0, Vec2 uv1, Vec2 pixels) const {
  auto it = pictures_.find(path);
  if (it == pictures_.end() || !it->second.built) return std::nullopt;
  const std::vector<Level>& levels = it->second.levels;
  const Image& picture = levels[0].image;
  // Texels of the picture per screen pixel along each side, the larger deciding, as the GPU
  // measures how far one pixel steps through the texture.
  constexpr float kTiny = 1e-6f;
  const float alongU = std::abs(uv1.x - uv0.x) * float(picture.width) / std::max(pixels.x, kTiny);
  const float alongV = std::abs(uv1.y - uv0.y) * float(picture.height) / std::max(pixels.y, kTiny);
  const Level& l = levels[std::size_t(LevelFor(std::max(alongU, alongV), int(levels.size())))];
  return AtlasUv{l.uvMin + uv0 * l.uvSize, l.uvMin + uv1 * l.uvSize};
}

int UiAtlas::LevelFor(float texelsPerPixel, int levels) {
  const float lod = std::log2(std::max(texelsPerPixel, 1e-12f));
  // The nearest level: up to half a level of minification stays on the picture itself.
  if (!(lod > 0.5f)) return 0;
  return std::min(int(std::ceil(lod + 0.5f)) - 1, levels - 1);
}

std::vector<Image> UiAtlas::Levels(const Image& picture) {
  std::vector<Image> levels{picture};
  while (levels.back().width > 1 || levels.back().height > 1) {
    const Image& from = levels.back();
    Image half;
    half.width = std::max(from.width / 2, 1);
    half.height = std::max(from.height / 2, 1);
    half.rgba.resize(std::size_t(half.width) * std::size_t(half.height) * 4);
    for (int y = 0; y < half.height; ++y) {
      for (int x = 0; x < half.width; ++x) {
        const int x0 = std::min(2 * x, from.width - 1), x1 = std::min(2 * x + 1, from.width - 1);
        const int y0 = std::min(2 * y, from.height - 1), y1 = std::min(2 * y + 1, from.height - 1);
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int px, int py) {
            return int(from.rgba[(std::size_t(py) * std::size_t(from.width) + std::size_t(px)) * 4 + std::size_t(c)]);
          };
          const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          half.rgba[(std::size_t(y) * std::size_t(half.width) + std::size_t(x)) * 4 + std::size_t(c)] = uint8_t((sum + 2) / 4);
        }
      }
    }
    levels.push_back(std::move(half));
  }
  return levels;
}

}  // namespace ct
