#pragma once
// The scene's bend-panel selection: the bend faces (and hardware bends)
// the bend-panel tool works on, one node per face with the bend regions
// chosen on it as bits (1 the first region, 2 the second, 4 the third), in
// the order they were chosen.
//
// Ownership: the scene owns the list (Scene3D::bendSelection, freed with
// the scene's lists and when designs leave the scene); a node only points
// to its face and design, and owns the renderer's buffers it is drawn
// from (released through the installed display services).
#include <cstdint>

namespace render {
struct BendBuffers;
}  // namespace render

namespace fold {

struct DisplayReleaseServices;

struct Face;
struct SceneDesign;

inline constexpr int16_t kBendRegionBits = 7;

struct BendSelectionEntry {
  BendSelectionEntry() = default;
  BendSelectionEntry(const BendSelectionEntry&) = delete;
  BendSelectionEntry& operator=(const BendSelectionEntry&) = delete;

  Face* face = nullptr;  // ref; null for a hardware entry
  SceneDesign* design = nullptr;
  int16_t regions = 0;                     // bits 1, 2, 4
  int16_t hardwareBend = 0;                // 1 to 3 for a hardware entry
  render::BendBuffers* buffers = nullptr;  // the renderer's; null none
  BendSelectionEntry* next = nullptr;
};

// A new node naming the face and its design at the end of the list (the
// head set when the list was empty); returns it.
BendSelectionEntry* appendBendSelection(SceneDesign* design, Face* face, BendSelectionEntry** list);
// The node of the face, or null.
BendSelectionEntry* findBendSelection(BendSelectionEntry* list, const Face* face);
// Toggles the region bit (1, 2 or 4) in the face's node: a face not in the
// list gets a node with the bit; a node left without bits is removed; a
// node that keeps bits lets its buffers go (through the scene's display
// services, display_services.h).
void toggleBendRegion(const DisplayReleaseServices& display, SceneDesign* design, Face* face, int16_t bit,
                      BendSelectionEntry** list);
// Frees every node, its buffers first; the head is cleared.
void freeBendSelection(const DisplayReleaseServices& display, BendSelectionEntry** list);

}  // namespace fold
