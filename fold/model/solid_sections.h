#pragma once
// The records of a solid lofted from a design: its horizontal cross sections
// (rings), the labels placed on it and the triangles of the loft between the
// rings.
//
// A solid is drawn in 2D as a closed side profile symmetric about x = 0 and a
// set of closed cross-section outlines; the solid builder fits the sections
// to the profile, lofts them into triangles (SolidModel::loftVertices and
// loftTriangles) and maps the labels onto the mesh it makes. The section and
// label lists hang off the model (SolidModel::sections, labels), which owns
// them.
//
// Sections and labels come zeroed from their free lists (record_lists.h).
// A section owns its outline and marker lines (item lists) and its face
// tree; a label owns nothing: its section and clip outline are nodes of a
// workspace's section tree and its image is an item of its group section.
#include <cstdint>

#include "fold/model/record_lists.h"

namespace engine {
struct ImageItem;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct SolidSection {
  SolidSection() = default;
  SolidSection(const SolidSection&) = delete;
  SolidSection& operator=(const SolidSection&) = delete;

  int32_t pointCount = 0;     // ring points (loft vertices) of the section
  int32_t triangleCount = 0;  // loft triangles between this section and the next
  int32_t firstVertex = 0;    // the first ring point in the loft vertex array
  int32_t firstTriangle = 0;  // the first loft triangle of the band above
  // First the y of the section on the design, later its height above the
  // bottom of the profile (the z of its ring).
  float height = 0.0f;
  float distanceOnSideA = 0.0f;  // along profile side A from the bottom crossing
  float distanceOnSideB = 0.0f;  // along side B; the order of the list
  float edgeX = 0.0f;            // x of side B at the section's height
  // The section's horizontal line ends on the profile; also set on a
  // default section made where the design gives none.
  uint8_t endMatch = 0;
  float unwrapHeight = 0.0f;   // height along the surface (full-wrap labels)
  float circumference = 0.0f;  // length of the ring
  int32_t seamPoint = 0;       // ring index of the front seam point
  float centreX = 0.0f;        // x of the section's centre on the design
  // The closed outline; after lofting the ring's points are the start points
  // of its items. Owned.
  engine::Item* outline = nullptr;
  engine::Item* markerLines = nullptr;      // owned: marker lines given to the section
  engine::ItemTreeNode* faceTree = nullptr;  // owned: the face's item tree until tessellated
  SolidSection* next = nullptr;             // in increasing distanceOnSideB; the free-list link
};

// Where a label sits on the solid.
inline constexpr int32_t kLabelTop = 1;
inline constexpr int32_t kLabelBottom = 2;
inline constexpr int32_t kLabelFront = 3;
inline constexpr int32_t kLabelBack = 4;
inline constexpr int32_t kLabelWrapAround = 5;
inline constexpr int32_t kLabelFullWrap = 6;  // a shrink sleeve

struct SolidLabel {
  SolidLabel() = default;
  SolidLabel(const SolidLabel&) = delete;
  SolidLabel& operator=(const SolidLabel&) = delete;

  int32_t placement = 0;  // kLabelTop .. kLabelFullWrap
  int32_t ordinal = 0;    // 1, 2, ... in sorted order: its "G%d" group number
  // First the artwork section of the design, later the group section of the
  // scene workspace. Not owned.
  engine::ItemTreeNode* section = nullptr;
  engine::ItemTreeNode* clipOutline = nullptr;  // not owned: the "CLIP" outline tree
  engine::ImageItem* image = nullptr;           // not owned: the texture image
  float height = 0.0f;                          // of the label's vertical centre on the solid
  float kept[4] = {};                           // kept with the label in workspace files
  SolidLabel* next = nullptr;                   // the free-list link too
};

// One triangle of the loft. The corners' 2D coordinates are left 0 by the
// loft; the vertices are the one on the upper ring, the one on the lower
// ring and the third.
struct LoftTriangle {
  float corners[3][2] = {};
  int32_t vertices[3] = {};
  int16_t value = 0;
  uint8_t advancedUpper = 0;  // the triangle advanced along the upper ring
};

// A zeroed section / label from its free list.
SolidSection* newSolidSection();
SolidLabel* newSolidLabel();
// Frees each section's outline, marker lines and face tree and pushes the
// sections onto their list; the slot is cleared.
void freeSolidSections(SolidSection** slot);
// Pushes one label onto its list and clears the slot.
void freeSolidLabel(SolidLabel** slot);
// freeSolidLabel along next; the slot is cleared.
void freeSolidLabels(SolidLabel** slot);

const FreeList<SolidSection, &SolidSection::next>& solidSectionFreeList();
const FreeList<SolidLabel, &SolidLabel::next>& solidLabelFreeList();

}  // namespace fold
