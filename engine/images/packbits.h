#pragma once
// PackBits run-length rows as stored images keep them.
#include <cstddef>
#include <cstdint>

namespace engine {

// Decodes PackBits bytes from `in` (at most `inCount` of them) into `out`.
// Header byte h: 0..127 copies the next h + 1 bytes, 129..255 repeats the next
// byte 257 - h times, 128 does nothing. Decoding stops after the header whose
// run brings the running total to `total` or beyond, or when the input runs
// out. Nothing is written beyond `limit` bytes of `out`; nothing is read
// beyond `inCount` bytes of `in`. Returns the number of bytes written.
size_t decodePackBitsRow(const uint8_t* in, size_t inCount, size_t limit, size_t total,
                         uint8_t* out);

// Unpacks one stored row of `byteCount` packed bytes into a row of
// `rowLength` bytes (bytes beyond what the packed data give stay as they
// are). Returns the number of bytes written.
size_t unpackPackBitsRow(const uint8_t* packed, size_t byteCount, size_t rowLength, uint8_t* out);

}  // namespace engine
