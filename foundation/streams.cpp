// The stream family: file output, text output in one encoding, file input,
// chunked buffering with step-back, and text input with encoding detection.
#include "foundation/streams.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "foundation/exceptions.h"

namespace foundation {

namespace {

constexpr uint16_t kTab = 0x09;
constexpr uint16_t kLF = 0x0A;
constexpr uint16_t kCR = 0x0D;
constexpr uint16_t kQuote = 0x22;
constexpr uint16_t kBackslash = 0x5C;

bool inSet(const char* set, uint16_t unit) {
  for (const char* c = set; *c; ++c)
    if (static_cast<uint16_t>(static_cast<uint8_t>(*c)) == unit) return true;
  return false;
}

GBuffer encodedAscii(const char* text, GEncoding* encoding) {
  GString ascii(text, GEncoding::ASCII());
  return ascii.EncodeTo(encoding);
}

}  // namespace

// File output

GFileOutStream::GFileOutStream(const GPathName& path, bool truncate, uint32_t extraFlags) : file_(path, false) {
  file_.Open(kFileWrite | kFileOpenAlways | (truncate ? kFileCreateAlways : 0) | extraFlags);
}

int32_t GFileOutStream::Write(const GBuffer& bytes) {
  file_.Seek(position_);
  const int32_t n = file_.Write(bytes);
  position_ += n;
  return n;
}

int64_t GFileOutStream::Skip(int64_t count) {
  position_ += count;
  return count;
}

void GFileOutStream::Rewind() { position_ = 0; }

int64_t GFileOutStream::GetSize() { return file_.GetSize(); }

// Text output

GText2BinStream::GText2BinStream(GOutStream& target, GEncoding* encoding, bool writeByteOrderMark)
    : target_(&target), ownsTarget_(false), encoding_(encoding) {
  init(writeByteOrderMark);
}

GText2BinStream::GText2BinStream(std::unique_ptr<GOutStream> target, GEncoding* encoding, bool writeByteOrderMark)
    : target_(target.release()), ownsTarget_(true), encoding_(encoding) {
  try {
    init(writeByteOrderMark);
  } catch (...) {
    delete target_;
    throw;
  }
}

GText2BinStream::~GText2BinStream() {
  if (ownsTarget_) delete target_;
}

void GText2BinStream::init(bool writeByteOrderMark) {
  if (!encoding_) throw GSimpleException(kInvalidParameterCode);
  writeCR_ = GBuffer::WritesCR();
  writeLF_ = GBuffer::WritesLF();
  cr_ = encodedAscii("\r", encoding_);
  lf_ = encodedAscii("\n", encoding_);
  quote_ = encodedAscii("\"", encoding_);
  if (writeByteOrderMark && encoding_ == GEncoding::Unicode()) {
    const uint8_t mark[2] = {0xFF, 0xFE};
    target_->Write(GBuffer(mark, 2));
  }
}

void GText2BinStream::WriteText(const GString& text) { target_->Write(text.EncodeTo(encoding_)); }

void GText2BinStream::WriteQuoted(const GString& text) {
  GString quoted(text);
  quoted.Quote();
  WriteText(quoted);
}

void GText2BinStream::WriteNewLine() {
  if (writeCR_) target_->Write(cr_);
  if (writeLF_) target_->Write(lf_);
}

// File input

GFileInStream::GFileInStream(const GPathName& path) : file_(MakeSharedFile(path, false)) { file_->Open(kFileRead); }

GInStream* GFileInStream::Clone() { return new GFileInStream(file_, position_); }

int32_t GFileInStream::Read(GBuffer& out, int32_t count) {
  file_->Seek(position_);
  const int32_t n = file_->Read(out, count);
  if (n <= 0) {
    out.Clear();
    return -1;
  }
  position_ += n;
  return n;
}

int64_t GFileInStream::Skip(int64_t count) {
  const int64_t size = file_->GetSize();
  const int64_t moved = std::max<int64_t>(0, std::min(count, size - position_));
  position_ += moved;
  return moved;
}

int64_t GFileInStream::GetSize() { return file_->GetSize(); }

// Buffered input

GBufferedInStreamDecorator::GBufferedInStreamDecorator(GInStream& inner, int32_t chunkSize)
    : inner_(&inner), chunkSize_(chunkSize > 0 ? chunkSize : 1024) {}

GBufferedInStreamDecorator::~GBufferedInStreamDecorator() {
  if (ownsInner_) delete inner_;
}

GInStream* GBufferedInStreamDecorator::Clone() {
  GInStream* inner = inner_->Clone();
  if (!inner) return nullptr;
  auto* copy = new GBufferedInStreamDecorator(*inner, chunkSize_);
  copy->ownsInner_ = true;
  copy->current_ = current_;
  copy->previous_ = previous_;
  copy->scratch_ = scratch_;
  copy->position_ = position_;
  copy->inPrevious_ = inPrevious_;
  copy->mark_ = mark_;
  return copy;
}

int32_t GBufferedInStreamDecorator::Read(GBuffer& out, int32_t count) {
  out.Clear();
  int32_t got = 0;
  while (got < count) {
    GBuffer& chunk = inPrevious_ ? previous_ : current_;
    const int32_t available = chunk.Length() - position_;
    if (available > 0) {
      const int32_t take = std::min(available, count - got);
      out.Append(chunk.Data() + position_, take);
      position_ += take;
      got += take;
      continue;
    }
    if (inPrevious_) {
      inPrevious_ = false;
      position_ = 0;
      continue;
    }
    if (inner_->Read(scratch_, chunkSize_) <= 0) break;
    previous_.Swap(current_);
    current_.Swap(scratch_);
    position_ = 0;
  }
  if (got == 0) return -1;
  if (mark_ >= 0) mark_ += got;
  return got;
}

int32_t GBufferedInStreamDecorator::Unread(int32_t count) {
  int32_t stepped = std::min(count, position_);
  position_ -= stepped;
  if (stepped < count && !inPrevious_) {
    inPrevious_ = true;
    position_ = previous_.Length();
    const int32_t more = std::min(count - stepped, position_);
    position_ -= more;
    stepped += more;
    if (position_ == previous_.Length()) {
      // Nothing in the previous chunk: stay in the current one.
      inPrevious_ = false;
      position_ = 0;
    }
  }
  if (mark_ >= 0) {
    mark_ -= stepped;
    if (mark_ < 0) mark_ = -1;
  }
  return stepped;
}

int32_t GBufferedInStreamDecorator::ResetToMark() {
  int32_t result = static_cast<int32_t>(mark_);
  if (mark_ >= 1) result = Unread(static_cast<int32_t>(mark_));
  mark_ = -1;
  return result;
}

int64_t GBufferedInStreamDecorator::Skip(int64_t count) { return GenericSkip(*this, count); }

void GBufferedInStreamDecorator::Rewind() {
  inner_->Rewind();
  current_.Clear();
  previous_.Clear();
  position_ = 0;
  inPrevious_ = false;
  mark_ = -1;
}

int64_t GenericSkip(GInStream& stream, int64_t count) {
  int64_t gone = 0;
  GBuffer discard;
  while (gone < count) {
    const int32_t n = stream.Read(discard, static_cast<int32_t>(std::min<int64_t>(count - gone, 1048576)));
    if (n <= 0) break;
    gone += n;
  }
  return gone;
}

// Text input

GBin2TextStream::GBin2TextStream(GBufferedInStreamDecorator& input, GEncoding* encoding)
    : input_(&input), encoding_(encoding) {
  GBuffer head;
  if (encoding_) {
    width_ = encodedAscii("A", encoding_).Length() == 2 ? 2 : 1;
    if (width_ == 2) {
      wide_ = true;
      const int32_t n = input_->Read(head, 2);
      if (n == 2 && head.Data()[0] == 0xFF && head.Data()[1] == 0xFE) {
      } else if (n == 2 && head.Data()[0] == 0xFE && head.Data()[1] == 0xFF) {
        swap_ = true;
      } else if (n > 0) {
        input_->Unread(n);
      }
    } else if (encoding_ == GEncoding::UTF8()) {
      const int32_t n = input_->Read(head, 3);
      const bool mark = n == 3 && head.Data()[0] == 0xEF && head.Data()[1] == 0xBB && head.Data()[2] == 0xBF;
      if (!mark && n > 0) input_->Unread(n);
    }
    return;
  }
  const int32_t n = input_->Read(head, 2);
  if (n <= 0) {
    encoding_ = GEncoding::System();
    return;
  }
  if (n == 2 && head.Data()[0] == 0xFF && head.Data()[1] == 0xFE) {
    wide_ = true;
    width_ = 2;
    encoding_ = GEncoding::Unicode();
    return;
  }
  if (n == 2 && head.Data()[0] == 0xFE && head.Data()[1] == 0xFF) {
    wide_ = true;
    width_ = 2;
    swap_ = true;
    encoding_ = GEncoding::Unicode();
    return;
  }
  input_->Unread(n);
  const int32_t m = input_->Read(head, 3);
  if (m == 3 && head.Data()[0] == 0xEF && head.Data()[1] == 0xBB && head.Data()[2] == 0xBF) {
    encoding_ = GEncoding::UTF8();
    return;
  }
  if (m > 0) input_->Unread(m);
  encoding_ = GEncoding::System();
}

bool GBin2TextStream::readUnits(int32_t count, GBuffer& raw, int32_t& units) {
  const int32_t n = input_->Read(raw, count * width_);
  if (n <= 0) {
    units = 0;
    return false;
  }
  // The buffered read comes short only at the end of the input: a lone
  // byte left there is dropped.
  if (width_ == 2 && (n % 2) != 0) raw.SetLength(n - 1);
  units = raw.Length() / width_;
  return units > 0 || n > 0;
}

uint16_t GBin2TextStream::unitAt(const GBuffer& raw, int32_t index) const {
  if (width_ == 1) return raw.Data()[index];
  const uint8_t a = raw.Data()[2 * index];
  const uint8_t b = raw.Data()[2 * index + 1];
  return swap_ ? static_cast<uint16_t>((a << 8) | b) : static_cast<uint16_t>(a | (b << 8));
}

void GBin2TextStream::appendUnit(GBuffer& out, uint16_t unit) const {
  if (width_ == 1) {
    out.AppendByte(static_cast<uint8_t>(unit));
  } else {
    out.AppendByte(static_cast<uint8_t>(unit & 0xFF));
    out.AppendByte(static_cast<uint8_t>(unit >> 8));
  }
}

GString GBin2TextStream::finish(GBuffer& bytes, bool validate) const {
  if (validate && !encoding_->IsValid(bytes)) return GString(GBuffer(), encoding_);
  return GString(std::move(bytes), encoding_);
}

int32_t GBin2TextStream::SkipWhitespace(bool includeLineEnds) {
  const char* set = includeLineEnds ? " \t\n\r" : " \t";
  int32_t skipped = 0;
  GBuffer raw;
  int32_t units = 0;
  while (readUnits(20, raw, units)) {
    for (int32_t i = 0; i < units; ++i) {
      if (!inSet(set, unitAt(raw, i))) {
        input_->Unread((units - i) * width_);
        return skipped;
      }
      ++skipped;
    }
  }
  return skipped;
}

bool GBin2TextStream::ReadUntil(const char* set, GString& out) {
  GBuffer collected;
  GBuffer raw;
  int32_t units = 0;
  bool any = false;
  while (readUnits(256, raw, units)) {
    any = true;
    for (int32_t i = 0; i < units; ++i) {
      const uint16_t unit = unitAt(raw, i);
      if (inSet(set, unit)) {
        input_->Unread((units - i) * width_);
        out = finish(collected, true);
        return true;
      }
      appendUnit(collected, unit);
    }
  }
  out = finish(collected, true);
  return any;
}

bool GBin2TextStream::ReadWord(GString& out) {
  SkipWhitespace(true);
  return ReadUntil(" \t\n\r", out);
}

bool GBin2TextStream::ReadLine(GString& out) {
  const bool any = ReadUntil("\n\r", out);
  GBuffer raw;
  int32_t units = 0;
  if (!readUnits(1, raw, units) || units == 0) return any;
  const uint16_t unit = unitAt(raw, 0);
  if (unit == kCR) {
    if (readUnits(1, raw, units) && units == 1 && unitAt(raw, 0) != kLF) input_->Unread(width_);
  } else if (unit != kLF) {
    input_->Unread(width_);
  }
  return true;
}

bool GBin2TextStream::ReadQuoted(GString& out) {
  out.Clear();
  GBuffer raw;
  int32_t units = 0;
  if (!readUnits(1, raw, units) || units == 0) return false;
  if (unitAt(raw, 0) != kQuote) {
    input_->Unread(width_);
    return false;
  }
  GBuffer collected;
  bool escape = false;
  while (readUnits(256, raw, units)) {
    for (int32_t i = 0; i < units; ++i) {
      const uint16_t unit = unitAt(raw, i);
      if (escape) {
        escape = false;
        switch (unit) {
          case kQuote: appendUnit(collected, kQuote); break;
          case 0x27: appendUnit(collected, 0x27); break;
          case kBackslash: appendUnit(collected, kBackslash); break;
          case 't': appendUnit(collected, kTab); break;
          case 'n':
            if (GBuffer::WritesCR()) appendUnit(collected, kCR);
            if (GBuffer::WritesLF()) appendUnit(collected, kLF);
            break;
          default:
            appendUnit(collected, kBackslash);
            appendUnit(collected, unit);
            break;
        }
        continue;
      }
      if (unit == kBackslash) {
        escape = true;
      } else if (unit == kQuote) {
        input_->Unread((units - i - 1) * width_);
        out = finish(collected, false);
        return true;
      } else {
        appendUnit(collected, unit);
      }
    }
  }
  if (escape) appendUnit(collected, kBackslash);
  out = finish(collected, false);
  return false;
}

}  // namespace foundation
