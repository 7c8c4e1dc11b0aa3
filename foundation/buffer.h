#pragma once
// GBuffer: a growable byte buffer that either owns its storage (a block of the
// library's allocator) or borrows bytes that something else keeps alive.
// An owned buffer always keeps two bytes of room behind its length, so that a
// terminator for both 8-bit and 16-bit text can be written there.
#include <cstdint>

#include "foundation/allocator.h"
#include "foundation/arrays.h"

namespace foundation {

class GCharacter;  // character.h
class GEncoding;   // encoding.h
class GString;     // strings.h

class GBuffer {
 public:
  GBuffer() = default;
  // An owned copy of the text with its terminating zero; null or empty text
  // gives an empty buffer.
  GBuffer(const char* text);  // NOLINT(google-explicit-constructor)
  // An owned copy of the bytes.
  GBuffer(const void* bytes, int32_t length);
  // The number's text ("%d", "%u", "%llu").
  explicit GBuffer(int32_t value);
  explicit GBuffer(uint32_t value);
  explicit GBuffer(uint64_t value);
  // The double printed with a fixed-point format, trailing zeros of the
  // fraction and a dangling '.' removed.
  GBuffer(double value, const GBuffer& format);

  GBuffer(const GBuffer& other);
  GBuffer(GBuffer&& other) noexcept;
  GBuffer& operator=(const GBuffer& other);
  GBuffer& operator=(GBuffer&& other) noexcept;
  ~GBuffer();

  // Heap objects of their own come from the library's small-object pools.
  static void* operator new(size_t size) { return GFastAlloc(size); }
  static void operator delete(void* block, size_t size) { GFastFree(block, size); }

  const uint8_t* Data() const { return data_; }
  uint8_t* Data() { return data_; }
  int32_t Length() const { return length_; }
  uint32_t Capacity() const { return capOwned_ & kCapacityMask; }
  bool IsOwned() const { return (capOwned_ & kOwnedBit) != 0; }
  bool IsEmpty() const { return length_ == 0; }
  int32_t UnitCount() const { return length_ / 2; }
  uint16_t UnitAt(int32_t index) const {
    return static_cast<uint16_t>(data_[2 * index] | (data_[2 * index + 1] << 8));
  }

  // Length 0: owned storage is kept, a view lets go of the bytes it borrowed.
  void Clear();

  // Copies length bytes (copyLength of them, to bring a terminator along)
  // into owned storage of exactly length + 2 bytes when it must grow.
  void Assign(const void* bytes, int32_t length, int32_t copyLength);
  void SetBytes(const void* bytes, int32_t length) { Assign(bytes, length, length); }
  // Becomes a view of the bytes (capacity -1: the length).
  void Borrow(const void* bytes, int32_t length, int32_t capacity = -1);
  void BorrowText(const char* text);

  // Capacity at least n + 2; SetLength then makes the length n.
  void Reserve(int32_t n);
  void SetLength(int32_t n);

  void Append(const void* bytes, int32_t n);
  void Append(const GBuffer& other) { Append(other.data_, other.length_); }
  void Append(const GCharacter& character);  // its bytes
  void AppendByte(uint8_t byte);
  // One 16-bit unit, low byte first.
  void AppendUnit(uint16_t unit);
  // The unit at byte 2 * index, low byte first. The unit must lie within the
  // length: outside it GSimpleException 40017 is thrown.
  void SetUnit(int32_t index, uint16_t unit);

  // Replaces bytes [start, start + count) by n bytes. The range must lie
  // within the length: outside it GSimpleException 40017 is thrown and the
  // buffer is left as it was.
  void Replace(int32_t start, int32_t count, const void* bytes, int32_t n);
  void Replace(int32_t start, int32_t count, const GBuffer& with) {
    Replace(start, count, with.data_, with.length_);
  }
  void Erase(int32_t start, int32_t count) { Replace(start, count, nullptr, 0); }

