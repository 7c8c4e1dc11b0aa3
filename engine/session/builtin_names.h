#pragma once
// The engine's built-in names: units and dimension marks, document kinds,
// sides, layer classes, the default names of line types, and one picture.
// They start as English texts; the user interface may replace any entry with
// a localised text. The rest of the engine asks for them by number, so the
// numbers are the stable interface and the texts only defaults.
//
// Built-in names 0..83 (some numbers callers rely on):
//   0 "mm", 1 the inch mark, 2 "{R}", 3 "{o}", 4 " DIA", 9 "Symbol",
//   12 "inside", 13 "outside", 19 "Pointage", 20 "Subtype", 21 "{D}",
//   22 "Adjacent Designs", 23 "Bill of Materials Table", 36 "Layout",
//   38 "Doc Plot", 44 "Panel", 52 "Main Design", 83 "Unknown".
// Line-type names by line-type number 0..272; 300 "Outside offset" and 301
// "Inside offset" are fixed and not kept in the table.
#include <memory>
#include <string_view>

#include "engine/images/raster_image.h"

namespace engine {

inline constexpr int kBuiltinNameCount = 84;
inline constexpr int kLineTypeNameSlots = 273;

// Empties both tables and installs the English defaults; empties the picture
// slot. The tables hold the defaults from the start of the process as well.
void initBuiltinNames();

// Built-in name n (0..83); null for a number out of range. The text belongs
// to the table and stays valid until that entry is replaced.
const char* getBuiltinName(int n);
// Replaces entry n (0..83) by a copy of text. An empty or missing text, or a
// number out of range, changes nothing: an entry cannot be emptied.
void setBuiltinName(int n, const char* text);

// The name of line type t: slots 0..272 (null when empty), 300 "Outside
// offset", 301 "Inside offset", null for every other number.
const char* getLineTypeBuiltinName(int t);
// Stores a copy of text in slot t (0..272); an empty or missing text empties
// the slot. Other numbers change nothing.
void setLineTypeBuiltinName(int t, const char* text);

// The picture of slot 0 (null when empty or for any other number).
const ImagePixels* getBuiltinBitmap(int n);
// Slot 0 takes the picture (which may be null), deleting the one it held.
// Other numbers change nothing (the picture given is then dropped).
void setBuiltinBitmap(int n, std::unique_ptr<ImagePixels> bitmap);

}  // namespace engine
