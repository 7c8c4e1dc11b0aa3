#pragma once
// The face record of the folded model and the curve record of a curved face.
//
// A Face is one flat panel of a folded design: the region of the flat design
// bounded by outline items and fold lines. Faces live in the face list of
// their SceneDesign (linked through `nextFace`, in the order they were made);
// a face's number is its 1-based position there. The faces of a copy of a
// design are records of their own that share the master's outline, outline
// section, face section, print section and hole loops; each has its own
// frame, display data and mate list.
//
// Ownership: a face owns its curve record, curve parameters, print images
// and inner item list. The sections it names belong to the workspace's
// section tree (freed with the design, in mode 2: scene_design.h); its mates
// belong to its design's mate list; display nodes and tessellation belong to
// the renderer's records.
//
// Faces and curve records come zeroed from their free lists (record_lists.h):
// a face's maker gives it its identity frame.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"
#include "fold/model/record_lists.h"

namespace engine {
struct ImageItem;
struct Item;
struct ItemTreeNode;
struct Loop;
}  // namespace engine

namespace fold {

struct Fold;
struct FoldGroup;
struct Mate;
// The bend end of a bending fold and the ribs across a curve entry, kept by
// the bend geometry of the fold solvers.
struct BendEnd;
struct Rib;
// Display records of the renderer.
struct FaceDisplayNode;
struct FaceTessellation;
struct FaceEdgeTable;

// The outline of a curve entry and the section built over it. Until the
// section is built the list is held alone; from then on the section holds the
// list's items and the list is its view of them. Move-only: what it holds is
// freed when it goes, also while a fold fault unwinds.
class CurveOutline {
 public:
  CurveOutline() = default;
  CurveOutline(CurveOutline&& other) noexcept
      : list_(std::exchange(other.list_, nullptr)), tree_(std::exchange(other.tree_, nullptr)) {}
  CurveOutline& operator=(CurveOutline&& other) noexcept {
    if (this != &other) {
      reset();
      list_ = std::exchange(other.list_, nullptr);
      tree_ = std::exchange(other.tree_, nullptr);
    }
    return *this;
  }
  CurveOutline(const CurveOutline&) = delete;
  CurveOutline& operator=(const CurveOutline&) = delete;
  ~CurveOutline() { reset(); }

  engine::Item* list() const { return list_; }
  engine::ItemTreeNode* tree() const { return tree_; }
  explicit operator bool() const { return list_ != nullptr; }
  // Holds the list alone (or nothing) and frees what was held before.
  void reset(engine::ItemListPtr list = nullptr);
  // Builds the section over the list held; nothing without a list or when
  // the section is there already.
  void buildTree();

 private:
  engine::Item* list_ = nullptr;
  engine::ItemTreeNode* tree_ = nullptr;
};

// One area of a curved face bounded by a bend end and, usually, a partner
// bend end.
struct CurveEntry {
  CurveEntry() = default;
  CurveEntry(CurveEntry&&) noexcept = default;
  CurveEntry& operator=(CurveEntry&&) noexcept = default;
  CurveEntry(const CurveEntry&) = delete;
  CurveEntry& operator=(const CurveEntry&) = delete;

