/*
 * Runs ICU's bidirectional algorithm over one paragraph and writes out the reordered text, falling
 * back to a plain copy of the input whenever an ICU step fails.
 */
#include "pal/bidi_text.h"

#include <unicode/ubidi.h>

#include <memory>

namespace pal {

namespace {

struct BidiCloser {
  void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

}  // namespace

std::u16string toUnicodeText(std::u16string_view text) {
  std::u16string given(text);
  if (text.empty()) return given;
  UErrorCode error = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(static_cast<int32_t>(text.size()), 0, &error));
  if (U_FAILURE(error)) return given;
  // ICU keeps a pointer to the text, not a copy, so text must stay alive until the reordered form
  // is written.
  ubidi_setPara(bidi.get(), text.data(), static_cast<int32_t>(text.size()), UBIDI_DEFAULT_LTR, nullptr, &error);
  // Wholly right-to-left text goes on, as it still has to be reversed.
  if (U_FAILURE(error) || ubidi_getDirection(bidi.get()) == UBIDI_LTR) return given;
  std::u16string out(text.size(), u'\0');
  const int32_t length = ubidi_writeReordered(bidi.get(), out.data(), static_cast<int32_t>(out.size()),
                                              UBIDI_DO_MIRRORING, &error);
  if (U_FAILURE(error)) return given;
  out.resize(static_cast<size_t>(length));
  return out;
}

}  // namespace pal
