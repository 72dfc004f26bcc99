#pragma once
// Compiling and linking GLSL ES programs, for the drawers in engine/render.

#include <cstdint>
#include <string_view>

#include "engine/core/Result.h"

namespace ct {

/// Compiles and links a program from vertex and fragment sources on the current GL context.
/// Fails with the GL log, naming the program `name`.
Result<uint32_t> LinkProgram(const char* vertex, const char* fragment, std::string_view name);

}  // namespace ct
