// Finding the encoding of bytes from outside, and the first encoding that
// holds a text cleanly.
#include <cstdint>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/encoding.h"
#include "foundation/strings.h"

namespace foundation {

namespace {

void appendKnown(GArray<GEncoding*>& list, GEncoding* encoding) {
  if (encoding) list.Append(encoding);
}

// The encodings tried when the caller names none, UTF-16 last.
GArray<GEncoding*> defaultCandidates(bool withUnicode) {
  GArray<GEncoding*> list;
  appendKnown(list, GEncoding::ASCII());
  appendKnown(list, GEncoding::WinAnsi());
  appendKnown(list, GEncoding::MacRoman());
  appendKnown(list, GEncoding::System());
  appendKnown(list, GEncoding::PDFDoc());
  appendKnown(list, GEncoding::Japanese());
  if (withUnicode) appendKnown(list, GEncoding::Unicode());
  return list;
}

bool given(const GArray<GEncoding*>* candidates) { return candidates && !candidates->IsEmpty(); }

}  // namespace

bool GBuffer::DecodeText(GString& out, const GArray<GEncoding*>* candidates) const {
  GEncoding* unicode = GEncoding::Unicode();
  const uint8_t* d = data_;
  const int32_t n = length_;
  if (n >= 2 && ((d[0] == 0xFE && d[1] == 0xFF) || (d[0] == 0xFF && d[1] == 0xFE))) {
    GBuffer text(d + 2, n - 2);
    if (d[0] == 0xFE) text.SwapUnitBytes();
    text.StripEscMark();
    text.TrimTrailingZeros(true);
    out.Adopt(text, unicode);
    return true;
  }
  if (n > 2 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF) {
    GBuffer text(d + 3, n - 3);
    text.TrimTrailingZeros(false);
    if (GEncoding::UTF8()->IsValid(text)) {
      out.Adopt(text, GEncoding::UTF8());
      return true;
    }
  }

  // 8-bit text holds no zero byte, or zeros only at its end.
  const int32_t firstZero = FindByte(0, 0);
  bool eightBit = firstZero < 0;
  if (!eightBit) {
    eightBit = true;
    for (int32_t i = firstZero; i < n; ++i)
      if (d[i] != 0) eightBit = false;
  }
  const bool even = n % 2 == 0;

  GArray<GEncoding*> order;
  if (!eightBit) {
    if (even && (!given(candidates) || candidates->IndexOf(unicode) >= 0)) order.Append(unicode);
  } else if (!given(candidates)) {
    order = defaultCandidates(even);
  } else {
    for (GEncoding* e : *candidates)
      if (e && (e != unicode || even)) order.Append(e);
  }

  for (GEncoding* encoding : order) {
    GBuffer copy(d, n);
    if (encoding == unicode) {
      copy.TrimTrailingZeros(true);
      bool zeroAtEven = false;
      bool zeroAtOdd = false;
      for (int32_t i = 0; i < copy.Length(); ++i)
        if (copy.Data()[i] == 0) (i % 2 == 0 ? zeroAtEven : zeroAtOdd) = true;
      if (zeroAtEven && !zeroAtOdd) copy.SwapUnitBytes();
    } else {
      copy.TrimTrailingZeros(false);
    }
    if (encoding->IsValid(copy)) {
      out.Adopt(copy, encoding);
      return true;
    }
  }
  out.Clear();
  return false;
}

bool GString::EncodeFirstClean(GBuffer& out, const GArray<GEncoding*>* candidates) const {
  const GArray<GEncoding*> order = given(candidates) ? *candidates : defaultCandidates(true);
  for (GEncoding* encoding : order) {
    if (encoding && EncodeInto(out, encoding) == kConversionClean) return true;
  }
  out.Clear();
  return false;
}

}  // namespace foundation
