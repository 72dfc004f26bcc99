/*
 * Finds the line and column of a byte offset by counting newlines ahead of it; columns count
 * bytes, not characters.
 */
#include "engine/core/TextPlace.h"

#include <algorithm>

namespace ct {

std::string TextPlace(std::string_view text, std::size_t byte) {
  const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace ct
