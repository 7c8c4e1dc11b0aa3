#pragma once
// Processing stages of an item scan that turn a design into the tool paths
// of a cutting table milling the counter plate of a cutting die.
//
// A tool path is a LINE item (straight or arc) of line type 40 whose
// pointage is the number of the tool that runs it, 1 to 7; the width of
// tool n is the workspace variable "TWn". Each stage reads its parameters
// from workspace variables when the scan starts (a missing required one
// leaves the status "PV" + the first four characters of its name and the
// start fails) and keeps its working state in the node's scan link:
//
//   "FILl" (kind 1)  pocket fill: knife passes along the outermost section's
//                    boundary, each further in, then parallel hatch lines
//                    over what is left, one "FILL<n>" section per pass,
//                    given out one pass per pull;
//   "CC1"  (kind 2)  crease channels: each crease goes to tool 1 (with the
//                    grain) or tool 2 (across), interrupted creases are
//                    joined, each tool's creases put into rows or columns
//                    and, where the tool is narrower than the channel,
//                    replaced by side-by-side passes;
//   "TOOl" (kind 5)  tool footprints: each chain of one tool's paths becomes
//                    the closed outline of what the tool sweeps; every other
//                    item passes on unchanged.
//
//   "CC5"  (kind 4)  tool-5 clearance paths: the tool-3 and tool-4 paths
//                    outside the clearance zones around the crease channels
//                    and one closed path traced around them.
//
//   "CC4"  (kind 3)  crease-end paths: tool 3 along the cut lines beside the
//                    ends of creases, tool 4 bridging between neighbouring
//                    and facing crease ends.
//
// Engine thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/scan/scan_filter_nodes.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

inline constexpr int16_t kStageFill = 1;
inline constexpr int16_t kStageChannels = 2;
inline constexpr int16_t kStageScoreEnds = 3;
inline constexpr int16_t kStageClearance = 4;
inline constexpr int16_t kStageToolOutline = 5;

inline constexpr int16_t kToolPathLineType = 40;

struct ChannelState {
  float grainAngle = 0.0f;  // radians
  float withGrainLimit = 0.0f;
  float tw1 = 0.0f;
  float tw2 = 0.0f;
  Item* class1 = nullptr;
  Item* class2 = nullptr;
  int16_t depth = 0;
  uint8_t profile = 0;  // the channel profile (BAS/TAP/DEP) was given
  float w1 = 0.0f;
  float w2 = 0.0f;
  float c1 = 0.0f;
  float c2 = 0.0f;
  int16_t joinMode = 2;  // 1 passes of a crease joined into one path
  int16_t tableMode = 2;
  uint8_t type4NoCut = 0;
  Item* cuts = nullptr;
};

struct FillState {
  int16_t depth = 0;
  std::array<float, 9> knifeWidths{};
  float knifeOverlap = 0.0f;
  float hatchOverlap = 0.0f;
  float hatchWidth = 0.0f;
  std::array<int16_t, 9> knifeLayers{};
  int16_t hatchLayer = 0;
  float hatchAngle = 0.0f;
  float secondHatchAngle = 0.0f;
  int16_t knifeCount = 0;
  int16_t pass = 0;
  int16_t contourPasses = 0;  // m
  int16_t hatchPass = 0;      // k
  Item* input = nullptr;
  Item* secondHatch = nullptr;
  Item* contour = nullptr;
  int16_t lineType = 0;
  uint8_t offsetSide = 0;
  int16_t fillCounter = 0;
  uint8_t finished = 0;
};

struct ScoreEndState {
  float gap = 0.0f;  // CGAP
  float tw4 = 0.0f;
  float channelWidth = 0.0f;
  float reliefHalfWidth = 0.0f;  // TW4
  int16_t type3As = 2;
  int16_t type4As = 1;
  int16_t depth = 0;
  Item* tool4 = nullptr;
  ItemTreeNode* creaseTree = nullptr;
  ItemTreeNode* cutTree = nullptr;
  Item* perimeter = nullptr;
  Item* cuts = nullptr;
  SegmentGeom referenceCut;
  float largestCutX = -1e11f;
  float smallestCreaseX = 1e11f;
  int16_t counter = 0;
};

struct ClearanceState {
  float offset = 0.0f;  // D
  Item* frames = nullptr;
  Item* paths = nullptr;
  uint8_t keepMode = 0;
  int16_t layer = 5;
  int16_t depth = 0;
  int16_t counter = 0;
};

struct ToolOutlineState {
  Point2D lastEnd{1e11f, 1e11f};
  int16_t lastTool = 0;
  Item* left = nullptr;
  Item* right = nullptr;
  int16_t depth = 0;
  Point2D lastStart{};
  float lastLength = 0.0f;
  Point2D firstStart{};
  Point2D startDirection{1e11f, 0.0f};  // x of 1e11: none
  Point2D endNormal{};
  std::array<float, 7> halfWidths{};  // tools 1..7
};

