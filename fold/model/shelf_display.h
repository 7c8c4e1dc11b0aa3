#pragma once
// The shelf display of a scene: a display stand whose horizontal faces are
// shelves, the shelf boards (copies of one plain shelf design) that stand in
// for the display while products are arranged, and the products standing
// on each shelf grouped into slots of like products. The scene shows one
// form at a time: in display mode the display's parts, in shelf mode the
// boards (fold/shelves/shelf_modes.h).
//
// Ownership: the scene owns its record (Scene3D::shelves, null until a
// workspace with "SHELF.GUT" sets it up); the record owns its display-parts
// array, every slot's unit list and its material name. Boards, display
// parts and products are designs of the scene: the record only points at
// them, and every user checks that a design is still in the scene first.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/frame3d.h"
#include "fold/model/material_colours.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct FoldSelectionEntry;
struct Scene3D;
struct SceneDesign;

inline constexpr int kMaxShelves = 7;
inline constexpr int kMaxShelfSlots = 12;

// The orientation of a display: x along the shelves' length, y along their
// depth, z up, as unit vectors in world coordinates; toWorld has them as its
// rows (no translation), toDisplay is its inverse, box the extents of the
// display's designs in display coordinates.
struct DisplayFrame {
  engine::Point3D xAxis;
  engine::Point3D yAxis;
  engine::Point3D zAxis;
  engine::Frame3D toWorld;
  engine::Frame3D toDisplay;
  engine::Box3D box;
};

// One group of like products on a shelf. A unit is one design, or, for a
// design that starts a design group of the scene, the run of designs to the
// group's last (lastPart). Boxes are in the shelf's reference frame.
struct ShelfSlot {
  SceneDesign* firstUnit = nullptr;
  SceneDesign* lastPart = nullptr;
  float unitHeight = 0.0f;
  float unitLength = 0.0f;
  float unitDepth = 0.0f;
  engine::Box3D unionBox;
  engine::Box3D firstBox;
  // One group per unit (its first design); the further designs of a unit
  // are its members. Owned.
  FoldSelectionEntry* units = nullptr;
  int32_t columns = 0;
  int32_t rows = 0;
};

struct Shelf {
  int32_t slotCount = 0;
  std::array<ShelfSlot, kMaxShelfSlots> slots{};
  // From the top of this shelf to the top of the next (for the top shelf:
  // to the top of the display space); 0 unset.
  float pitch = 0.0f;
  SceneDesign* board = nullptr;          // in shelf mode: a copy of the shelf design
  SceneDesign* displayDesign = nullptr;  // in display mode: the design holding the shelf face
  Face* face = nullptr;
  engine::Box3D box;  // the usable area in display coordinates
};

// The board material the record keeps of the shelf design: its two colour
// sets, a value of each surface and the pair of words that goes with them.
struct ShelfMaterial {
  MaterialColours outside;
  MaterialColours inside;
  std::array<float, 2> surfaceValues{};
  std::array<int16_t, 2> pair{};
};

struct ShelfDisplay {
  int32_t shelfCount = 0;    // 0..7
  int32_t currentShelf = 0;  // the shelf added last: its board is highlighted
  std::array<Shelf, kMaxShelves> shelves{};
  ShelfMaterial material;
  float caliper = 0.0f;
  std::string materialName;
  float length = 0.0f;  // along the display's x axis ("Fill Display", "Length")
  float width = 0.0f;   // along its y axis ("Width")
  float gap = 0.0f;     // between products on a shelf ("SHELF.GUT")
  float topGap = 0.0f;  // above the tallest product of a shelf ("SHELF.VGUT")
  float defaultPitch = 0.0f;
  char dimensionLetter = 0;  // the number format of shelf dimensions, passed on to the renderer
  int16_t dimensionDecimals = 0;
  uint8_t displayMode = 0;        // 1 display mode, 0 shelf mode
  uint8_t heightsLocked = 0;      // "SHELF.LOCK": pitches are not re-measured
  uint8_t laidOut = 0;            // set by a completed layout
  uint8_t adoptedFromBoards = 0;  // the shelves were once taken from the boards
  DisplayFrame displayFrame;
  // The designs that form the display; empty (not allocated) without one.
  std::vector<SceneDesign*> displayParts;
  bool displayPartsAllocated = false;
};

// A shelf with every field zero or null and every slot blank; the slot's
// unit list is released first.
void initShelf(Shelf* shelf);
// Releases the slot's units and makes it blank.
void clearShelfSlot(ShelfSlot* slot);
// Frees the scene's record: every slot's units, the display parts and the
// record; the scene's field becomes null. Boards and products stay.
void freeShelfDisplay(Scene3D* scene);
// The name a shelf design carries in the scene.
inline constexpr const char* kShelfDesignName = "SHELFDESIGN.XRQ";
// The master of the first design of the scene loaded from its own file
// whose name holds "SHELFDESIGN.XRQ"; null when there is none.
SceneDesign* findShelfDesign(const Scene3D* scene);
SceneDesign* findShelfDesign(engine::EngineContext* workspace);
// Whether the design belongs to the display (one of the record's display
// parts) or is a board (a copy of the shelf design's master); false without
// a record. The shelf modes hide such designs: they are not drawn or
// listed while hidden, even when the scene shows its hidden designs.
bool isShelfFixture(const Scene3D* scene, const SceneDesign* design);
bool isShelfFixture(engine::EngineContext* workspace, const SceneDesign* design);
// Whether the design is one of the record's display parts.
bool isDisplayPart(const ShelfDisplay* record, const SceneDesign* design);
// Whether the design is the design or a member of some unit of some slot of
// a shelf in use.
bool isOnShelf(const ShelfDisplay* record, const SceneDesign* design);

}  // namespace fold
