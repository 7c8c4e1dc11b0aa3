#pragma once
// The document stream: while a document is read or written through the
// class library's archive, the engine reads, writes and seeks the archive's
// file through these callbacks (a callback stream of its file units) instead
// of opening the file by name. One file object is current between
// BeginDocumentStream and EndDocumentStream; it is not owned. Only the
// user-interface thread uses the stream, inside one engine call at a time.
#include "pal/qt_wnd/afx.h"
#include "platform/file_unit.h"

namespace documents {

// The callbacks over the current file object. Every answer fits the
// stream's 32-bit counts: a file error (the file object's exception), a
// count below 0 or a position beyond 2^31 - 1 answers -1 rather than a
// wrapped number. Seeks are absolute from the start of the file.
class DocumentStreamOps final : public platform::FileUnitCallbacks {
 public:
  std::int32_t read(platform::OsHandle handle, char* buffer, std::int32_t capacity) override;
  std::int32_t write(platform::OsHandle handle, const char* data, std::int32_t count) override;
  std::int64_t seek(platform::OsHandle handle, std::int64_t offset, int origin) override;
};

// Makes the file object current and answers the callbacks to hand to the
// engine's file unit.
platform::FileUnitCallbacks* BeginDocumentStream(CFile* file);
// Forgets the current file object; the caller then detaches the callbacks,
// also when the engine call failed.
void EndDocumentStream();

}  // namespace documents
