#pragma once
// The cursor with which the readers of a file's 3D part walk one section: a
// group of fields that does not fit in the rest of its page starts at offset
// 0 of the next page. A group that would run past the section's end, one
// larger than a page, or a page that cannot be read ends the reading: the
// cursor is then failed and every further take answers null.
#include <cstdint>
#include <string>

#include "engine/files/big_endian.h"
#include "engine/files/file_layer.h"
#include "engine/files/page_cache.h"
#include "engine/files/section_bytes.h"
#include "engine/files/workspace_file.h"

namespace engine {

class SceneCursor {
 public:
  SceneCursor(FileLayer& fl, SectionSpan span) : fl_(fl), end_(span.end) {
    if (!seekCursor(fl_, span.start)) fail();
  }

  // The n bytes of the next group, read in place; null when failed.
  const std::uint8_t* take(int n) {
    if (failed_) return nullptr;
    if (n < 0 || n > kPageSize) return fail();
    const WorkspaceCursor& c = fl_.workspace;
    const bool nextPage = c.offset + n > kPageSize;
    const std::int64_t at = nextPage ? std::int64_t{c.position} + (kPageSize - c.offset) : c.position;
    if (at + n > end_) return fail();
    if (nextPage) {
      nextWorkspacePage(fl_);
      if (!fl_.status.isBlank()) return fail();
    }
    const std::uint8_t* p = cursorBytes(fl_);
    advanceCursor(fl_, n);
    return p;
  }
  // A text of n bytes as one group.
  bool takeText(int n, std::string& out) {
    const std::uint8_t* p = take(n);
    if (!p) return false;
    out.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
    return true;
  }
  // Bytes left before the section's end.
  std::int64_t remaining() const { return std::int64_t{end_} - fl_.workspace.position; }
  bool atEnd() const { return failed_ || fl_.workspace.position >= end_; }
  bool failed() const { return failed_; }
  // Marks the cursor failed (a page error's status is cleared: the reader
  // answers for it).
  const std::uint8_t* fail() {
    failed_ = true;
    fl_.status.clear();
    return nullptr;
  }

 private:
  FileLayer& fl_;
  std::int32_t end_;
  bool failed_ = false;
};

// Field readers over a group taken in place.
class FieldReader {
 public:
  explicit FieldReader(const std::uint8_t* p) : p_(p) {}
  std::int16_t s16() { return take<std::int16_t>(getBE16(p_ + at_), 2); }
  std::int32_t s32() { return take<std::int32_t>(getBE32(p_ + at_), 4); }
  float f32() { return take<float>(getBE32Float(p_ + at_), 4); }
  std::uint8_t u8() { return take<std::uint8_t>(p_[at_], 1); }
  void skip(int n) { at_ += n; }

 private:
  template <typename T>
  T take(T value, int n) {
    at_ += n;
    return value;
  }
  const std::uint8_t* p_;
  int at_ = 0;
};

// The span of an entry of the design's address table; empty (and the
// status blank) when the entry is missing. present tells whether the table
// names the entry at all.
SectionSpan lookupSceneSection(FileLayer& fl, const WorkspaceFile& file, std::int32_t table, int entry,
                               bool* present);

}  // namespace engine
