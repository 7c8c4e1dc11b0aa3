#pragma once
// Text conversions of the engine: percent-encoding for addresses and query
// strings, XML entity encoding, and the visual order of a text with
// right-to-left scripts for drawing. The encoders walk UTF-8 sequences
// (1 to 4 bytes by the lead byte) and copy every multi-byte sequence
// unchanged; none of these conversions sets an engine status.
#include <string>
#include <string_view>

namespace engine {

// Single bytes 0x01-0x2C, 0x2F, 0x3A-0x40, 0x5B-0x60 and 0x7B-0x7F become
// "%" and two upper-case hexadecimal digits; "-", ".", digits and letters stay.
std::string percentEncode(std::string_view text);
// The five characters of XML markup become &quot; &amp; &apos; &lt; &gt;.
std::string xmlEncode(std::string_view text);
// The text (UTF-16, logical order) in visual order by the bidirectional
// algorithm, one paragraph whose level comes from its first strong
// character; no mirroring and no shaping. Unchanged when the algorithm fails.
std::u16string toVisualOrder(const std::u16string& text);

}  // namespace engine
