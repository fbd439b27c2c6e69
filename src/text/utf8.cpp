/*
 * The lead byte fixes the sequence length and the smallest value allowed, then each continuation
 * byte adds six bits.
 */
#include "text/utf8.h"

namespace quillmere {

CodePoint DecodeUtf8At(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  // Must precede the loop, which would otherwise read past the end of a truncated sequence.
  if (text.size() - i < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return {};
    // For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (byte(k) & 0x3F);
  }
  // C0 80 decodes to 0, under its least of 0x80, so it is rejected.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
  return {value, length};
}

}  // namespace quillmere
