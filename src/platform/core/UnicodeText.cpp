/*
 * Filters UTF-8 text with ICU, decoding one code point at a time and copying the original bytes of
 * those it keeps.
 */
#include "platform/core/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace bh {

std::string RemoveOtherCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    // U8_NEXT has already moved i past the malformed bytes, so skipping here still advances the
    // loop.
    if (c < 0) continue;
    switch (u_charType(c)) {
      case U_CONTROL_CHAR:
      case U_FORMAT_CHAR:
      case U_PRIVATE_USE_CHAR:
      case U_SURROGATE:
      case U_UNASSIGNED: continue;
      default: out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
  }
  return out;
}

}  // namespace bh
