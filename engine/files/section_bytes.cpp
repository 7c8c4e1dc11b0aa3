/*
 * Steps the workspace cursor through cached file pages. The offset may rest at 1024, one past the
 * page's last byte, and the byte and skip readers fetch the next page only when more is wanted, so
 * a run ending exactly there causes no extra read.
 */
#include "engine/files/section_bytes.h"

#include <algorithm>

#include "engine/files/page_cache.h"

namespace engine {

const std::uint8_t* cursorBytes(const FileLayer& fl) {
  return slotBuffer(fl, fl.workspace.slot) + fl.workspace.offset;
}

int bytesLeftInPage(const FileLayer& fl) { return kPageSize - fl.workspace.offset; }

void advanceCursor(FileLayer& fl, int n) {
  fl.workspace.offset = static_cast<std::int16_t>(fl.workspace.offset + n);
  fl.workspace.position += n;
}

bool fitInPage(FileLayer& fl, int n) {
  if (fl.workspace.offset + n <= kPageSize) return true;
  nextWorkspacePage(fl);
  return fl.status.isBlank();
}

bool takeRunByte(FileLayer& fl, std::uint8_t& out) {
  if (fl.workspace.offset >= kPageSize) {
    nextWorkspacePage(fl);
    if (!fl.status.isBlank()) return false;
  }
  out = *cursorBytes(fl);
  advanceCursor(fl, 1);
  return true;
}

bool skipRunBytes(FileLayer& fl, std::int64_t n) {
  while (n > 0) {
    if (fl.workspace.offset >= kPageSize) {
      nextWorkspacePage(fl);
      if (!fl.status.isBlank()) return false;
    }
    const std::int64_t step = std::min<std::int64_t>(n, bytesLeftInPage(fl));
    advanceCursor(fl, static_cast<int>(step));
    n -= step;
  }
  return true;
}

bool restoreCursor(FileLayer& fl, const WorkspaceCursor& saved) {
  // The position at a page's end equals that of the next page's first byte, so position alone
  // cannot bring back offset 1024; the whole cursor is copied instead.
  if (saved.offset >= kPageSize) {
    fl.workspace = saved;
    return true;
  }
  placeWorkspaceCursor(fl, saved.position);
  fl.workspace.recordStart = saved.recordStart;
  return fl.status.isBlank();
}

bool seekCursor(FileLayer& fl, std::int32_t position) {
  placeWorkspaceCursor(fl, position);
  return fl.status.isBlank();
}

}  // namespace engine
