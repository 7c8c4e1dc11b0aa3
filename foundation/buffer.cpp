#include "foundation/buffer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/allocator.h"
#include "foundation/arrays.h"
#include "foundation/exceptions.h"

namespace foundation {

namespace {

constexpr int64_t kLargestCapacity = 0x7FFFFFFF;
const uint8_t kZeros[2] = {0, 0};

int64_t atLeast8(int64_t capacity) { return capacity < 8 ? 8 : capacity; }

[[noreturn]] void throwTooLong() { throw GSimpleException(kBufferTooLongCode); }
[[noreturn]] void throwInvalid() { throw GSimpleException(kInvalidParameterCode); }

uint8_t* allocateBlock(int64_t capacity) {
  if (capacity > kLargestCapacity || capacity < 0) throwTooLong();
  return static_cast<uint8_t*>(GAllocator::Instance().Allocate(static_cast<size_t>(capacity)));
}

int hexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The line-end flags; read by any thread that writes text.
std::atomic<bool> g_writeCR{true};
std::atomic<bool> g_writeLF{true};

void appendLineEnd(GBuffer& out) {
  if (GBuffer::WritesCR()) out.AppendByte('\r');
  if (GBuffer::WritesLF()) out.AppendByte('\n');
}

}  // namespace

GBuffer::GBuffer(const char* text) {
  if (text && *text) {
    const size_t n = std::strlen(text);
    if (n > static_cast<size_t>(kLargestCapacity - 2)) throwTooLong();
    Assign(text, static_cast<int32_t>(n), static_cast<int32_t>(n) + 1);
  }
}

GBuffer::GBuffer(const void* bytes, int32_t length) { SetBytes(bytes, length); }

GBuffer::GBuffer(int32_t value) {
  char scratch[128];
  const int n = std::snprintf(scratch, sizeof scratch, "%d", value);
  Assign(scratch, n, n + 1);
}

GBuffer::GBuffer(uint32_t value) {
  char scratch[128];
  const int n = std::snprintf(scratch, sizeof scratch, "%u", value);
  Assign(scratch, n, n + 1);
}

GBuffer::GBuffer(uint64_t value) {
  char scratch[128];
  const int n = std::snprintf(scratch, sizeof scratch, "%llu", static_cast<unsigned long long>(value));
  Assign(scratch, n, n + 1);
}

GBuffer::GBuffer(double value, const GBuffer& format) {
  char scratch[1024];
  int n = std::snprintf(scratch, sizeof scratch, format.CStr(), value);
  if (n < 0) n = 0;
  if (n >= static_cast<int>(sizeof scratch)) n = sizeof scratch - 1;
  if (std::memchr(scratch, '.', static_cast<size_t>(n))) {
    while (n > 0 && scratch[n - 1] == '0') --n;
    if (n > 0 && scratch[n - 1] == '.') --n;
  }
  scratch[n] = 0;
  Assign(scratch, n, n + 1);
}

GBuffer::GBuffer(const GBuffer& other) {
  if (!other.data_) return;
  if (other.IsOwned()) {
    Assign(other.data_, other.length_, static_cast<int32_t>(other.Capacity()));
  } else {
    data_ = other.data_;
    length_ = other.length_;
    capOwned_ = other.capOwned_;
  }
}

GBuffer::GBuffer(GBuffer&& other) noexcept
    : data_(other.data_), length_(other.length_), capOwned_(other.capOwned_) {
  other.data_ = nullptr;
  other.length_ = 0;
  other.capOwned_ = 0;
}

GBuffer& GBuffer::operator=(const GBuffer& other) {
  if (this == &other) return *this;
  if (other.IsOwned() && other.data_) {
    Assign(other.data_, other.length_, static_cast<int32_t>(other.Capacity()));
  } else {
    freeOwned();
    data_ = other.data_;
    length_ = other.length_;
    capOwned_ = other.capOwned_;
  }
  return *this;
}

GBuffer& GBuffer::operator=(GBuffer&& other) noexcept {
  if (this == &other) return *this;
  freeOwned();
  data_ = other.data_;
  length_ = other.length_;
  capOwned_ = other.capOwned_;
  other.data_ = nullptr;
  other.length_ = 0;
  other.capOwned_ = 0;
  return *this;
}

GBuffer::~GBuffer() { freeOwned(); }

void GBuffer::freeOwned() const {
  if (IsOwned() && data_) GAllocator::Instance().Free(data_, Capacity());
  data_ = nullptr;
  capOwned_ = 0;
}

void GBuffer::Clear() {
  length_ = 0;
  if (!IsOwned()) {
    data_ = nullptr;
    capOwned_ = 0;
  }
}

void GBuffer::regrow(int64_t capacity, int32_t keep) const {
  uint8_t* block = allocateBlock(capacity);
  if (keep > 0) std::memcpy(block, data_, static_cast<size_t>(keep));
  freeOwned();
  data_ = block;
  capOwned_ = kOwnedBit | static_cast<uint32_t>(capacity);
}

void GBuffer::makeOwned() const {
  if (IsOwned()) return;
  regrow(atLeast8(static_cast<int64_t>(length_) + 2), length_);
}

void GBuffer::Assign(const void* bytes, int32_t length, int32_t copyLength) {
  if (length <= 0 || !bytes) {
    Clear();
    return;
  }
  const int64_t needed = static_cast<int64_t>(length) + 2;
  if (needed > kLargestCapacity) throwTooLong();
  int64_t copy = std::min<int64_t>(std::max(copyLength, length), needed);
  if (!IsOwned() || Capacity() < needed) {
    uint8_t* block = allocateBlock(needed);
    std::memcpy(block, bytes, static_cast<size_t>(copy));
    freeOwned();
    data_ = block;
    capOwned_ = kOwnedBit | static_cast<uint32_t>(needed);
  } else {
    copy = std::min<int64_t>(copy, Capacity());
    std::memmove(data_, bytes, static_cast<size_t>(copy));
  }
  length_ = length;
}

void GBuffer::Borrow(const void* bytes, int32_t length, int32_t capacity) {
  if (length <= 0 || !bytes) {
    Clear();
    return;
  }
  freeOwned();
  data_ = static_cast<uint8_t*>(const_cast<void*>(bytes));
  length_ = length;
  capOwned_ = static_cast<uint32_t>(capacity < 0 ? length : capacity) & kCapacityMask;
}

void GBuffer::BorrowText(const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  if (n > static_cast<size_t>(kLargestCapacity - 1)) throwTooLong();
  Borrow(text, static_cast<int32_t>(n), static_cast<int32_t>(n) + 1);
}

void GBuffer::Reserve(int32_t n) {
  if (n < 0) throwTooLong();
  const int64_t needed = static_cast<int64_t>(n) + 2;
  if (needed > kLargestCapacity) throwTooLong();
  if (Capacity() >= needed) return;
  regrow(atLeast8(needed), length_);
}

void GBuffer::SetLength(int32_t n) {
  if (n < 0) throwTooLong();
  // The new bytes are written by the caller: a view is copied first.
  if (!IsOwned() && data_) regrow(atLeast8(static_cast<int64_t>(std::max(n, length_)) + 2), length_);
  Reserve(n);
  length_ = n;
}

void GBuffer::appendGrow(int64_t capacity, const void* bytes, int32_t n) {
  uint8_t* block = allocateBlock(atLeast8(capacity));
  if (length_ > 0) std::memcpy(block, data_, static_cast<size_t>(length_));
  std::memcpy(block + length_, bytes, static_cast<size_t>(n));
  const int32_t length = length_ + n;
  freeOwned();
  data_ = block;
  capOwned_ = kOwnedBit | static_cast<uint32_t>(atLeast8(capacity));
  length_ = length;
}

void GBuffer::Append(const void* bytes, int32_t n) {
  if (n <= 0 || !bytes) return;
  const int64_t newLength = static_cast<int64_t>(length_) + n;
  if (newLength + 2 > kLargestCapacity) throwTooLong();
  if (!IsOwned() || Capacity() < newLength + 2) {
    appendGrow((newLength + 2) + (newLength + 2) / 3, bytes, n);
    return;
  }
  std::memmove(data_ + length_, bytes, static_cast<size_t>(n));
  length_ = static_cast<int32_t>(newLength);
}

void GBuffer::AppendByte(uint8_t byte) {
  const int64_t L = length_;
  if (L + 3 > kLargestCapacity) throwTooLong();
  if (!IsOwned() || Capacity() < L + 3) {
    appendGrow(IsOwned() ? L + 3 + (L + 1) / 3 : L + 3 + (L + 3) / 3, &byte, 1);
    return;
  }
  data_[length_++] = byte;
}

void GBuffer::AppendUnit(uint16_t unit) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)};
  const int64_t L = length_;
  if (L + 4 > kLargestCapacity) throwTooLong();
  if (!IsOwned() || Capacity() < L + 4) {
    appendGrow(IsOwned() ? L + 4 + (L + 2) / 3 : L + 4 + (L + 4) / 3, bytes, 2);
    return;
  }
  data_[length_] = bytes[0];
  data_[length_ + 1] = bytes[1];
  length_ += 2;
}

