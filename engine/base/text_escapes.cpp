// Percent and XML encoding and the visual order of bidirectional text.
#include "engine/base/text_escapes.h"

#include <unicode/ubidi.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/strings.h"

namespace engine {
namespace {

// Length of the UTF-8 sequence at position i, within the text.
size_t sequenceAt(std::string_view text, size_t i) {
  // The lead byte alone gives the length. The minimum of 1 keeps the encoders' loops advancing,
  // and the cap keeps a sequence cut off by the end of the text from reaching past it; i must be
  // below the text's size.
  const auto n = static_cast<size_t>(platform::utf8SequenceLength(static_cast<unsigned char>(text[i])));
  return std::min(std::max<size_t>(n, 1), text.size() - i);
}

bool percentEscaped(unsigned char c) {
  // "%" (0x25) is in the first range, so text that is already encoded is encoded again: "%20"
  // becomes "%2520". A zero byte and bytes from 0x80 up are copied as they are.
  return (c >= 0x01 && c <= 0x2C) || c == 0x2F || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7F);
}

const char* xmlEntity(char c) {
  switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
  }
}

// Lets a unique_ptr close the ICU object on every early return of toVisualOrder.
struct BidiCloser {
  void operator()(UBiDi* b) const { ubidi_close(b); }
};

}  // namespace

std::string percentEncode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t n = sequenceAt(text, i);
    const auto c = static_cast<unsigned char>(text[i]);
    if (n == 1 && percentEscaped(c)) {
      // Room for "%", two digits and the terminator; the precision pads small values, so a line
      // feed gives "%0A".
      char code[4];
      std::snprintf(code, sizeof code, "%%%.2X", static_cast<unsigned>(c));
      out += code;
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

std::string xmlEncode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t n = sequenceAt(text, i);
    // An "&" that already begins an entity is replaced too, so "&lt;" comes out as "&amp;lt;".
    const char* entity = n == 1 ? xmlEntity(text[i]) : nullptr;
    if (entity != nullptr) out += entity;
    else out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::u16string toVisualOrder(const std::u16string& text) {
  std::u16string copy = text;
  if (copy.empty()) return copy;
  UErrorCode error = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(static_cast<int32_t>(copy.size()), 0, &error));
  if (U_FAILURE(error) || !bidi) return copy;
  // ICU keeps a pointer to these characters instead of copying them, so copy must stay alive and
  // unchanged until the last query on bidi.
  ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(copy.data()), static_cast<int32_t>(copy.size()),
                UBIDI_DEFAULT_LTR, nullptr, &error);
  if (U_FAILURE(error)) return copy;
  const UBiDiDirection direction = ubidi_getDirection(bidi.get());
  if (direction == UBIDI_LTR) return copy;
  if (direction == UBIDI_RTL) {
    std::reverse(copy.begin(), copy.end());
    return copy;
  }
  const int32_t runs = ubidi_countRuns(bidi.get(), &error);
  if (U_FAILURE(error)) return copy;
  std::u16string out;
  // Runs are numbered from left to right as displayed, while start is an index into the logical
  // text. Three Latin letters followed by three Hebrew ones give run 0 at 0, copied as it is, and
  // run 1 at 3, reversed on its own.
  for (int32_t r = 0; r < runs; ++r) {
    int32_t start = 0;
    int32_t length = 0;
    const UBiDiDirection runDirection = ubidi_getVisualRun(bidi.get(), r, &start, &length);
    if (length <= 0) continue;
    std::u16string run = copy.substr(static_cast<size_t>(start), static_cast<size_t>(length));
    if (runDirection == UBIDI_RTL) std::reverse(run.begin(), run.end());
    out += run;
  }
  return out;
}

}  // namespace engine
