#include "defaults/zip_files.h"

#include "frontend/zip_entry.h"

#include <minizip/zip.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "pal/folder_file.h"

namespace defaults {

namespace {

constexpr int kCopyPiece = 5000;
constexpr unsigned long kVersionMadeBy = 0x0A2D;
constexpr unsigned long kUtf8NameFlag = 0x0800;
constexpr unsigned long kWindowsArchiveAttribute = 0x20;

tm_zip zipTimeOf(const std::string& path) {
  tm_zip out{};
  std::error_code ec;
  auto written = std::filesystem::last_write_time(path, ec);
  // The file clock's distance from now, carried over to the system clock.
  std::time_t seconds =
      ec ? std::time(nullptr)
         : std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
               std::chrono::system_clock::now() + (written - std::filesystem::file_time_type::clock::now())));
  std::tm local{};
  if (std::tm* t = std::localtime(&seconds)) local = *t;
  out.tm_sec = static_cast<uInt>(local.tm_sec);
  out.tm_min = static_cast<uInt>(local.tm_min);
  out.tm_hour = static_cast<uInt>(local.tm_hour);
  out.tm_mday = static_cast<uInt>(local.tm_mday);
  out.tm_mon = static_cast<uInt>(local.tm_mon);
  out.tm_year = static_cast<uInt>(local.tm_year + 1900);
  return out;
}

bool addEntry(zipFile archive, const std::string& entryName, const std::string& filePath) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return false;
  zip_fileinfo info{};
  info.tmz_date = zipTimeOf(filePath);
  info.external_fa = kWindowsArchiveAttribute;
  if (zipOpenNewFileInZip4_64(archive, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                              kVersionMadeBy, kUtf8NameFlag, 0) != ZIP_OK)
    return false;
  std::vector<char> piece(kCopyPiece);
  bool ok = true;
  while (ok && in) {
    in.read(piece.data(), kCopyPiece);
    auto n = static_cast<unsigned>(in.gcount());
    if (n > 0) ok = zipWriteInFileInZip(archive, piece.data(), n) == ZIP_OK;
  }
  ok = ok && !in.bad();
  return zipCloseFileInZip(archive) == ZIP_OK && ok;
}

}  // namespace

std::string makeTempFileName(const std::string& extension) { return engine::makeExclusiveTempFile(extension); }

void removeFile(const std::string& nativePath) {
  std::error_code ec;
  std::filesystem::remove(nativePath, ec);
}

bool replaceFileStreaming(const std::string& target, const std::function<bool(pal::FolderFileWrite&)>& fill) {
  const std::filesystem::path native(target);
  pal::FolderFileWrite write;
  if (!pal::beginFolderFile(write, native.parent_path().string(), native.filename().string())) return false;
  if (!fill(write)) {
    pal::abandonFolderFile(write);
    return false;
  }
  return pal::commitFolderFile(write) != pal::FALSE;
}

bool replaceFileWith(const std::string& target, const std::string& bytes) {
  return replaceFileStreaming(target, [&bytes](pal::FolderFileWrite& write) {
    return pal::writeFolderFile(write, bytes.data(), static_cast<pal::DWORD>(bytes.size())) != pal::FALSE;
  });
}

bool moveFileReplacing(const std::string& source, const std::string& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  const bool replaced = replaceFileStreaming(target, [&in](pal::FolderFileWrite& write) {
    std::vector<char> piece(kCopyPiece);
    while (in) {
      in.read(piece.data(), kCopyPiece);
      const auto n = static_cast<pal::DWORD>(in.gcount());
      if (n > 0 && !pal::writeFolderFile(write, piece.data(), n)) return false;
    }
    return !in.bad();
  });
  in.close();
  if (replaced) removeFile(source);
  return replaced;
}

std::string extractPackageEntry(const std::string& archivePath, const std::string& extension) {
  return engine::extractZipEntry(archivePath, nullptr, extension);
}

std::string makeSingleEntryPackage(const std::string& entryName, const std::string& filePath) {
  std::string temp = makeTempFileName(".zip");
  if (temp.empty()) return {};
  zipFile archive = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
  bool ok = archive && addEntry(archive, entryName, filePath);
  if (archive && zipClose(archive, nullptr) != ZIP_OK) ok = false;
  if (!ok) {
    removeFile(temp);
    return {};
  }
  return temp;
}

}  // namespace defaults
