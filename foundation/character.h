#pragma once
// GCharacter: one character of some encoding, held as the bytes that encode
// it, in a 16-byte record: the last byte is the length, up to 15 bytes live
// inline, a longer character keeps a pointer to a block of exactly its
// length from the library's allocator. A UTF-16 character is one or two
// 16-bit units, each high byte first.
#include <cstdint>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/hash_map.h"

namespace foundation {

class GCharacter {
 public:
  static constexpr int32_t kInlineBytes = 15;
  static constexpr int32_t kLongestCharacter = 255;

  GCharacter() = default;
  GCharacter(const GCharacter& other);
  GCharacter& operator=(const GCharacter& other);
  ~GCharacter();

  static GCharacter FromByte(uint8_t byte);
  // Two bytes, high byte first.
  static GCharacter FromUnit(uint16_t unit);
  // The low byteCount (0..4) bytes of the value, big-endian; 0 bytes gives
  // no character.
  static GCharacter FromInteger(uint32_t value, int32_t byteCount);

  // A UTF-16 character for the code point: two bytes up to U+FFFF, else the
  // surrogate pair. A surrogate value or one above U+10FFFF is refused: the
  // character stays as it was and the answer is false.
  bool SetCodePoint(uint32_t codePoint);
  void SetByte(uint8_t byte);
  void SetUnit(uint16_t unit);
  // The bytes (at most 255: a longer run throws GSimpleException 40017).
  void SetBytes(const void* bytes, int32_t length);
  void Clear();

  int32_t Length() const { return record_[kInlineBytes]; }
  bool IsEmpty() const { return Length() == 0; }
  const uint8_t* Bytes() const;

  bool operator==(const GCharacter& other) const;
  bool operator!=(const GCharacter& other) const { return !(*this == other); }
  // The bytes as a big-endian integer for lengths 1 to 4, else 0.
  uint32_t Value() const;
  // 0 when empty, the value for lengths 1 to 4, else the bytes' MurmurHash2.
  uint32_t Hash() const;
  // The only byte of a one-byte character, else 0.
  uint8_t SingleByte() const { return Length() == 1 ? Bytes()[0] : 0; }

  void CopyTo(GBuffer& out) const;
  // The bytes with those of every 16-bit pair exchanged: a UTF-16
  // character becomes little-endian UTF-16 text.
  void CopySwappedTo(GBuffer& out) const;
  // The reverse: a UTF-16 character from little-endian UTF-16 text.
  void SetFromUnicodeText(const GBuffer& text);

  // Read as UTF-16: one unit outside the surrogates, or a high surrogate
  // followed by a low one.
  bool IsSingleUnicodeCharacter() const;

 private:
  uint8_t* heapBlock() const;
  void release();

  alignas(8) uint8_t record_[16] = {};
};

static_assert(sizeof(GCharacter) == 16, "a character is a 16-byte record");

// Characters in text order; clearing destroys them from the last.
using GCharacterList = GArray<GCharacter>;

template <>
struct GHashTraits<GCharacter> {
  static uint32_t Hash(const GCharacter& key) { return key.Hash(); }
  static bool Equal(const GCharacter& a, const GCharacter& b) { return a == b; }
};

}  // namespace foundation
