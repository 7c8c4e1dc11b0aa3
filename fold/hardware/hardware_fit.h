#pragma once
// What a hardware design says about itself, read into a HardwareFit.
//
// A piece of hardware (hook, clip, shelf support, rail, hand hold, bend
// handle, box clip) is a small design whose section "HARDWARE" holds named
// sub-sections: "ALIGN" (two lines: the alignment x positions; without it
// the design is no hardware design), "RAIL" / "PEGRAIL" (rail lines and the
// rail gap), "XSEC" (the cross-section), "SBEND" (the bent outline),
// "GRIPSIZE" and "SIZE2" (boxes), a kind section ("SHELF", "SHELFT",
// "SHELFS", "CTREE", "HCLIP", "HANDHOLD", "BENDHANDLE", "SBENDHANDL",
// "BOXCLIP", searched in that order, the first found deciding), the bend
// handle's "BACK", "LEFTHOLE", "RIGHTHOLE", "INTPT", "THICK", "FITRAD", the
// box clip's "TOP", "BOTTOM", "DOOR", "DTOP", "TOPBND", "BTMBND", "MINEDG",
// and the label sections "HWFNAME", "HWPROXY", "HWPROXY2", "HWSKUNUM1",
// "HWSKUNUM2", "SKUNUM1", "SKUNUM2". Items of a sub-section count in item
// number order; a line's start and end are those of its geometry.
//
// A HardwareFit lives for one analysis (initHardwareFit, the readers, then
// releaseHardwareFit) and owns its item lists and texts. Besides the readers
// this file holds the look-ups that match hardware designs and models of
// the scene by their hardware file name, and the small text services of
// hardware notes and mate position texts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Mesh;
struct SceneDesign;
struct SolidModel;

// Hardware kinds (the model kind of a hardware solid model and the index of
// the kind names of "FOLD.HWTYP$"); the analysis produces those named here.
inline constexpr int32_t kNoHardwareKind = 0;
inline constexpr int32_t kHPanelFormerKind = 3;
inline constexpr int32_t kShelfSupportKind = 4;
inline constexpr int32_t kCTreeClipKind = 9;
inline constexpr int32_t kPowerWingClipKind = 11;
inline constexpr int32_t kDisplayHookKind = 14;
inline constexpr int32_t kPegBoardHookKind = 15;
inline constexpr int32_t kPowerWingHookKind = 16;
inline constexpr int32_t kShelfSupportSlotKind = 17;
inline constexpr int32_t kShelfSupportTabKind = 18;
inline constexpr int32_t kHandHoldHardwareKind = 22;
inline constexpr int32_t kBendHandleHardwareKind = 23;
inline constexpr int32_t kSingleBendHandleHardwareKind = 24;
inline constexpr int32_t kBoxClipHardwareKind = 25;
inline constexpr int32_t kHardwareKindCount = 26;

// The kind's name ("None" .. "BoxClip"); "" outside 0..25.
const char* hardwareKindName(int32_t kind);

// The item lists of a bend handle: the back plate, the handle's centre lines
// and the two holes (each owned, null when the design has none).
struct HandleLines {
  engine::Item* back = nullptr;
  engine::Item* handle = nullptr;
  engine::Item* reserved = nullptr;
  engine::Item* leftHole = nullptr;
  engine::Item* rightHole = nullptr;
};
// Frees the five lists and nulls them.
void freeHandleLines(HandleLines* lines);

// The flaps and door of a box clip.
struct BoxClipLines {
  uint8_t singleFlap = 0;  // not both "TOP" and "BOTTOM"
  uint8_t flapIsTop = 0;   // "BOTTOM" missing
  uint8_t hasDoor = 0;     // both "DOOR" lines present
  int32_t bendCount = 0;   // 1, plus 1 with both flaps, plus 1 with a door
  engine::SegmentGeom top;
  engine::SegmentGeom bottom;
  engine::SegmentGeom door1;
  engine::SegmentGeom door2;
  engine::SegmentGeom doorTop;
  engine::SegmentGeom topBend;
  engine::SegmentGeom bottomBend;
};

