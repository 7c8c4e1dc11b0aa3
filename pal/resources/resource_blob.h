#pragma once
// The compiled form of a resource library: one blob that holds the resource
// scripts and the PNG pictures of a source tree. The generator builds it at
// build time from resources/lingpak/<lang>/:
//   *.rc                      resource scripts (rc_parser.h)
//   bitmap/<id or NAME>.png   bitmaps (toolbar strips, button faces)
//   png/<id>.png              "PNG" pictures
//   icon/<id>.png             icons
//   cursor/<id>.png           cursors
// Layout (little-endian): "LPAK", u32 format 1, u32 entry count, then per
// entry u8 kind, u16 name length, name, u32 data length, data. The
// generator parses the scripts once, as it builds the blob: their resources
// go in as one compiled entry (the first), which a load reads back without
// parsing; a script entry, parsed at the load, is read as well.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pal/resources/resource_module.h"

namespace pal::res {

enum class BlobKind : std::uint8_t { Script = 1, Bitmap = 2, Png = 3, Icon = 4, Cursor = 5, Compiled = 6 };

// Reads a source tree into a blob. False with the reason when a file cannot
// be read, a picture is not a PNG or named neither by number nor by name,
// or a script does not parse.
[[nodiscard]] bool buildResourceBlob(const std::string& dir, Bytes& blob, std::string& error);

// Decodes a blob into a module. A truncated or malformed blob, a script that
// does not parse or a picture that is not a PNG is refused with the reason.
[[nodiscard]] bool decodeResourceBlob(const std::uint8_t* data, std::size_t size, ResourceModule& module,
                                      std::string& error);

// Reads a source tree straight into a module (tests read the tree this way).
[[nodiscard]] bool readResourceTree(const std::string& dir, ResourceModule& module, std::string& error);

}  // namespace pal::res
