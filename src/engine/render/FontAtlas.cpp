/*
 * Bakes the characters 32 to 255 of a TrueType font into a one-channel atlas and lays out text as
 * textured quads. Load packs the glyphs with stb_truetype and keeps their boxes and the line
 * metrics in baked pixels. Layout decodes UTF-8, places the glyphs with a pen that runs along each
 * line, and then shifts and scales the quads so that a line is 1 unit high and the anchor sits at
 * the origin.
 */
#include "engine/render/FontAtlas.h"

#include <fmt/format.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/FileRead.h"

namespace ct {

namespace {
constexpr int kFirstChar = 32;
constexpr int kCharCount = 256 - kFirstChar;

/// Next code point of UTF-8 `s` from `i`; malformed bytes read as '?'.
uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return uint8_t(s[k]); };
  uint8_t b = byte(i++);
  if (b < 0x80) return b;
  int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return '?';
  // The first byte holds fewer value bits the longer the sequence: 5, 4 or 3. The bytes C3 A9 give
  // 3, then 3 · 64 + 0x29 = 0xE9.
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so it is read again as a character of its
    // own: E2 followed by 'A' gives '?' and then 'A'.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}
}  // namespace

Result<FontAtlas> FontAtlas::Load(const std::filesystem::path& ttfFile, float pixelHeight, int atlasSize) {
  Result<std::string> file = ReadWholeFile(ttfFile);
  if (!file) return Error{fmt::format("{}: cannot open the font", ttfFile.string())};
  // Points into the buffer of `file`, which must stay alive while stb_truetype reads the font.
  const auto* ttf = reinterpret_cast<const unsigned char*>(file->data());

  FontAtlas atlas;
  atlas.atlasSize_ = atlasSize;
  atlas.pixelHeight_ = pixelHeight;
  atlas.alpha_.assign(std::size_t(atlasSize) * std::size_t(atlasSize), 0);
  std::vector<stbtt_packedchar> packed(kCharCount);
  stbtt_pack_context pack;
  // Rows are tightly packed (stride 0), with one pixel between glyphs so that neighbours do not
  // bleed into each other when filtered.
  if (!stbtt_PackBegin(&pack, atlas.alpha_.data(), atlasSize, atlasSize, 0, 1, nullptr)) {
    return Error{fmt::format("{}: cannot start baking the font", ttfFile.string())};
  }
  stbtt_PackSetOversampling(&pack, 2, 2);
  int ok = stbtt_PackFontRange(&pack, ttf, 0, pixelHeight, kFirstChar, kCharCount, packed.data());
  stbtt_PackEnd(&pack);
  if (!ok) return Error{fmt::format("{}: not a usable TrueType font, or the atlas is too small", ttfFile.string())};

  stbtt_fontinfo info;
  stbtt_InitFont(&info, ttf, stbtt_GetFontOffsetForIndex(ttf, 0));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  atlas.ascent_ = float(ascent) * scale;
  // Descent is normally negative, being below the baseline, so subtracting it adds to the height:
  // 1500, −500 and a gap of 100 make 2100 font units.
  atlas.lineHeight_ = float(ascent - descent + gap) * scale;

  // The order matters: Layout finds a glyph by its code point less 32, so 'A' (65) is entry 33.
  for (const stbtt_packedchar& p : packed) {
    atlas.glyphs_.push_back({float(p.x0), float(p.y0), float(p.x1), float(p.y1), p.xoff, p.yoff, p.xoff2,
                             p.yoff2, p.xadvance});
  }
  return atlas;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, TextAnchor anchor,
                                         TextAlignment alignment) const {
  std::vector<GlyphQuad> quads;
  // The second pass divides by the line height.
  if (glyphs_.empty() || lineHeight_ <= 0) return quads;
  // First pass in baked pixels, y down from the top of the block, one line at a time.
  struct Line {
    std::size_t first, count;
    float width;
  };
  std::vector<Line> lines{{0, 0, 0}};
  float penX = 0;
  const float inv = 1.0f / float(atlasSize_);
  std::size_t i = 0;
  while (i < text.size()) {
    uint32_t cp = NextCodePoint(text, i);
    if (cp == '\n') {
      lines.back().width = penX;
      // The new line starts at the next quad. A newline at the end of the text still adds an empty
      // line, which counts towards the block's height.
      lines.push_back({quads.size(), 0, 0});
      penX = 0;
      continue;
    }
    // Characters that were not baked, control characters such as tab among them, show as '?'.
    if (cp < uint32_t(kFirstChar) || cp >= 256) cp = '?';
    const Glyph& g = glyphs_[cp - kFirstChar];
    float baseline = ascent_ + lineHeight_ * float(lines.size() - 1);
    quads.push_back({{penX + g.xoff, baseline + g.yoff}, {penX + g.xoff2, baseline + g.yoff2},
                     {g.x0 * inv, g.y0 * inv}, {g.x1 * inv, g.y1 * inv}});
    lines.back().count++;
    penX += g.advance;
  }
  lines.back().width = penX;

  float blockWidth = 0;
  for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
  const float blockHeight = lineHeight_ * float(lines.size());
  // The anchor's number is row · 3 + column, counted from the top left: 4 gives half the width and
  // half the height, the middle of the block.
  const int column = int(anchor) % 3, row = int(anchor) / 3;
  const float anchorX = blockWidth * 0.5f * float(column);
  const float anchorY = blockHeight * 0.5f * float(row);
  for (const Line& l : lines) {
    // Alignment 0, 1 or 2 moves a line by none, half or all of its spare width: a line of 60 in a
    // block of 100 moves by 0, 20 or 40.
    float shift = (blockWidth - l.width) * 0.5f * float(int(alignment));
    for (std::size_t q = l.first; q < l.first + l.count; ++q) {
      GlyphQuad& g = quads[q];
      // To line units with y up and the anchor at the origin; the y flip swaps min and max.
      float x0 = (g.min.x + shift - anchorX) / lineHeight_, x1 = (g.max.x + shift - anchorX) / lineHeight_;
      float y0 = (anchorY - g.max.y) / lineHeight_, y1 = (anchorY - g.min.y) / lineHeight_;
      Vec2 uv0 = g.uvMin, uv1 = g.uvMax;
      // Atlas rows still run downwards, so the lower corner takes the larger v; otherwise the
      // glyphs would stand on their heads.
      g = {{x0, y0}, {x1, y1}, {uv0.x, uv1.y}, {uv1.x, uv0.y}};
    }
  }
  return quads;
}

}  // namespace ct
