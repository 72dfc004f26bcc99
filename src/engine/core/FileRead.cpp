/*
 * Reads a file in binary blocks until nothing more comes, then tells end of file from a read
 * error.
 */
#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace ct {

Result<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return Error{std::generic_category().message(errno)};
  std::string out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  // Saved before fclose, which may itself change errno.
  const int readError = std::ferror(f) ? errno : 0;
  std::fclose(f);
  if (readError != 0) return Error{std::generic_category().message(readError)};
  return out;
}

}  // namespace ct
