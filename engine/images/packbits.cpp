/*
 * Expands PackBits rows while counting the lengths the headers announce apart from the bytes
 * really stored, so a short input or a full output cannot push a copy past either buffer.
 */
#include "engine/images/packbits.h"

#include <algorithm>
#include <cstring>

namespace engine {

size_t decodePackBitsRow(const uint8_t* in, size_t inCount, size_t limit, size_t total,
                         uint8_t* out) {
  size_t read = 0;
  size_t written = 0;
  size_t runTotal = 0;
  while (runTotal < total && read < inCount) {
    const unsigned h = in[read++];
    if (h < 128) {
      const size_t run = h + 1;
      // Counts the announced length even if input or room cuts the copy short, since this total
      // ends the loop.
      runTotal += run;
      const size_t available = std::min(run, inCount - read);
      const size_t room = limit > written ? limit - written : 0;
      const size_t n = std::min(available, room);
      if (n > 0) std::memcpy(out + written, in + read, n);
      written += n;
      read += available;
    } else if (h > 128) {
      // Header 254 gives 257 - 254 = 3 copies of the next byte.
      const size_t run = 257 - h;
      runTotal += run;
      if (read >= inCount) break;
      const uint8_t value = in[read++];
      const size_t room = limit > written ? limit - written : 0;
      const size_t n = std::min(run, room);
      if (n > 0) std::memset(out + written, value, n);
      written += n;
    }
  }
  return written;
}

size_t unpackPackBitsRow(const uint8_t* packed, size_t byteCount, size_t rowLength, uint8_t* out) {
  return decodePackBitsRow(packed, byteCount, rowLength, rowLength, out);
}

}  // namespace engine