  // The bytes [start, start + count) (count -1: to the end) as a new owned
  // buffer; a start at or behind the end gives an empty buffer, a negative
  // start GSimpleException 40017.
  GBuffer Mid(int32_t start, int32_t count = -1) const;

  int32_t FindByte(uint8_t byte, int32_t start) const;
  int32_t FindUnit(uint16_t unit, int32_t startUnit) const;
  int32_t FindLastByte(uint8_t byte, int32_t limit) const;

  bool operator==(const GBuffer& other) const;
  bool operator!=(const GBuffer& other) const { return !(*this == other); }
  void Swap(GBuffer& other) noexcept;
  friend GBuffer operator+(const GBuffer& a, const GBuffer& b);

  // The bytes followed by a zero. A view already terminated is answered as it
  // stands; any other is first copied into owned storage.
  const char* CStr() const;
  // Owned bytes followed by two zeros.
  char* MutableCStr();

  long ToLong() const;
  // True, and the value, when every byte is a hexadecimal digit and the value
  // fits in 32 bits; false leaves the digits read so far in value.
  bool ParseHex(uint32_t& value) const;
  // Bytes from pairs of hexadecimal digits; a backslash byte followed by 'n'
  // or 't' becomes the platform's line end or a TAB.
  static void DecodeHex(const char* text, int32_t length, GBuffer& out);

  void Split(const GBuffer& separators, GArray<GBuffer>& out, bool keepEmpty) const;
  static void Join(const GArray<GBuffer>& parts, const GBuffer& separator, GBuffer& out);

  // Rewrites UTF-16 text with backslash sequences (\t, \n, \", \\).
  void AddBackslashes();
  void TrimTrailingZeros(bool units16);
  void SwapUnitBytes();
  void NormalizeLineEnds();
  void StripEscMark();

  // Finds the encoding of bytes from outside: a byte-order mark first, else
  // the first of the candidates (none: ASCII, WinAnsiEncoding,
  // MacRomanEncoding, the system code page, PDFDocEncoding, the Japanese
  // code page, then UTF-16) that holds them cleanly. False and an empty out
  // when none does.
  bool DecodeText(GString& out, const GArray<GEncoding*>* candidates = nullptr) const;

  static bool IsBackslashByte(uint8_t byte) { return byte == 0x5C || byte == 0x80 || byte == 0xA5; }

  // MurmurHash2 (32-bit, seed 0) of the bytes.
  uint32_t Hash() const;
  static uint32_t HashBytes(const void* bytes, int32_t length);

  // The line end the library writes (SetLineEnding): CR LF unless changed.
  static bool WritesCR();
  static bool WritesLF();

 private:
  static constexpr uint32_t kOwnedBit = 0x80000000u;
  static constexpr uint32_t kCapacityMask = 0x7FFFFFFFu;

  void setCapacity(uint32_t capacity) const { capOwned_ = (capOwned_ & kOwnedBit) | (capacity & kCapacityMask); }
  void setOwned(bool owned) const { capOwned_ = owned ? (capOwned_ | kOwnedBit) : (capOwned_ & kCapacityMask); }
  void freeOwned() const;
  // Moves the bytes that survive (keep of them) into a new owned block of
  // the capacity, freeing the old one when it was owned.
  void regrow(int64_t capacity, int32_t keep) const;
  // Owned storage with the same bytes and room for the terminators.
  void makeOwned() const;
  void appendGrow(int64_t capacity, const void* bytes, int32_t n);

  // CStr may copy a view into owned storage: logically the buffer is unchanged.
  mutable uint8_t* data_ = nullptr;
  int32_t length_ = 0;
  mutable uint32_t capOwned_ = 0;
};

inline void swap(GBuffer& a, GBuffer& b) noexcept { a.Swap(b); }

// Sets the process-wide line end: a CR, an LF, or both (the platform layer's
// start sets both).
void SetLineEnding(bool writeCR, bool writeLF);

}  // namespace foundation
