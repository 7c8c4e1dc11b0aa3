#pragma once
// A layout part of a canvas turned into a layout workspace (mode 3) that the
// die-making operations work on: the sheet ("LAY.SHT1." and the section
// "SHEET" with "EDGE" and "USABLE"), one layout file per placed part chained
// behind it ("LAY.N1UPS", "LAY.FIL<k>."), one external section per
// placement on ":L1", the part's layers as overlays of the sheet, its board
// and the description.
#include <string>

namespace engine {

struct EngineContext;
struct PartFileNamePattern;

// The design workspace of canvas part n as layout file `slot` of the layout:
// named by the part's file name, else "Part<n>.xrq" without naming, else by
// the naming pattern; filled with the part (extractPartWorkspace), its layer
// sections moved by the offset, its board written as the design's own;
// appended to the layout's chain, which owns it. The layout's "LAY.FIL<slot>."
// takes NAME$ and ONAME$ (the file name without directory), IPART and
// PARTN$. Null for a bad argument or a part that is not live.
EngineContext* makePartLayoutDesign(EngineContext* canvas, int part, EngineContext* layout,
                                    const PartFileNamePattern* naming, int slot, float offsetX, float offsetY);

inline constexpr int kLayoutNotBuilt = 0;
inline constexpr int kLayoutBuilt = 1;
inline constexpr int kLayoutSheetTooLarge = 3;
inline constexpr int kLayoutTooCloseToEdge = 4;
inline constexpr int kLayoutLayersCopied = 5;

// Builds the layout of layout part n of the canvas into the target (new,
// empty, with a root section). 0 when part n has no part section, or neither
// "LAYOUT" nor "EDGE"; else 5 when the part's layers became overlays, 3 when
// the sheet exceeds the press limits, 4 when the placed designs come closer
// to an edge than the press margins allow, else 1.
int buildLayoutFromPart(EngineContext* canvas, int part, EngineContext* target);

// For a layout workspace (kind 3 or 6): -1 when "LAY.N1UPS" is undefined,
// that count when it is 0 or less, 0 for i outside 1..count, else whether
// "LAY.FIL<i>.NAME$" was read (1) with name = its text after its last "\",
// "/" or ":". -1 for other workspaces.
int getLayoutFileName(EngineContext* layout, int i, std::string& name);
// The first file slot whose name equals the name ignoring case; 0 when none,
// for an empty name or a workspace that is no layout.
int findLayoutFile(EngineContext* layout, const std::string& name);

}  // namespace engine
