#pragma once
// Bidirectional text put into visual order for output that places one
// character at a time (the Unicode bidirectional algorithm, a default
// left-to-right paragraph, mirrored brackets in right-to-left runs).
#include <string>
#include <string_view>

namespace pal {

// The text in the order its characters are shown from left to right; a
// text of one direction (or one the algorithm refuses) comes back as given.
std::u16string toUnicodeText(std::u16string_view text);

}  // namespace pal
