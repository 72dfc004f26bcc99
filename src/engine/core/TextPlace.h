#pragma once
// Where in a text a byte offset falls, as a person editing the file counts it.

#include <string>
#include <string_view>

namespace ct {

/// "line L, column C" of the character just before `byte` (the position a JSON parser reports
/// for an error), counting both from 1.
std::string TextPlace(std::string_view text, std::size_t byte);

}  // namespace ct