void GBuffer::SetUnit(int32_t index, uint16_t unit) {
  if (index < 0 || static_cast<int64_t>(index) * 2 + 2 > length_) throwInvalid();
  makeOwned();
  data_[2 * index] = static_cast<uint8_t>(unit & 0xFF);
  data_[2 * index + 1] = static_cast<uint8_t>(unit >> 8);
}

void GBuffer::Replace(int32_t start, int32_t count, const void* bytes, int32_t n) {
  if (start < 0 || count < 0 || n < 0 || static_cast<int64_t>(start) + count > length_) throwInvalid();
  if (!bytes) n = 0;
  const int64_t newLength = static_cast<int64_t>(length_) + n - count;
  if (newLength + 2 > kLargestCapacity) throwTooLong();
  const int32_t tail = length_ - start - count;
  const auto* source = static_cast<const uint8_t*>(bytes);
  const bool inside = IsOwned() && source && source >= data_ && source < data_ + Capacity();
  if (!IsOwned() || Capacity() < newLength + 2 || inside) {
    const int64_t capacity =
        (IsOwned() && Capacity() >= newLength + 2) ? Capacity() : atLeast8((newLength + 2) + (newLength + 2) / 3);
    uint8_t* block = allocateBlock(capacity);
    if (start > 0) std::memcpy(block, data_, static_cast<size_t>(start));
    if (n > 0) std::memcpy(block + start, source, static_cast<size_t>(n));
    if (tail > 0) std::memcpy(block + start + n, data_ + start + count, static_cast<size_t>(tail));
    freeOwned();
    data_ = block;
    capOwned_ = kOwnedBit | static_cast<uint32_t>(capacity);
  } else {
    if (tail > 0) std::memmove(data_ + start + n, data_ + start + count, static_cast<size_t>(tail));
    if (n > 0) std::memcpy(data_ + start, source, static_cast<size_t>(n));
  }
  length_ = static_cast<int32_t>(newLength);
}

