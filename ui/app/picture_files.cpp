/*
 * Decodes pictures into bitmaps, from the resource chain by number or from a file by path.
 */
#include "ui/app/picture_files.h"

#include <filesystem>
#include <string>

#include "frontend/app_entries.h"
#include "pal/native_path.h"
#include "pal/qt_gdi/picture_decode.h"
#include "pal/resources/resource_chain.h"
#include "platform/win_files.h"

namespace {

constexpr int kEngineFileKindPictures = 2;

}  // namespace

pal::HBITMAP LoadResourcePicture(UINT id) {
  const pal::res::Bytes* bytes = pal::res::findBitmap(id);
  if (bytes == nullptr || bytes->empty()) return nullptr;
  return pal::decodePictureBitmap(bytes->data(), bytes->size());
}

bool LoadPictureFile(std::string_view path, pal::HBITMAP& bitmap, const SIZE* wanted) {
  std::string file(path);
  std::string native = pal::resolveNativePath(file);
  // A bare name such as "logo.bmp" is searched for even if the direct path exists; when the search
  // finds nothing, the direct path is still tried.
  if (file.find_first_of("/:\\") == std::string::npos || native.empty() || !platform::pathExists(native)) {
    std::string found;
    if (engine::engineFindFile(file, kEngineFileKindPictures, found)) native = pal::resolveNativePath(found);
  }
  // Only a regular file is read (a pipe or a device would never end).
  std::error_code error;
  // Passing the error code makes a failed check answer false instead of throwing.
  if (native.empty() || !std::filesystem::is_regular_file(native, error)) return false;
  pal::HBITMAP made = pal::readPictureFileBitmap(native, wanted);
  if (!made) return false;
  // Assigned only after decoding succeeded, which keeps the caller's bitmap on failure.
  bitmap = std::move(made);
  return true;
}
