#pragma once
// Reading a section of an open workspace file through the workspace cursor.
// Here the cursor's offset is the next byte to read: a reader places the
// cursor on the section's start (placeWorkspaceCursor), takes records in
// place from the page buffer and runs of bytes one by one, and moves to the
// next page where a record would not fit.
#include <cstdint>

#include "engine/files/file_layer.h"

namespace engine {

// The byte at the cursor's offset in its page buffer.
const std::uint8_t* cursorBytes(const FileLayer& fl);
// Bytes left in the cursor's page (0..1024).
int bytesLeftInPage(const FileLayer& fl);
// Moves the cursor by n bytes within its page (offset and position).
void advanceCursor(FileLayer& fl, int n);
// When fewer than n bytes are left in the page, moves to offset 0 of the
// next page. False when that page could not be fetched (status set).
bool fitInPage(FileLayer& fl, int n);
// The next byte of a run that may cross page ends; false (status set) when
// the next page could not be fetched.
bool takeRunByte(FileLayer& fl, std::uint8_t& out);
// Skips n bytes of a run that may cross page ends.
bool skipRunBytes(FileLayer& fl, std::int64_t n);
// Puts a saved cursor back, fetching its page again unless it stands at its
// page's end (where the next read moves on to the next page anyway).
bool restoreCursor(FileLayer& fl, const WorkspaceCursor& saved);
// Places the cursor on a position; false when the page could not be fetched.
bool seekCursor(FileLayer& fl, std::int32_t position);

}  // namespace engine
