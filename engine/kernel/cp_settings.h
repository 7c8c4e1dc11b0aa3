#pragma once
// The counter-plate (CP) mode of region offsetting: its block of settings
// and the records its steps share. In CP mode the region offsetter
// (offsetByRegions, region_offsets.h) lays milling tool paths inside the
// design's loops instead of offsetting them: periphery paths (line type 103)
// that keep clear of the outlines built round the design's crease channels,
// and crease-end paths (line type 102) at the channels' ends.
//
// The engine clears the block when it starts and no command of this edition
// writes its values, so every setting is 0 whenever CP mode runs (the tests
// fill them to reach the steps). The lists of the block belong to the CP
// steps that fill them; one CP run uses the block at a time, under the
// engine lock.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct ItemTreeNode;
struct Loop;

// Line types and pens of the CP tool paths.
inline constexpr int16_t kPeripheryToolType = 103;  // "Periphery tool": the tool runs free
inline constexpr int16_t kCreaseEndToolType = 102;  // "Crease end tool": held back by a channel
inline constexpr int16_t kProbeLineType = 13;       // "Generic special rule": a probe
inline constexpr int16_t kSetAsideLineType = 82;    // a stretch of a region that is not cut
inline constexpr int16_t kInsertLoopLineType = 7;
inline constexpr int16_t kHalfCreaseLineType = 16;
inline constexpr int16_t kTakenOutLineType = 99;
inline constexpr int16_t kFreePen = 4;
inline constexpr int16_t kHeldPen = 2;
inline constexpr int16_t kHeldAtMinimumPen = 3;

// One channel item with its two outlines: the rounded one (half the tool
// radius wide round the item, half circles at the ends) and the pointed one
// (the channel's width round it, pointed ends), each with an item tree.
struct ChannelRecord {
  ChannelRecord() = default;
  ChannelRecord(const ChannelRecord&) = delete;
  ChannelRecord& operator=(const ChannelRecord&) = delete;
  Item* item = nullptr;
  Item* rounded = nullptr;
  ItemTreeNode* roundedTree = nullptr;
  Item* pointed = nullptr;
  ItemTreeNode* pointedTree = nullptr;
  ChannelRecord* next = nullptr;
};

// Where the tool runs beside one point of a source item.
struct CpToolPoint {
  Point2D point;             // on the source item
  float along = 0.0f;        // distance of the point along the item
  uint8_t found = 0;         // a channel or circle held the tool back
  float channelDistance = 0.0f;
  float offsetUsed = 0.0f;
  Point2D toolPoint;
  const Item* loopFirst = nullptr;
  const Item* source = nullptr;
  int32_t kind = 0;          // 0 free, 1 held at the minimum offset, 2 held back by a channel
  CpToolPoint* next = nullptr;
};

struct CpSettings {
  float offset = 0.0f;        // the CP distance; the inward offset of a tool point
  float channelWidth = 0.0f;  // upper limit of a channel's half width
  float bulgeLimit = 0.0f;
  float endSpacing = 0.0f;
  float clearance = 0.0f;
  float toolRadius = 0.0f;    // half width of a channel's rounded outline
  float scaleA = 0.0f;
  float scaleB = 0.0f;
  float creaseEndDistance = 0.0f;
  float spliceDistance = 0.0f;  // also the pull-in of a slot shape's ends
  float endPathOffset = 0.0f;   // also the limit of the pull-in of slot items
  float endShift = 0.0f;
  float endWidth = 0.0f;
  float endLength = 0.0f;
  uint8_t markPathEnds = 0;
  int16_t insertExtensionMode = 0;
  float insertExtensionLimit = 0.0f;
  uint8_t skipChannelOutlines = 0;
  float slotAngle = 0.0f;
  float slotDepthScale = 0.0f;
  float slotLimit = 0.0f;
  // Long slot lines; each one's marker byte is its depth share 0..255 of the
  // slot depth scale.
  Item* slotItems = nullptr;
  uint8_t slotGaps = 0;
  float slotGap = 0.0f;
  float grainDirection = 0.0f;  // radians
  float grainTolerance = 0.0f;
  float slotLengthLimit = 0.0f;
  float sampleStep = 0.0f;  // the largest spacing of tool points away from channels
  float channelEndFactor = 0.0f;
  float channelLengthFactor = 0.0f;
  float scaleC = 0.0f;
  float minimumOffset = 0.0f;
  int16_t connectorLineType = 0;
  ChannelRecord* channels = nullptr;
  Item* scratch = nullptr;    // channel items given beforehand
  Item* circles = nullptr;    // full arcs tool points and regions keep clear of
  ItemTreeNode* designTree = nullptr;  // a further tree the smoothing keeps clear of
  float circleMargin = 0.0f;
  Item* extraItems = nullptr;  // added to the design copy
  // Insert loops round the extra items of periphery stretches: Loop
  // records whose mark is the extension flag and whose order the done flag
  // (cp_insert_loops.h).
  Loop* insertLoops = nullptr;
  Item* withGrainSlots = nullptr;
  Item* crossGrainSlots = nullptr;
};

// The engine's one block.
CpSettings& cpSettings();
// Frees what the block's lists hold and clears every setting (engine start).
void resetCpSettings();

// Records from their free lists (allocated when empty), with every field
// cleared; and back.
ChannelRecord* newChannelRecord();
// Frees the record's item, outlines and trees and returns it to its list.
void freeChannelRecord(ChannelRecord** record);
void freeChannelRecords(ChannelRecord** first);
CpToolPoint* newCpToolPoint();
void freeCpToolPoints(CpToolPoint** first);

}  // namespace engine
