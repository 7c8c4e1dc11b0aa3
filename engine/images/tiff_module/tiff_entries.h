#pragma once
// The entries of the TIFF library's module (libzoreza_tiff.so), the one part
// of the program linked to the TIFF library. engine/images/tiff_codec.cpp
// loads the module the first time a TIFF picture is decoded, so a run that
// reads none never loads the library (nor the codec libraries it brings).
#include <cstddef>
#include <cstdint>

namespace engine::tiff_module {

struct TiffPicture;  // an open picture of the module's

struct TiffEntries {
  int version = 0;  // kEntriesVersion of the module
  // The first picture of the bytes (which must outlive it) with its size and
  // resolution in dots per inch (`defaultResolution` when its tags are
  // missing or unusable); null when the bytes are no TIFF the library reads.
  TiffPicture* (*open)(const uint8_t* data, size_t size, int32_t defaultResolution, uint32_t& width,
                       uint32_t& height, int32_t& resolution) = nullptr;
  // The picture as RGB triples, width * height of them, top row first; false
  // when the library cannot read it so.
  bool (*readRgb)(TiffPicture* picture, uint8_t* rgb, size_t rowBytes) = nullptr;
  void (*close)(TiffPicture* picture) = nullptr;
};

inline constexpr int kEntriesVersion = 1;
// The module's one exported function and its file, found beside the library
// that loads it.
inline constexpr const char* kEntriesSymbol = "zorezaTiffEntries";
inline constexpr const char* kModuleFile = "libzoreza_tiff.so";

}  // namespace engine::tiff_module
