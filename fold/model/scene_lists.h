#pragma once
// The smaller records the 3D scene keeps in lists of its own: links between
// two of its designs, items anchored on a face of a design, 3D dimensions,
// and design groups (a run of design numbers shown as one group, with the
// group's mark).
//
// A DesignLink names two designs of the scene by their numbers (from 1); the
// scene keeps its links in one list. A FaceAnchor ties an item of the scene
// (a label, a dimension end) to a face of a design: the scene keeps two lists
// of them (faceAnchors[0] and [1]). A Dimension3D measures between points on
// faces of up to five anchors; its number is unique over the scene's list
// and the copies kept in undo steps.
//
// All three come zeroed from their free lists (record_lists.h) and refer to
// designs and faces they do not own.
#include <array>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "fold/model/record_lists.h"

namespace engine {
struct Item;
}  // namespace engine

namespace render {
struct DimensionBuffers;
}  // namespace render

namespace fold {

struct DisplayReleaseServices;

struct Face;
struct SceneDesign;

struct DesignLink {
  DesignLink() = default;
  DesignLink(const DesignLink&) = delete;
  DesignLink& operator=(const DesignLink&) = delete;

  int16_t firstDesign = 0;  // from 1
  int16_t secondDesign = 0;
  uint8_t value = 0;
  DesignLink* next = nullptr;  // the free-list link
};

struct FaceAnchor {
  FaceAnchor() = default;
  FaceAnchor(const FaceAnchor&) = delete;
  FaceAnchor& operator=(const FaceAnchor&) = delete;

  engine::Item* item = nullptr;  // ref: the anchored item
  SceneDesign* design = nullptr;
  Face* face = nullptr;
  int16_t faceNumber = 0;
  // The item's anchor box and point in the flat design.
  engine::BoundingBox anchorBox{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Point2D point;
  FaceAnchor* next = nullptr;  // the free-list link
};

inline constexpr int kDimensionAnchors = 5;
inline constexpr int kDimensionTextLength = 255;

struct DimensionAnchor {
  SceneDesign* design = nullptr;
  Face* face = nullptr;
  engine::Point2D point;            // on the face, in the flat design
  engine::Point3D storedDirection;  // used when useStoredDirection is set
};

// How a dimension's text is laid out: its place along the line from the
// line's first end (0..1), its font, whether it is centred on the line,
// and the switch choosing the plane it lies in. The arrow length, arrow
// width and line weight styles (1-5) are the dimension's style words.
struct DimensionTextStyle {
  float textFraction = 0.5f;
  int16_t fontNumber = 0;
  int16_t centred = 0;
  int16_t orientationSwitch = 0;
};

struct Dimension3D {
  Dimension3D() = default;
  Dimension3D(const Dimension3D&) = delete;
  Dimension3D& operator=(const Dimension3D&) = delete;

  int16_t number = 0;  // unique over the scene's dimensions and the undo steps' copies
  std::array<DimensionAnchor, kDimensionAnchors> anchors{};
  std::array<engine::Point3D, 2> referencePoints{};
  engine::Point3D secondDirection;
  int16_t useStoredDirection = 0;
  float offset = 0.0f;
  int16_t side = 0;
  int16_t cachedState = 0;  // cleared when the dimension's contents change
  // The dimension as a workspace stores it: the two ends of its extension
  // line and its two measured points (scene coordinates), its division
  // factor and text size, the two-line flag, its type and decimals, the
  // style and shown words, its format letter, its text, its measured length
  // (in the workspace's units), the stored style bytes and the text anchor.
  std::array<engine::Point3D, 2> extensionEnds{};
  std::array<engine::Point3D, 2> measuredPoints{};
  float divisionFactor = 0.0f;
  float textSize = 0.0f;
  int16_t twoLine = 0;
  int16_t dimensionType = 0;
  int16_t decimals = 0;
  std::array<int16_t, 3> styleWords{};
  int16_t shown = 0;
  char formatLetter = 0;
  std::array<char, kDimensionTextLength + 1> text{};
  float length = 0.0f;
  std::array<uint8_t, 6> storedBytes{};
  int16_t hasTextAnchor = 0;
  engine::Point3D textAnchor;
  DimensionTextStyle textStyle;
  // What the drawing laid out: the text's width (0 until then) and the two
  // arrow gaps, from each end of the line to the text (negative: the arrows
  // lie outside the line, by that much). The text anchor goes to textAnchor.
  float textWidth = 0.0f;
  std::array<float, 2> arrowGaps{};
  // The renderer's vertex and index buffers of the dimension's triangles
  // (owned; null none). A copy never takes them: they are released once,
  // when the dimension that made them goes (freeDimensionList).
  render::DimensionBuffers* buffers = nullptr;
  Dimension3D* next = nullptr;  // the free-list link
};
// Stores the text, cut to at most kDimensionTextLength bytes of whole UTF-8
// characters.
void setDimensionText(Dimension3D* dimension, const char* text);

struct DesignGroup {
  int16_t firstDesign = 0;  // design numbers, from 1
  int16_t lastDesign = 0;
  uint8_t mark = 0;
  DesignGroup* next = nullptr;
};
// A zeroed group from the general allocator.
DesignGroup* newDesignGroup();
// Frees every group of the list; the slot is cleared.
void freeDesignGroupList(DesignGroup** slot);

// Zeroed records from their lists.
DesignLink* newDesignLink();
FaceAnchor* newFaceAnchor();
Dimension3D* newDimension3D();
// Push one record onto its list and clear the slot.
void freeDesignLink(DesignLink** slot);
void freeFaceAnchor(FaceAnchor** slot);
// Push every record of a list (along next) and clear the slot; a
// dimension's renderer buffers are released first (through the scene's
// display services given, display_services.h).
void freeDesignLinkList(DesignLink** slot);
void freeFaceAnchorList(FaceAnchor** slot);
void freeDimensionList(const DisplayReleaseServices& display, Dimension3D** slot);
// A new dimension with the contents of the given one (its link null).
Dimension3D* copyDimension3D(const Dimension3D& source);

// The lists, for checks.
const FreeList<DesignLink, &DesignLink::next>& designLinkFreeList();
const FreeList<FaceAnchor, &FaceAnchor::next>& faceAnchorFreeList();
const FreeList<Dimension3D, &Dimension3D::next>& dimensionFreeList();

}  // namespace fold
