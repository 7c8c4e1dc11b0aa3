#pragma once
// The page cache and the cursors over it. Every page access names a file by
// its file code and a page number (from 1); callers read and write big-endian
// numbers in place in the slot's buffer. Operations report through the
// layer's status word and stop on a non-blank status.
#include <cstdint>
#include <string>

#include "engine/files/file_layer.h"

namespace engine {

// Cache slots empty and clean, linked 1 -> 2 -> ... -> 51 -> 1, head 1, tail 51.
void resetPageCache(FileLayer& fl);

// Brings (code, page) into a slot, which becomes the most recently used.
void fetchPage(FileLayer& fl, int code, std::int32_t page, std::int16_t& slot);
// Writes the code's dirty pages back in ascending page order.
void flushDirtyPages(FileLayer& fl, int code);

// One page through a raw handle: "UIFEOF" for a short read, the OS status
// for a failed read or write.
void readPage(FileLayer& fl, PagedFileHandle& handle, std::int32_t page, std::uint8_t* buffer);
void writePage(FileLayer& fl, PagedFileHandle& handle, std::int32_t page, const std::uint8_t* buffer);
// One page read at its offset from an OS handle (of a file unit).
void readOsPage(FileLayer& fl, std::intptr_t osHandle, const std::string& name, std::int32_t page,
                std::uint8_t* buffer);

// Big-endian numbers in a slot's buffer; pos is 1-based within the page.
std::int16_t readBE16(const FileLayer& fl, int slot, int pos);
std::int32_t readBE32(const FileLayer& fl, int slot, int pos);
float readBE32Float(const FileLayer& fl, int slot, int pos);
void writeBE16(FileLayer& fl, int slot, int pos, std::int16_t value);
void writeBE32(FileLayer& fl, int slot, int pos, std::int32_t value);
void writeBE32Float(FileLayer& fl, int slot, int pos, float value);

// Record cursor over tables of fixed-size records.
void beginRecordRead(FileLayer& fl, int code, std::int32_t position, std::int16_t size);
void nextRecordHeader(FileLayer& fl);
void skipRecords(FileLayer& fl, std::int32_t n);

// Workspace cursor: placing it on a position (fetching its page) and on the
// start of the next page; the next byte (the cursor points at the last byte
// consumed).
void placeWorkspaceCursor(FileLayer& fl, std::int32_t position);
void nextWorkspacePage(FileLayer& fl);
std::uint8_t nextWorkspaceByte(FileLayer& fl);

// I-code output cursor.
void resetRecordCursor(FileLayer& fl);
void advanceRecordCursor(FileLayer& fl, int n);

}  // namespace engine