GBuffer GBuffer::Mid(int32_t start, int32_t count) const {
  if (start < 0) throwInvalid();
  if (start >= length_ || count == 0 || count < -1) return GBuffer();
  const int32_t rest = length_ - start;
  const int32_t n = (count == -1 || count > rest) ? rest : count;
  return GBuffer(data_ + start, n);
}

int32_t GBuffer::FindByte(uint8_t byte, int32_t start) const {
  if (start < 0) throwInvalid();
  for (int32_t i = start; i < length_; ++i)
    if (data_[i] == byte) return i;
  return -1;
}

int32_t GBuffer::FindUnit(uint16_t unit, int32_t startUnit) const {
  if (startUnit < 0) throwInvalid();
  const int32_t units = UnitCount();
  for (int32_t i = startUnit; i < units; ++i)
    if (UnitAt(i) == unit) return i;
  return -1;
}

int32_t GBuffer::FindLastByte(uint8_t byte, int32_t limit) const {
  for (int32_t i = std::min(limit, length_ - 1); i >= 0; --i)
    if (data_[i] == byte) return i;
  return -1;
}

bool GBuffer::operator==(const GBuffer& other) const {
  if (length_ != other.length_) return false;
  if (length_ == 0 || data_ == other.data_) return true;
  return std::memcmp(data_, other.data_, static_cast<size_t>(length_)) == 0;
}

void GBuffer::Swap(GBuffer& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(length_, other.length_);
  std::swap(capOwned_, other.capOwned_);
}

GBuffer operator+(const GBuffer& a, const GBuffer& b) {
  GBuffer result(a);
  result.Append(b);
  return result;
}

const char* GBuffer::CStr() const {
  if (!data_) return reinterpret_cast<const char*>(kZeros);
  if (!IsOwned()) {
    if (Capacity() > static_cast<uint32_t>(length_) && data_[length_] == 0) return reinterpret_cast<const char*>(data_);
    makeOwned();
  }
  data_[length_] = 0;
  data_[length_ + 1] = 0;
  return reinterpret_cast<const char*>(data_);
}

char* GBuffer::MutableCStr() {
  if (!data_) Reserve(0);
  makeOwned();
  data_[length_] = 0;
  data_[length_ + 1] = 0;
  return reinterpret_cast<char*>(data_);
}

long GBuffer::ToLong() const { return std::atol(CStr()); }