struct HardwareFit {
  HardwareFit() = default;
  HardwareFit(const HardwareFit&) = delete;
  HardwareFit& operator=(const HardwareFit&) = delete;
  ~HardwareFit();

  SolidModel* model = nullptr;  // ref
  engine::SegmentGeom railLine1;
  engine::SegmentGeom railLine2;
  float alignX1 = 0.0f;
  float alignX2 = 0.0f;
  float alignMid = 0.0f;
  float gripSpan = 0.0f;
  float shelfX1 = 0.0f;
  float shelfX2 = 0.0f;
  float depth = 0.0f;
  float shelfLength = 0.0f;
  float shelfOffset = 0.0f;
  float clipY1 = 0.0f;
  float clipY2 = 0.0f;
  float clipLength1 = 0.0f;
  float clipLength2 = 0.0f;
  float treeX = 0.0f;
  float treeSpan = 0.0f;
  float treeY1 = 0.0f;
  float treeY2 = 0.0f;
  float treeY3 = 0.0f;
  engine::Item* crossSection = nullptr;  // owned: "XSEC"
  engine::Item* gripOutline = nullptr;   // owned: what the fit uses of the cross-section
  engine::Item* bendOutline = nullptr;   // owned: "SBEND"
  engine::BoundingBox outlineBox;
  engine::Box3D extents;
  engine::BoundingBox gripBox;  // "GRIPSIZE"
  engine::BoundingBox sizeBox;  // "SIZE2"
  float height = 0.0f;
  float minEdge = 0.0f;
  float railGap = 0.0f;
  engine::Frame3D axisFrame;
  uint8_t flipped = 0;
  int32_t kind = kNoHardwareKind;
  float gripGap = 0.0f;
  HandleLines handle;
  engine::Point2D intPoint1;
  engine::Point2D intPoint2;
  engine::Point2D intPoint3;
  float intPoint3Along = 0.0f;
  float handleWidth = 0.0f;
  float backThickness = 0.0f;
  float twistProjLength = 0.0f;
  float outFitAngle = 0.0f;  // radians
  float outFitRadius = 0.0f;
  float inFitAngle = 0.0f;
  float inFitRadius = 0.0f;
  BoxClipLines clip;
  std::string stockNumber1;
  std::string stockNumber2;
};

// Clears the handle lists, the fit angles and radii and the box-clip block,
// then resetHardwareFit.
HardwareFit* initHardwareFit(HardwareFit* fit);
// Every field cleared: lists freed and null, boxes empty, frames identity,
// numbers zero, texts emptied.
void resetHardwareFit(HardwareFit* fit);
// Frees the three outlines, the handle lists and empties the texts.
void releaseHardwareFit(HardwareFit* fit);
// Field by field, the item lists deep-copied; nothing when dest is src.
void copyHardwareFit(HardwareFit* dest, const HardwareFit& src);

// The design that carries the hardware data of a model: in a scene that is
// itself a hardware design its first design (its second with `second`, when
// there is one) showing a model; otherwise, of the designs showing a model
// of the same kind (for kinds 22 and 23 also with the model flag equal to
// `second`) and the same file name as the model's hardware file name, the
// last that is taken with `second`, or for other kinds, or whose "HARDWARE"
// section has "ALIGN". Null when none.
SceneDesign* findHardwareDesignFor(engine::EngineContext* workspace, const SolidModel* model, bool second);