  CurveOutline outline;
  engine::BoundingBox box{0.0f, 0.0f, 0.0f, 0.0f};
  BendEnd* endA = nullptr;
  BendEnd* endB = nullptr;
  Fold* foldA = nullptr;
  Fold* foldB = nullptr;
  Fold* foldC = nullptr;
  Fold* foldD = nullptr;
  Fold* hingeFold = nullptr;
  uint8_t reversedA = 0;
  uint8_t reversedB = 0;
  uint8_t closedA = 0;
  uint8_t closedB = 0;
  int32_t ribCount = 0;
  Rib* ribs = nullptr;  // owned general-allocator array
};

// Where two curve entries meet.
struct CurveSeam {
  engine::Point2D start;
  engine::Point2D end;
  int16_t firstEntry = 0;
  int16_t secondEntry = 0;
  int16_t startKind = 0;  // 2: the end lies on an open edge
  int16_t endKind = 0;
};

inline constexpr int kMaxCurveEntries = 6;
inline constexpr int kMaxCurveSeams = 5;

// The axis of the cone or cylinder a curved face is drawn on, worked out
// from its bounding folds whenever its bend changes (fold/faces/
// curved_face_axes.h). Directions are unit vectors; 2D values lie in the
// flat design, 3D values in design coordinates.
struct CurveAxis {
  Fold* firstFold = nullptr;
  Fold* secondFold = nullptr;  // none for a face bent along one fold
  engine::Point3D acrossDirection;
  engine::Point3D bendNormal;
  engine::Point2D apex;  // where the two fold lines meet (cone), else the first fold's start
  engine::Point2D foldDirection2D;
  engine::Point2D foldPerpendicular2D;
  engine::Point3D apex3D;
  engine::Point3D coneAxisDirection;  // cone only
  engine::Point3D axisUnit;           // cone only
  engine::Point3D foldDirection3D;
  float span = 0.0f;
  float openingAngle = 0.0f;  // radians, cone only
  float apexDistance = 0.0f;  // signed, along the first fold from its start (cone only)
  float radius = 0.0f;
  float axisSine = 0.0f;  // cone only
  float axisCosine = 0.0f;
  uint8_t active = 0;  // set by the bend code; the axis is kept up to date only while set
  uint8_t cone = 0;
};

// The curve sections of a face bordered by bending folds. The first 32-bit
// word counts the entries in use; the two trailing arrays (one fold and one
// frame per fold of the face) are present together.
struct FaceCurveData {
  FaceCurveData() = default;
  FaceCurveData(const FaceCurveData&) = delete;
  FaceCurveData& operator=(const FaceCurveData&) = delete;

