#pragma once
// Pictures in memory: 8-bit RGBA, rows from the top. Reading PNG/JPEG files, writing PNG files.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace ct {

/// An RGBA picture, 4 bytes a pixel, the first row at the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  /// The pixel at column x, row y (from the top), as 0..1 colour. Outside the picture: zero.
  Color At(int x, int y) const;
};

/// Reads a PNG, JPEG, BMP or TGA file as RGBA.
Result<Image> LoadImageFile(const std::filesystem::path& file);
/// Writes `image` as a PNG file.
Result<void> WritePng(const Image& image, const std::filesystem::path& file);

}  // namespace ct
