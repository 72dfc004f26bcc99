/*
 * Moves pictures between files and memory through the stb libraries, as four bytes a pixel in both
 * directions, and reads single pixels as 0..1 colour.
 */
#include "engine/render/Image.h"

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace ct {

Color Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Each factor is widened before multiplying, so a large picture cannot overflow int. In a
  // picture 10 wide, pixel (3, 2) starts at byte (2·10 + 3)·4 = 92.
  const uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Result<Image> LoadImageFile(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb expand the file to RGBA; `channels` receives the file's own count.
  stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    return Error{fmt::format("{}: cannot read the picture ({})", file.string(), stbi_failure_reason())};
  }
  Image image;
  image.width = w;
  image.height = h;
  // Copied, because stb's buffer is freed on the next line.
  image.rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(pixels);
  return image;
}

Result<void> WritePng(const Image& image, const std::filesystem::path& file) {
  if (image.width <= 0 || image.height <= 0) return Error{fmt::format("{}: the picture is empty", file.string())};
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    return Error{fmt::format("{}: cannot write the file", file.string())};
  }
  return Success();
}

}  // namespace ct
