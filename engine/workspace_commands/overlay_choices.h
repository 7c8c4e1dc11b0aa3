#pragma once
// The overlays of a sheet layout as the overlay list offers them for showing
// and hiding: the layers of every one-up design placed on the sheet, the
// eight die and stripping layers, the sheet overlays and the single-knife
// entry, each with its display name, its section and whether it is on.
#include <string>
#include <vector>

namespace engine {

struct EngineContext;

struct OverlayChoice {
  std::string name;
  std::string section;  // "S" or "O<n>" inside a one-up, else a path from the root or "SINGLE KNIFE"
  std::string oneup;    // the one-up's file name; empty for the layout's own entries
  bool on = false;
};

// The layers 0..count of a one-up design file: entry 0 "<file>: Main design"
// with the section "S", entry k "<file>: <name>" (names cut to 131
// characters) with "O<k>", one per stored "O<n>N$" text in the order found;
// the stored "ZNOL" or "ZNOL2" gives the count and ends the reading. Layers
// past the names found have empty texts. Every entry is on. When the file
// cannot be read its status stands and only entry 0 is given.
std::vector<OverlayChoice> readOneupLayerNames(const std::string& fileName);

// The sheet overlays 1.."OLAY.SHT1.N": "OLAY.SHT1.O<n>.NAME$" with the
// section ":L1O<n>", on when that section has items.
std::vector<OverlayChoice> readSheetOverlays(EngineContext* workspace);

// The whole list in the order the overlay record lists it: the one-ups
// 1.."LAY.N1UPS" ("LAY.FIL<j>.NAME$"), the die layers, the sheet overlays,
// the single knife (on when a knife section ":L1:KNIFE<n>" exists).
std::vector<OverlayChoice> buildOverlayChoices(EngineContext* workspace);

}  // namespace engine
