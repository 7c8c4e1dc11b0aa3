/*
 * Routes the engine's reads, writes and seeks to one current file object. BeginDocumentStream sets
 * that object and hands out the shared callbacks; each callback checks its arguments and runs
 * through guarded, which turns a missing file or a thrown exception into -1.
 */
#include "ui/documents/document_stream.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace documents {

namespace {

// Borrowed from the caller, who must keep it alive until EndDocumentStream; a second begin simply
// replaces it.
CFile* g_currentFile = nullptr;
DocumentStreamOps g_ops;

constexpr std::int64_t kLargestPosition = std::numeric_limits<std::int32_t>::max();

// Runs one file operation; the file object's exception answers -1.
template <typename Operation>
std::int64_t guarded(Operation&& operation) {
  if (g_currentFile == nullptr) return -1;
  try {
    return operation(*g_currentFile);
  } catch (CException* failure) {
    // The exception arrives as a pointer, so it is taken into ownership here and deleted on
    // return.
    std::unique_ptr<CException> owned(failure);
    return -1;
  }
}

}  // namespace

std::int32_t DocumentStreamOps::read(platform::OsHandle, char* buffer, std::int32_t capacity) {
  if (capacity < 0 || (buffer == nullptr && capacity > 0)) return -1;
  const std::int64_t done =
      guarded([&](CFile& file) { return static_cast<std::int64_t>(file.Read(buffer, static_cast<UINT>(capacity))); });
  // A count above the requested capacity is treated as an error too.
  return done < 0 || done > capacity ? -1 : static_cast<std::int32_t>(done);
}

std::int32_t DocumentStreamOps::write(platform::OsHandle, const char* data, std::int32_t count) {
  if (count < 0 || (data == nullptr && count > 0)) return -1;
  const std::int64_t done = guarded([&](CFile& file) {
    file.Write(data, static_cast<UINT>(count));
    return static_cast<std::int64_t>(count);
  });
  // The value is either -1 or the 32-bit count passed in, so the cast loses nothing.
  return static_cast<std::int32_t>(done);
}

std::int64_t DocumentStreamOps::seek(platform::OsHandle, std::int64_t offset, int) {
  if (offset < 0 || offset > kLargestPosition) return -1;
  const std::int64_t at = guarded([&](CFile& file) {
    const ULONGLONG position = file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    return position > static_cast<ULONGLONG>(kLargestPosition) ? std::int64_t{-1}
                                                                 : static_cast<std::int64_t>(position);
  });
  return at;
}

platform::FileUnitCallbacks* BeginDocumentStream(CFile* file) {
  g_currentFile = file;
  return &g_ops;
}

void EndDocumentStream() { g_currentFile = nullptr; }

}  // namespace documents
