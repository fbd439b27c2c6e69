#pragma once

#include <cstddef>
#include <string_view>

namespace quillmere {

// One code point of UTF-8 text: its value and its length in bytes; a length of 0 when the bytes
// at that place are not UTF-8 (a stray continuation byte, a truncated or overlong sequence, an
// encoded surrogate, a value beyond U+10FFFF).
struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;
};

// The code point that starts at byte `at` of `text` (at < text.size()).
CodePoint DecodeUtf8At(std::string_view text, std::size_t at);

}  // namespace quillmere
