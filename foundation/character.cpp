#include "foundation/character.h"

#include <cstring>

#include "foundation/allocator.h"
#include "foundation/buffer.h"
#include "foundation/exceptions.h"

namespace foundation {

GCharacter::GCharacter(const GCharacter& other) { SetBytes(other.Bytes(), other.Length()); }

GCharacter& GCharacter::operator=(const GCharacter& other) {
  if (this != &other) SetBytes(other.Bytes(), other.Length());
  return *this;
}

GCharacter::~GCharacter() { release(); }

uint8_t* GCharacter::heapBlock() const {
  uint8_t* block = nullptr;
  std::memcpy(&block, record_, sizeof block);
  return block;
}

void GCharacter::release() {
  if (Length() > kInlineBytes) GAllocator::Instance().Free(heapBlock(), static_cast<size_t>(Length()));
  std::memset(record_, 0, sizeof record_);
}

const uint8_t* GCharacter::Bytes() const { return Length() > kInlineBytes ? heapBlock() : record_; }

void GCharacter::SetBytes(const void* bytes, int32_t length) {
  if (length < 0 || length > kLongestCharacter) throw GSimpleException(kInvalidParameterCode);
  if (length == 0 || !bytes) {
    release();
    return;
  }
  if (length > kInlineBytes) {
    // The new block first: the bytes may be this character's own.
    auto* block = static_cast<uint8_t*>(GAllocator::Instance().Allocate(static_cast<size_t>(length)));
    std::memcpy(block, bytes, static_cast<size_t>(length));
    release();
    std::memcpy(record_, &block, sizeof block);
  } else {
    uint8_t copy[kInlineBytes];
    std::memcpy(copy, bytes, static_cast<size_t>(length));
    release();
    std::memcpy(record_, copy, static_cast<size_t>(length));
  }
  record_[kInlineBytes] = static_cast<uint8_t>(length);
}

void GCharacter::Clear() { release(); }

GCharacter GCharacter::FromByte(uint8_t byte) {
  GCharacter c;
  c.SetByte(byte);
  return c;
}

GCharacter GCharacter::FromUnit(uint16_t unit) {
  GCharacter c;
  c.SetUnit(unit);
  return c;
}

GCharacter GCharacter::FromInteger(uint32_t value, int32_t byteCount) {
  if (byteCount < 0 || byteCount > 4) throw GSimpleException(kInvalidParameterCode);
  uint8_t bytes[4];
  for (int32_t i = 0; i < byteCount; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * (byteCount - 1 - i)));
  GCharacter c;
  c.SetBytes(bytes, byteCount);
  return c;
}

bool GCharacter::SetCodePoint(uint32_t codePoint) {
  if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) return false;
  if (codePoint <= 0xFFFF) {
    SetUnit(static_cast<uint16_t>(codePoint));
    return true;
  }
  const uint32_t v = codePoint - 0x10000;
  const uint16_t high = static_cast<uint16_t>(0xD800 + (v >> 10));
  const uint16_t low = static_cast<uint16_t>(0xDC00 + (v & 0x3FF));
  const uint8_t bytes[4] = {static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(high), static_cast<uint8_t>(low >> 8),
                            static_cast<uint8_t>(low)};
  SetBytes(bytes, 4);
  return true;
}

void GCharacter::SetByte(uint8_t byte) { SetBytes(&byte, 1); }

void GCharacter::SetUnit(uint16_t unit) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(unit >> 8), static_cast<uint8_t>(unit)};
  SetBytes(bytes, 2);
}

bool GCharacter::operator==(const GCharacter& other) const {
  return Length() == other.Length() && std::memcmp(Bytes(), other.Bytes(), static_cast<size_t>(Length())) == 0;
}

uint32_t GCharacter::Value() const {
  const int32_t n = Length();
  if (n < 1 || n > 4) return 0;
  uint32_t value = 0;
  for (int32_t i = 0; i < n; ++i) value = (value << 8) | Bytes()[i];
  return value;
}

uint32_t GCharacter::Hash() const {
  const int32_t n = Length();
  if (n == 0) return 0;
  if (n <= 4) return Value();
  return GBuffer::HashBytes(Bytes(), n);
}

void GCharacter::CopyTo(GBuffer& out) const { out.SetBytes(Bytes(), Length()); }

void GCharacter::CopySwappedTo(GBuffer& out) const {
  out.SetBytes(Bytes(), Length());
  out.SwapUnitBytes();
}

void GCharacter::SetFromUnicodeText(const GBuffer& text) {
  GBuffer swapped(text.Data(), text.Length());
  swapped.SwapUnitBytes();
  SetBytes(swapped.Data(), swapped.Length());
}

bool GCharacter::IsSingleUnicodeCharacter() const {
  const uint8_t* b = Bytes();
  if (Length() == 2) {
    const uint16_t u = static_cast<uint16_t>((b[0] << 8) | b[1]);
    return u < 0xD800 || u > 0xDFFF;
  }
  if (Length() == 4) {
    const uint16_t high = static_cast<uint16_t>((b[0] << 8) | b[1]);
    const uint16_t low = static_cast<uint16_t>((b[2] << 8) | b[3]);
    return high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF;
  }
  return false;
}

void GBuffer::Append(const GCharacter& character) { Append(character.Bytes(), character.Length()); }

}  // namespace foundation