  int32_t entryCount = 0;
  std::array<CurveEntry, kMaxCurveEntries> entries{};
  int32_t seamCount = 0;
  std::array<CurveSeam, kMaxCurveSeams> seams{};
  int32_t foldCount = 0;
  Fold** folds = nullptr;                 // owned array of foldRoom
  engine::Frame3D* foldFrames = nullptr;  // owned array of foldRoom
  int32_t foldRoom = 0;                   // entries of the two arrays (at least foldCount + 1)
  uint8_t singleEntry = 0;                // the whole face is one entry
  FoldGroup* groupLink = nullptr;         // the three-fold group two of whose folds the face joins
  std::array<uint8_t, 3> mappingFlags{};  // read by the point mapping
  engine::Point3D referenceNormal;
  // The curve's axis in the face plane: a point of it and its direction;
  // the bend zones of the face are measured from it.
  engine::Point2D axisPoint;
  engine::Point2D axisDirection;
  CurveAxis axis;
  // The label point of the face (an interior point of its outline), kept
  // while labelPointValid is set; the normal it was last found back-facing
  // against and the result (faceLabelPoint).
  engine::Point2D labelPoint;
  uint8_t labelPointValid = 0;
  engine::Point3D normal;
  uint8_t backFacing = 0;
  FaceCurveData* next = nullptr;  // the free-list link
};

// The bend parts of a face: where parts 1 and 2 end and the angles of the
// three parts (radians; below 3.1415827 a part is bent).
struct CurveParams {
  float part1End = 0.0f;
  float part2End = 0.0f;
  float part1Angle = 0.0f;
  float part2Angle = 0.0f;
  float part3Angle = 0.0f;
};

struct Face {
  Face() = default;
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  engine::ItemTreeNode* outlineSection = nullptr;    // "OUTSIDE" (100) under the face section; shared
  engine::Item* outline = nullptr;                   // the bounding items; shared by the copies
  engine::ItemTreeNode* printSection = nullptr;      // print side 0, clipped to the face; shared
  engine::ItemTreeNode* backPrintSection = nullptr;  // print side 1
  engine::ItemTreeNode* insideSection = nullptr;     // "INSIDE" (200) when present
  engine::Item* insideItems = nullptr;               // freed with the design
  engine::ItemTreeNode* faceSection = nullptr;       // "FACE%d", 10 x n, under the master's section; shared
  engine::Item* innerItems = nullptr;                // owned
  engine::Loop* holes = nullptr;                     // owned by the master's face; the copies refer to it
  int16_t outlineState = 0;                          // 2 once the outline splitter split it
  int16_t noLoop = 0;  // 1: no loop closed round its point; its outline stands in
  int16_t placed = 0;                                // 1 once placed across its folds
  int16_t madeByFinder = 0;                          // 1 made by the face finder, 0 restored
  int16_t faceMark = 0;                              // 1 interior face, 99 dropped as a duplicate
  int16_t walkMark = 0;                              // non-zero once a fold walk has reached the face
  // owned: the outline as the renderer draws it (a copy of outline); never
  // shared: a copy's faces and undo copies start without and are filled again
  engine::Item* displayOutline = nullptr;
  int16_t splitFlag = 0;
  int16_t kind = 0;        // 0 plain; 1 to 4 set by the curved-face and bend code
                           // (a part record of a load: its saved design number)
  int16_t partIndex = 0;   // a part record of a load: its canvas part, 0 the whole design
  int16_t curveCount = 0;  // 0 flat, 1 or 2 with curve segments
  int16_t bendFlag = 0;
  int16_t curved = 0;
  int16_t recompute = 0;  // 1: the face is placed and drawn again
  int16_t wallNormals = 0;  // 1: its side walls take the face's own normal
  // Set by face finding (1 to 9); the loose-face pruning counts the folds
  // holding the face from 11 up (10 counts as unmarked).
  int16_t pieceKind = 0;
  // The bend-edge values of the face, D, E, A, B, C (lengths in mm, angles
  // in radians), valid while hasBendEdge is set.
  std::array<float, 5> bendEdge{};
  uint8_t hasBendEdge = 0;
  FaceCurveData* curveData = nullptr;  // owned, from its own free list
  Mate* mates = nullptr;               // linked through the mate's nextInFace
  CurveParams* curveParams = nullptr;  // owned
  FaceDisplayNode* displayNode = nullptr;
  FaceDisplayNode* displayNodes = nullptr;  // built for this face, shared by the copies' faces
  FaceTessellation* tessellation = nullptr;
  FaceEdgeTable* edgeTable = nullptr;            // owned: the outline's points and corner entries
  engine::ImageItem* printImage = nullptr;       // owned
  engine::ImageItem* backPrintImage = nullptr;   // owned
  engine::Frame3D frame = engine::kZeroFrame3D;  // placement in design coordinates; the maker sets identity
  Face* nextFace = nullptr;                      // the free-list link
};

// A zeroed face from the face free list; callers set its frame to identity.
Face* newFace();
// Frees the curve record, the curve parameters, the edge table, both print
// images (picture first, then item), the inner items and the display
// outline, pushes the face onto its free list
// and clears the slot. The sections it names are left to their tree.
void freeFace(Face** slot);
// Frees only the curve record (as freeFace does) and clears curveData.
void freeFaceCurve(Face* face);
// freeFace for every face along nextFace; the slot is cleared.
void freeFaceList(Face** slot);

// A zeroed curve record from its own free list.
FaceCurveData* newFaceCurve();
// Gives the face curve parameters when it has none: part ends 0, the three
// part angles pi (flat).
void ensureCurveParams(Face* face);

// The n-th face of a list from 1; null for 0 and past the end, the first
// face for a negative n.
Face* getNthFace(Face* first, int n);

// The lists, for checks.
const FreeList<Face, &Face::nextFace>& faceFreeList();
const FreeList<FaceCurveData, &FaceCurveData::next>& faceCurveFreeList();

// Owning handle of a face list being built (freeFaceList).
struct FaceListDeleter {
  void operator()(Face* first) const { freeFaceList(&first); }
};
using FaceListPtr = std::unique_ptr<Face, FaceListDeleter>;

}  // namespace fold