bool GBuffer::ParseHex(uint32_t& value) const {
  value = 0;
  for (int32_t i = 0; i < length_; ++i) {
    const int digit = hexDigit(data_[i]);
    if (digit < 0 || (value & 0xF0000000u) != 0) return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}

void GBuffer::DecodeHex(const char* text, int32_t length, GBuffer& out) {
  out.Clear();
  if (!text || length <= 0) return;
  bool afterBackslash = false;
  for (int32_t i = 0; i + 1 < length; i += 2) {
    const int high = hexDigit(static_cast<uint8_t>(text[i]));
    const int low = hexDigit(static_cast<uint8_t>(text[i + 1]));
    const auto byte = static_cast<uint8_t>(((high < 0 ? 0xFF : high) << 4) | (low < 0 ? 0xFF : low));
    if (afterBackslash && (byte == 'n' || byte == 't')) {
      out.length_ -= 1;  // the backslash
      if (byte == 'n')
        appendLineEnd(out);
      else
        out.AppendByte('\t');
      afterBackslash = false;
      continue;
    }
    out.AppendByte(byte);
    afterBackslash = IsBackslashByte(byte);
  }
}

void GBuffer::Split(const GBuffer& separators, GArray<GBuffer>& out, bool keepEmpty) const {
  out.Clear();
  int32_t pieceStart = 0;
  for (int32_t i = 0; i <= length_; ++i) {
    const bool atEnd = i == length_;
    if (!atEnd && separators.FindByte(data_[i], 0) < 0) continue;
    if (keepEmpty || i > pieceStart) out.Append(GBuffer(data_ + pieceStart, i - pieceStart));
    pieceStart = i + 1;
  }
}

void GBuffer::Join(const GArray<GBuffer>& parts, const GBuffer& separator, GBuffer& out) {
  out.Clear();
  for (int32_t i = 0; i < parts.Count(); ++i) {
    if (i > 0) out.Append(separator);
    out.Append(parts[i]);
  }
}

void GBuffer::AddBackslashes() {
  const int32_t units = UnitCount();
  GBuffer result;
  result.Reserve(length_ + 16);
  for (int32_t i = 0; i < units; ++i) {
    const uint16_t u = UnitAt(i);
    switch (u) {
      case '\t':
        result.AppendUnit('\\');
        result.AppendUnit('t');
        break;
      case '\n':
      case '\r':
        result.AppendUnit('\\');
        result.AppendUnit('n');
        if (i + 1 < units && UnitAt(i + 1) == (u == '\n' ? '\r' : '\n')) ++i;
        break;
      case '"':
        result.AppendUnit('\\');
        result.AppendUnit('"');
        break;
      case '\\':
        result.AppendUnit('\\');
        result.AppendUnit('\\');
        break;
      default:
        result.AppendUnit(u);
    }
  }
  Swap(result);
}

void GBuffer::TrimTrailingZeros(bool units16) {
  if (units16) {
    while (length_ >= 2 && length_ % 2 == 0 && data_[length_ - 1] == 0 && data_[length_ - 2] == 0) length_ -= 2;
  } else {
    while (length_ > 0 && data_[length_ - 1] == 0) --length_;
  }
  if (length_ == 0) Clear();
}

void GBuffer::SwapUnitBytes() {
  if (length_ <= 0) return;
  makeOwned();
  for (int32_t i = 0; i + 1 < length_; i += 2) std::swap(data_[i], data_[i + 1]);
}

bool GBuffer::WritesCR() { return g_writeCR.load(std::memory_order_relaxed); }

bool GBuffer::WritesLF() { return g_writeLF.load(std::memory_order_relaxed); }

void SetLineEnding(bool writeCR, bool writeLF) {
  g_writeCR.store(writeCR, std::memory_order_relaxed);
  g_writeLF.store(writeLF, std::memory_order_relaxed);
}

void GBuffer::NormalizeLineEnds() {
  if (length_ <= 0) return;
  const GBuffer source(data_, length_);
  Clear();
  if (WritesCR() && WritesLF()) Reserve(source.length_ * 2);
  for (int32_t i = 0; i < source.length_; ++i) {
    const uint8_t b = source.data_[i];
    if (b == '\r') {
      appendLineEnd(*this);
      if (i + 1 < source.length_ && source.data_[i + 1] == '\n') ++i;
    } else if (b == '\n') {
      appendLineEnd(*this);
    } else {
      AppendByte(b);
    }
  }
}

void GBuffer::StripEscMark() {
  const int32_t first = FindUnit(27, 0);
  if (first < 0) return;
  const int32_t second = FindUnit(27, first + 1);
  if (second < 0) return;
  Erase(first * 2, (second - first + 1) * 2);
}

uint32_t GBuffer::HashBytes(const void* bytes, int32_t length) {
  constexpr uint32_t m = 0x5BD1E995u;
  constexpr int r = 24;
  const auto* p = static_cast<const uint8_t*>(bytes);
  uint32_t len = length > 0 ? static_cast<uint32_t>(length) : 0;
  uint32_t h = 0 ^ len;
  while (len >= 4) {
    uint32_t k = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
    p += 4;
    len -= 4;
  }
  switch (len) {
    case 3:
      h ^= static_cast<uint32_t>(p[2]) << 16;
      [[fallthrough]];
    case 2:
      h ^= static_cast<uint32_t>(p[1]) << 8;
      [[fallthrough]];
    case 1:
      h ^= p[0];
      h *= m;
      break;
    default:
      break;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

uint32_t GBuffer::Hash() const { return HashBytes(data_, length_); }

}  // namespace foundation