// Reads the kind and measures of a hardware design into the fit: 1 when it
// is one, 0 when it is not (no "HARDWARE", no "ALIGN", a rail section of
// fewer than two items, a kind section without items), the fit then holding
// what was read before. A design placed in the scene is read through the
// design that carries its model's hardware data (itself when no design is
// matched to its model).
int readHardwareKind(engine::EngineContext* workspace, SceneDesign* design, HardwareFit* fit);
// The bend handle's lists and measures (kinds 23 and 24 only): 1 on
// success, 0 when the kind is another or the handle section is missing.
int readBendHandleData(engine::EngineContext* workspace, SceneDesign* design, HardwareFit* fit);
// The box clip's flaps, door and minimum edge from the hardware section.
void readBoxClipData(engine::EngineContext* workspace, engine::ItemTreeNode* hardwareSection,
                     HardwareFit* fit);

// The texts and boxes of the "HARDWARE" section of the first design showing
// the model; null (the seven texts cleared) when no design shows it.
struct HardwareNames {
  std::string label1;
  std::string fileName;
  std::string label2;
  std::string proxy1;
  std::string proxy2;
  std::string stock1;
  std::string stock2;
  engine::BoundingBox gripBox;
  engine::Point2D gripOffset;
};
SceneDesign* readHardwareNames(engine::EngineContext* workspace, const SolidModel* model,
                               HardwareNames* names);
// The first "HWFNAME" text of the first design showing the model, "" when
// that item is no text or there is none.
std::string getHardwareFileName(engine::EngineContext* workspace, const SolidModel* model);

// Of the scene's models visited in order up to the first whose file name
// equals the file name without its directory (case-insensitive), the last
// whose second name equals `name`; else that file-name match; else null.
SolidModel* findHardwareModel(engine::EngineContext* workspace, const std::string& fileName,
                              const std::string& name);
// The other half of a two-piece hand hold or bend handle (kinds 22 and 23):
// of the designs of another model of the same kind, the one nearest (their
// models' centres in the scene; 0 apart when both carry the same mate text
// on the same host) within this model's reach (its radius), else the first
// of the same hardware file name; null for other kinds or without one.
SceneDesign* findTwinHardwareDesign(engine::EngineContext* workspace, SceneDesign* design);
// The first other model of the scene of the same kind (22 or 23) and
// hardware file name.
SolidModel* findTwinHardwareModel(engine::EngineContext* workspace, SceneDesign* design);
// The source design's "HARDWARE" section copied as it is into the
// destination design's section as "HARDWARE" (number 6), unless the
// destination has one; a destination without a section gets "D<position>"
// (numbered ten times the position) in its scene's section first.
void copyHardwareSection(engine::EngineContext* sourceWorkspace, SceneDesign* sourceDesign,
                         engine::EngineContext* destWorkspace, SceneDesign* destDesign);

// The bend slots of a bendable hardware model: 3 and (1, 2, 3) for kind 23,
// (2, 3, 4) for kind 24, the slots of the box clip's flaps and door for
// kind 25; 0 for other kinds or a model without meshes.
int getHardwareBendSlots(engine::EngineContext* workspace, SceneDesign* design, std::array<int, 3>* slots);
// Removes from the scene's bent models every one that no design shows, and
// frees it.
void purgeUnusedSavedModels(engine::EngineContext* workspace);
// The n-th mesh (1-based); null when the model has fewer.
Mesh* modelMeshAt(const SolidModel* model, int n);

// A note about a hardware fit that could not be made: its kind (0 the file
// was not loaded, 2 no hole under the mate), a canvas part number and a
// text.
struct HardwareNote {
  int32_t kind = 0;
  int32_t partNumber = 0;
  std::string text;
};
// Appends the note unless an equal one is there; whether it was appended.
bool addUniqueHardwareNote(const HardwareNote* note, std::vector<HardwareNote>* notes);
// A mate position text made short: "(A,1.500)" becomes "(:A,1.5)", and a
// text whose second character is not ':' gets "(:" in front of the text
// from its second character; texts shorter than two characters or without a
// ',' after their first character are left as they are.
void tidyCoordinateText(std::string* text);

}  // namespace fold
