#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Character steps through UTF-8 text, counting the way labels do: an invalid or cut-off sequence
// is one character of one byte.
namespace utf8 {

// Bytes of the character that starts at byte i (1 for an invalid one, 0 at the end).
std::size_t charLength(const std::string& text, std::size_t i);
std::size_t count(const std::string& text);
// Byte offset of the last character (0 for an empty text).
std::size_t lastCharStart(const std::string& text);
// The first `chars` characters, never cutting a character.
std::string prefix(const std::string& text, std::size_t chars);

}  // namespace utf8
}  // namespace engine
