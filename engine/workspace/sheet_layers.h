#pragma once
// Overlays of a layout workspace (mode 3), kept per sheet under "OLAY.":
//   "LAY.CSHT"                the current sheet (1 when undefined)
//   "OLAY.SHT<s>.N"           the number of overlays of sheet s (at most 100)
//   "OLAY.SHT<s>.O<n>.NAME$"  the display name of overlay n of sheet s
//   "OLAY.SHT<s>.O<n>.ON"     1: the overlay is shown
// Overlay n of sheet s is the root section L<s>O<n>. And the overlays of a
// design or canvas found by their names ("O<k>N$").
#include <string>
#include <vector>

namespace engine {

struct EngineContext;
struct ItemFilter;
struct ItemTreeNode;
struct SectionRecord;

inline constexpr int kMaxSheetOverlays = 100;

// Adds overlay n + 1 to the current sheet, named so and shown, and returns its
// section (the existing one when the root holds it already); the workspace's
// layer count becomes n + 1. Null when the sheet has 100 overlays.
ItemTreeNode* addSheetOverlay(EngineContext* layout, const std::string& name);
// The name, or the name followed by " (2)" when an overlay of the current
// sheet has that name already (one suffix only is tried).
std::string uniqueSheetOverlayName(EngineContext* layout, const std::string& name);
// Copies the layers of canvas part n that hold its geometry into overlays of
// the layout's current sheet (the main layer named "Main Design"), each
// moved so that the part's sheet edge starts at the origin, and writes the
// shown overlays ("STATE.OVSON$") and the class filter of the canvas's
// selected layers ("STATE.OVCLS$"). The selection's item-number category (may
// be null) chooses the layers that are shown. 1 when the overlay limit
// stopped it, else 0.
int copyPartLayersToSheet(EngineContext* layout, EngineContext* canvas, const ItemFilter* layerSelection, int part);
// The overlay whose "O<i>N$" is exactly the name (the last of equals), with
// its number; null and -1 when none (the main layer is never found).
ItemTreeNode* findLayerByName(EngineContext* workspace, const std::string& name, int* layer);
// found when an entry below the section (at any depth) is named, or its
// record is named, from "INPLACEREP"; the last record so named, or null.
SectionRecord* findInPlaceReplacementSection(EngineContext* workspace, ItemTreeNode* section, bool* found);
// The item numbers of the overlays (not empty) holding an in-place
// replacement; their count.
int listInPlaceReplacementLayers(EngineContext* workspace, int numbers[], int max);

// One part's items taken out of an overlay: the overlay, the part, the new
// section "P<part>" holding them (the caller's), and the lower left corner of
// the part's box (none when the part has no box).
struct DetachedLayerSection {
  int layer = 0;
  int part = 0;
  ItemTreeNode* section = nullptr;
  bool hasCorner = false;
  float cornerX = 0.0f;
  float cornerY = 0.0f;
};
// For each overlay (not empty, not of class 11, 13 or 98) and each part of
// the parts container (every part for an overlay of class 5 holding an
// in-place replacement): the part's sub-section "P<n>" of the overlay,
// when not empty, is emptied into a new section. The records, in that order;
// none for a canvas without parts or layers.
std::vector<DetachedLayerSection> detachPartLayerSections(EngineContext* canvas);

}  // namespace engine
