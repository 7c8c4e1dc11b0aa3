#pragma once
// The library's streams. Output: GOutStream, for files GFileOutStream, and
// GText2BinStream, which writes texts in one encoding with platform line
// ends. Input: GInStream, for files GFileInStream, GBufferedInStreamDecorator
// (chunked, able to step back), and GBin2TextStream, which detects the
// encoding from a byte-order mark and reads words, lines and quoted strings.
#include <cstdint>
#include <memory>

#include "foundation/allocator.h"
#include "foundation/buffer.h"
#include "foundation/encoding.h"
#include "foundation/file.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"

namespace foundation {

class GOutStream {
 public:
  virtual ~GOutStream() = default;
  virtual int32_t Write(const GBuffer& bytes) = 0;
  virtual int64_t Skip(int64_t count) {
    (void)count;
    return 0;
  }
  virtual void Rewind() {}
  virtual void Flush() {}
};

class GFileOutStream : public GOutStream {
 public:
  // Opens for writing, creating the file (and a missing folder) first;
  // truncate cuts an existing file to length 0. Extra flags are added to
  // the open flags (write-through, say).
  GFileOutStream(const GPathName& path, bool truncate, uint32_t extraFlags = 0);
  int32_t Write(const GBuffer& bytes) override;
  int64_t Skip(int64_t count) override;
  void Rewind() override;
  void Flush() override {}
  virtual int64_t GetSize();
  void Close() { file_.Close(); }

 private:
  GFile file_;
  int64_t position_ = 0;
};

class GText2BinStream : public GOutStream {
 public:
  // Borrows the target.
  GText2BinStream(GOutStream& target, GEncoding* encoding, bool writeByteOrderMark);
  // Owns the target.
  GText2BinStream(std::unique_ptr<GOutStream> target, GEncoding* encoding, bool writeByteOrderMark);
  ~GText2BinStream() override;

  int32_t Write(const GBuffer& bytes) override { return target_->Write(bytes); }
  int64_t Skip(int64_t count) override {
    (void)count;
    return 0;
  }
  void Rewind() override {}
  void Flush() override { target_->Flush(); }

  void WriteText(const GString& text);
  void WriteQuoted(const GString& text);
  void WriteNewLine();
  GEncoding* Encoding() const { return encoding_; }

 private:
  void init(bool writeByteOrderMark);
  GOutStream* target_;
  bool ownsTarget_;
  GEncoding* encoding_;
  bool writeCR_ = true;
  bool writeLF_ = true;
  GBuffer cr_, lf_, quote_;
};

class GInStream : public GFastAllocatable {
 public:
  virtual ~GInStream() = default;
  virtual GInStream* Clone() = 0;
  // Replaces out by up to count bytes; the number read, -1 when none.
  virtual int32_t Read(GBuffer& out, int32_t count) = 0;
  virtual int64_t Skip(int64_t count) = 0;
  virtual void Rewind() = 0;
};

class GFileInStream : public GInStream {
 public:
  explicit GFileInStream(const GPathName& path);
  GInStream* Clone() override;
  int32_t Read(GBuffer& out, int32_t count) override;
  int64_t Skip(int64_t count) override;
  void Rewind() override { position_ = 0; }
  virtual int64_t GetSize();

 private:
  GFileInStream(GSharedFile file, int64_t position) : file_(std::move(file)), position_(position) {}
  GSharedFile file_;
  int64_t position_ = 0;
};

class GBufferedInStream : public GInStream {
 public:
  // Steps back up to count bytes; answers how far it stepped.
  virtual int32_t Unread(int32_t count) = 0;
  virtual void Mark() = 0;
  virtual int32_t ResetToMark() = 0;
};

class GBufferedInStreamDecorator : public GBufferedInStream {
 public:
  GBufferedInStreamDecorator(GInStream& inner, int32_t chunkSize);
  ~GBufferedInStreamDecorator() override;
  GInStream* Clone() override;
  int32_t Read(GBuffer& out, int32_t count) override;
  int64_t Skip(int64_t count) override;
  void Rewind() override;
  int32_t Unread(int32_t count) override;
  void Mark() override { mark_ = 0; }
  int32_t ResetToMark() override;

 private:
  GInStream* inner_;
  bool ownsInner_ = false;
  int32_t chunkSize_;
  GBuffer current_, previous_, scratch_;
  int32_t position_ = 0;  // in the chunk the read position lies in
  bool inPrevious_ = false;
  int64_t mark_ = -1;
};

// Reads at most a given count and discards it, 1 MiB at a time.
int64_t GenericSkip(GInStream& stream, int64_t count);

class GBin2TextStream : public GInStream {
 public:
  // Does not own the decorator; a null encoding is detected from the
  // byte-order mark.
  GBin2TextStream(GBufferedInStreamDecorator& input, GEncoding* encoding);

  GInStream* Clone() override { return nullptr; }
  int32_t Read(GBuffer& out, int32_t count) override { return input_->Read(out, count); }
  int64_t Skip(int64_t count) override { return GenericSkip(*this, count); }
  void Rewind() override {}
  int32_t Unread(int32_t count) { return input_->Unread(count); }
  void Mark() { input_->Mark(); }
  int32_t ResetToMark() { return input_->ResetToMark(); }

  bool ReadWord(GString& out);
  bool ReadLine(GString& out);
  bool ReadQuoted(GString& out);
  int32_t SkipWhitespace(bool includeLineEnds);
  // Units up to, not including, the first one of the set (ASCII values).
  bool ReadUntil(const char* set, GString& out);

  GEncoding* Encoding() const { return encoding_; }
  int32_t CharacterWidth() const { return width_; }
  bool Swapped() const { return swap_; }

 private:
  // Reads up to count units; false at the end of input.
  bool readUnits(int32_t count, GBuffer& raw, int32_t& units);
  uint16_t unitAt(const GBuffer& raw, int32_t index) const;
  void appendUnit(GBuffer& out, uint16_t unit) const;
  GString finish(GBuffer& bytes, bool validate) const;

  GBufferedInStreamDecorator* input_;
  GEncoding* encoding_ = nullptr;
  int32_t width_ = 1;
  bool swap_ = false;
  bool wide_ = false;
};

}  // namespace foundation