// The clearance zone around a channel path from S to E: a stadium of half
// width D around the centre line, in the local frame where across (positive
// to the right of S->E) and along are measured from S.
struct ChannelFrame {
  ChannelFrame(const SegmentGeom& path, float d);
  Point2D start;
  Point2D unit;  // from S towards E
  float length = 0.0f;
  float offset = 0.0f;  // D
  BoundingBox box;      // the path's box widened by D
  // (across, along) of a world point.
  Point2D toLocal(Point2D p) const;
  // In local coordinates: the right side, the far half circle, the left
  // side and the near half circle.
  std::array<SegmentGeom, 4> stadium() const;
  // Strictly inside the box and within the stadium.
  bool contains(Point2D p) const;
};
std::vector<ChannelFrame> channelFramesOf(const Item* channels, float d);
// Every path of the list replaced by its pieces outside (inside with
// keepInside) the zones, each at least 0.0127 long, in order along it.
void cutPathsAtChannels(const std::vector<ChannelFrame>& frames, bool keepInside, Item** paths);
// The state's paths (taken from it) and the zone boundaries numbered into
// the tree, each path's number written into its line-type field (0 for the
// boundaries); returns the point from which the outer path is traced.
Point2D buildClearanceTree(ClearanceState& s, const std::vector<ChannelFrame>& frames, ItemTreeNode** tree);
// The closed outer path traced from the point (null when none, when it
// doubles back or when its signed area is below 650); its pieces leave the
// tree.
Item* followClearanceLoop(ItemTreeNode** tree, Point2D startPoint);

// Whether the stages of the kind run here (FILl, CC1, CC5, TOOl).
bool isToolPathStage(int16_t kind);

// Stage starts: the parameters read into a new state kept in the node's scan
// link (selector 2), or the status set and nothing kept.
void startFillStage(EngineContext* workspace, ScanFilterNode* stage, int16_t lineType, int16_t layer);
void startChannelStage(EngineContext* workspace, ScanFilterNode* stage);
void startScoreEndStage(EngineContext* workspace, ScanFilterNode* stage);
void startClearanceStage(EngineContext* workspace, ScanFilterNode* stage);
void startToolOutlineStage(EngineContext* workspace, ScanFilterNode* stage);
// The start of any of the kinds above.
void startToolPathStage(EngineContext* workspace, ScanFilterNode* stage);

// One item from the stage behind (borrowed); null for another step of a stage
// that gives its output out in steps (its pull flag is clear).
void toolPathStageItem(ScanFilterNode* stage, const Item* item);
// Releases the state and what it holds; the node keeps no state.
void endToolPathStage(ScanFilterNode* stage);
void freeFillStage(ScanFilterNode* stage);
void freeChannelStage(ScanFilterNode* stage);
void freeClearanceStage(ScanFilterNode* stage);
void freeScoreEndStage(ScanFilterNode* stage);
void freeToolOutlineStage(ScanFilterNode* stage);

// The item handlers of the stages that run.
void channelStageItem(ScanFilterNode* stage, const Item* item);
void fillStageItem(ScanFilterNode* stage, const Item* item);  // null: the next step
void toolOutlineStageItem(ScanFilterNode* stage, const Item* item);
void clearanceStageItem(ScanFilterNode* stage, const Item* item);
void scoreEndStageItem(ScanFilterNode* stage, const Item* item);

// The end angle of a tool-4 bridge at a crease end (Q the run's end point,
// gamma the crease's direction from its touch point, phi the direction
// towards the other run, side 0 at a run's last point and 1 at its first)
// when the nearest cut around Q lies at the angle w from the crease
// (measured as the side gives); smallest receives the smallest angle.
float creaseEndAngleFrom(float gamma, float phi, float wmin, int side, float& smallest);
// The two end angles and the width of a bridge across the distance D when
// the smallest angles are m1 and m2 (a = CGAP - TW4 on entry).
void limitBridgeAngles(float D, float m1, float m2, float& c, float& d, float& a);

// The states, for tests (null when the stage is not of that kind or holds none).
const ChannelState* channelStateOf(const ScanFilterNode* stage);
const FillState* fillStateOf(const ScanFilterNode* stage);
const ToolOutlineState* toolOutlineStateOf(const ScanFilterNode* stage);
const ScoreEndState* scoreEndStateOf(const ScanFilterNode* stage);
const ClearanceState* clearanceStateOf(const ScanFilterNode* stage);

// Crease passes: each crease of the list (wanted width tw) is replaced by the
// passes of a tool of effective width w overlapping by c.
// Joins interrupted creases of one class list, sorts it into rows (columns
// when grainIsVertical gives the other orientation) and orients it.
void orderChannelCreases(const ChannelState& s, bool grainIsVertical, int16_t joinMode, Item** list);
// The hatch of the state's input list at its hatch angle, given out in a
// "FILL<n>" section (nothing when no piece is left).
void hatchFillRegion(ScanFilterNode* stage, FillState& s);

void addChannelPasses(Item** list, float tw, float w, float c, int16_t joinMode);
// The chain of n passes of one crease, step apart (the crease becomes the
// first pass; the chain is P2..Pn, P1, joined in join mode 1).
Item* makeCreasePasses(LineItem* crease, int n, float step, int16_t joinMode);

}  // namespace engine
