/*
 * Finds one entry of an archive, vets its header, then streams its bytes into a fresh temporary
 * file. The archive handle carries the state between the steps: openEntry makes an entry current
 * and opens it, and copyCurrentEntry reads from there. The returned path doubles as the result, so
 * an empty string means failure.
 */
#include "frontend/zip_entry.h"

#include <minizip/unzip.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "pal/file_api.h"

namespace engine {

namespace {

constexpr int kCopyPiece = 5000;
constexpr unsigned long kEncryptedFlag = 0x0001;

// On false a partly written file may remain, which extractZipEntry removes.
bool copyCurrentEntry(unzFile archive, std::FILE* out) {
  std::vector<char> piece(kCopyPiece);
  std::uint64_t total = 0;
  for (;;) {
    const int n = unzReadCurrentFile(archive, piece.data(), kCopyPiece);
    if (n < 0) return false;
    if (n == 0) return true;
    total += static_cast<std::uint64_t>(n);
    // Counts the bytes really unpacked, since the header's size may be wrong, and does so before
    // writing, so the file never outgrows the limit.
    if (total > kMaxZipEntrySize) return false;
    if (std::fwrite(piece.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) return false;
  }
}

// On true the entry is left open and the caller must close it.
bool openEntry(unzFile archive, const std::string* name) {
  const int found = name == nullptr ? unzGoToFirstFile(archive) : unzLocateFile(archive, name->c_str(), 1);
  if (found != UNZ_OK) return false;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  if ((info.flag & kEncryptedFlag) != 0 || info.uncompressed_size > kMaxZipEntrySize) return false;
  return unzOpenCurrentFile(archive) == UNZ_OK;
}

}  // namespace

std::string makeExclusiveTempFile(const std::string& extension) { return pal::CreatePrivateTempFile("TMP", extension); }

std::string extractZipEntry(const std::string& archivePath, const std::string* entryName,
                            const std::string& extension) {
  unzFile archive = unzOpen64(archivePath.c_str());
  if (archive == nullptr) return {};
  std::string temp;
  if (openEntry(archive, entryName)) {
    temp = makeExclusiveTempFile(extension);
    std::FILE* out = temp.empty() ? nullptr : std::fopen(temp.c_str(), "wb");
    bool copied = out != nullptr && copyCurrentEntry(archive, out);
    // Buffered bytes may be written only at fclose, so a full disk can first show here.
    if (out != nullptr && std::fclose(out) != 0) copied = false;
    if (unzCloseCurrentFile(archive) != UNZ_OK) copied = false;  // also the CRC check
    if (!copied && !temp.empty()) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      temp.clear();
    }
  }
  unzClose(archive);
  return temp;
}

bool extractZipEntryToTempFile(const std::string& archivePath, const std::string& entryName, std::string& outPath) {
  const size_t dot = entryName.find_last_of('.');
  const size_t slash = entryName.find_last_of('/');
  // A dot in a folder name is no extension: in "a.b/readme" the dot is at 1 and the slash at 3,
  // which gives ".tmp".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  outPath = extractZipEntry(archivePath, &entryName, hasExtension ? entryName.substr(dot) : std::string(".tmp"));
  return !outPath.empty();
}

}  // namespace engine
