#include "engine/scan_stages/filter_stages.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/bridge_set.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/congruent_stage.h"
#include "engine/diemaking/resequence_stage.h"
#include "engine/diemaking/tack_stage.h"
#include "engine/diemaking/tool_path_stages.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/bridge_cuts.h"
#include "engine/geometry/box_clip.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_parts.h"
#include "engine/kernel/region_offsets.h"
#include "engine/kernel/unequal_scale.h"
#include "engine/scan/item_scan.h"
#include "engine/scan_stages/auto_dimensions.h"
#include "engine/scan_stages/loop_select_stage.h"
#include "engine/scan_stages/pattern_stages.h"
#include "engine/walks/window_tests.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Node kinds as the stage-list builder stores them.
constexpr int16_t kTerminal = 0;
constexpr int16_t kBridges = -1;
constexpr int16_t kDimensions = -3;
constexpr int16_t kPatternBridges = -2;
constexpr int16_t kExplode = -7;
constexpr int16_t kOffset = -11;
constexpr int16_t kStretch = -4;
constexpr int16_t kMaskOutlines = -5;
constexpr int16_t kMasks = -6;

// The mask stage's stack of MASK and SECTION copies, most recent last.
struct MaskStack {
  std::vector<Item*> items;
};

MaskStack* maskStack(ScanFilterNode* stage) { return static_cast<MaskStack*>(stage->scanLink); }

void freeMaskStack(ScanFilterNode* stage) {
  MaskStack* stack = maskStack(stage);
  if (!stack) return;
  for (Item*& item : stack->items) freeItem(&item);
  delete stack;
  stage->scanLink = nullptr;
}

void freeGenerated(ScanFilterNode* stage) {
  Item* item = stage->generated;
  while (item) {
    Item* next = item->next;
    item->next = nullptr;
    freeItem(&item);
    item = next;
  }
  stage->generated = nullptr;
  stage->generatedCursor = nullptr;
}

ScanFilterNode* terminalOf(ScanFilterNode* list) {
  while (list && list->next) list = list->next;
  return list;
}

// A copy of the line with other geometry and no bridges.
LineItem* linePiece(const LineItem& line, const SegmentGeom& geometry) {
  auto* piece = static_cast<LineItem*>(copyItem(&line));
  releaseBridgeSet(piece->bridges);
  piece->bridges = nullptr;
  piece->bridgeMode = 0;
  piece->geometry = geometry;
  return piece;
}

// The box of a mask's rectangle: the ends of its axis, grown across.
BoundingBox maskBox(const MaskItem& mask) {
  const float hl = mask.length / 2.0f;
  const float hw = mask.width / 2.0f;
  const Point2D a{mask.position.x - hl * mask.direction.x, mask.position.y - hl * mask.direction.y};
  const Point2D b{mask.position.x + hl * mask.direction.x, mask.position.y + hl * mask.direction.y};
  const float gx = std::fabs(hw * mask.direction.y);
  const float gy = std::fabs(hw * mask.direction.x);
  return BoundingBox{std::min(a.x, b.x) - gx, std::max(a.x, b.x) + gx, std::min(a.y, b.y) - gy,
                     std::max(a.y, b.y) + gy};
}

// The pieces of each piece that one mask leaves.
std::vector<LineItem*> cutByMask(std::vector<LineItem*> pieces, const MaskItem& mask) {
  const BoundingBox box = maskBox(mask);
  std::vector<LineItem*> out;
  for (LineItem* piece : pieces) {
    if (!segmentTouchesBox(piece->geometry, box)) {
      out.push_back(piece);
      continue;
    }
    ClipPieces parts{};
    const int n = clipSegmentToBox(piece->geometry, mask.position, mask.length, mask.width, mask.direction, parts);
    for (int i = 0; i < n; ++i) out.push_back(linePiece(*piece, parts[static_cast<size_t>(i)]));
    Item* gone = piece;
    freeItem(&gone);
  }
  return out;
}

void appendCopy(ScanFilterNode* stage, const Item* item) { appendItemToList(stage, copyItem(item)); }

// "M": lines are cut by the masks met so far in the open sections.
void maskFilterItem(ScanFilterNode* stage, const Item* item) {
  MaskStack* stack = maskStack(stage);
  if (const LineItem* line = asLine(item)) {
    appendChainToList(stage, ItemListPtr(cutLineByMasks(stack->items, *line)));
  } else {
    appendCopy(stage, item);
  }
  if (item->kind == ItemKind::Section || item->kind == ItemKind::Mask) {
    stack->items.push_back(copyItem(item));
  } else if (item->kind == ItemKind::End) {
    while (!stack->items.empty()) {
      Item* top = stack->items.back();
      stack->items.pop_back();
      const bool section = top->kind == ItemKind::Section;
      freeItem(&top);
      if (section) break;
    }
  }
}

// "MO": a mask becomes the four sides of its rectangle.
void maskOutlineFilterItem(ScanFilterNode* stage, const Item* item) {
  const MaskItem* mask = item->kind == ItemKind::Mask ? static_cast<const MaskItem*>(item) : nullptr;
  if (!mask) {
    appendCopy(stage, item);
    return;
  }
  const float hl = mask->length / 2.0f;
  const float hw = mask->width / 2.0f;
  const Point2D d = mask->direction;
  const Point2D start{mask->position.x - hl * d.x, mask->position.y - hl * d.y};
  const Point2D across{-d.y * hw, d.x * hw};
  const Point2D axis{d.x * mask->length, d.y * mask->length};
  const Point2D a = start + across;
  const Point2D b = start - across;
  const Point2D corners[5] = {a, b, b + axis, a + axis, a};
  for (int i = 0; i < 4; ++i) {
    LineItem side;
    side.typeCode = mask->typeCode;
    side.pointage = 2;
    side.geometry.start = corners[i];
    side.geometry.end = corners[i + 1];
    side.geometry.radius = -1.0f;
    side.geometry.length = hypotLength(corners[i + 1] - corners[i]);
    LineItem* out = appendLineItem(stage, side);
    out->number = mask->number;
  }
}

// The offset stage's lines of the outermost section being read.
struct OffsetState {
  Item* lines = nullptr;
  int level = 0;
};

OffsetState* offsetState(ScanFilterNode* stage) { return static_cast<OffsetState*>(stage->scanLink); }

void freeOffsetState(ScanFilterNode* stage) {
  OffsetState* state = offsetState(stage);
  if (!state) return;
  freeItemList(&state->lines);
  delete state;
  stage->scanLink = nullptr;
}

// "OFFset": the lines and arcs of each outermost section become one path
// offset sideways by the distance (to the left for a positive one), given
// out as one blank-named section when anything is left of it.
void offsetFilterItem(ScanFilterNode* stage, const Item* item) {
  OffsetState* state = offsetState(stage);
  switch (item->kind) {
    case ItemKind::Line:
      appendItem(&state->lines, copyItem(item));
      return;
    case ItemKind::Bezier: {
      Item* arcs = copyItem(item);
      approximateBeziers(currentWorkspace(), &arcs);
      appendItemChain(arcs, &state->lines);
      return;
    }
    case ItemKind::Section:
      ++state->level;
      if (stage->flatOnly && state->level > 1) engineStatus().statusCode.set(status::UILDAT);
      return;
    case ItemKind::End:
      if (--state->level > 0 || !state->lines) return;
      break;
    default:
      engineStatus().statusCode.set(status::UILDAT);
      return;
  }
  Item* path = state->lines;
  state->lines = nullptr;
  if (stage->regionMode != 0) {
    // "SN" and "CP": the closed outlines offset by regions (a positive
    // distance to the right of travel), "EXTend" giving mitred corners.
    Item* regions = nullptr;
    offsetByRegions(stage->distance, stage->regionMode == 2 ? 1 : 0, stage->extend, 1, path, &regions);
    freeItemList(&path);
    path = regions;
    if (!path) return;
  } else if (std::fabs(stage->distance) > kPointTolerance && offsetPath(stage->distance, stage->extend == 0, &path)) {
    return;
  }
  std::array<char, kSectionNameLength> blank;
  blank.fill(' ');
  appendSectionItem(stage, blank);
  appendChainToList(stage, ItemListPtr(path));
  appendEndItem(stage);
}

// "BRIdges" and "PBRIdges": each line becomes the pieces between its
// bridges (the pattern bridges' splitter also gives an item over every
// plain gap). Lines of composite line types are first expanded by their
// line type as burning expands them; the pieces of a run come out in front
// of the item that ended it, each line split at its bridges.
void bridgeFilterItem(ScanFilterNode* stage, const Item* item) {
  Item* copy = copyItem(item);
  copy->next = nullptr;
  Item* chain = expandForBridges(stage, copy);
  while (chain) {
    Item* next = chain->next;
    chain->next = nullptr;
    if (const LineItem* line = asLine(chain)) {
      Item* pieces = nullptr;
      explodeLineBridgesPlain(*line, stage->kind == kBridges ? -1 : -2, &pieces);
      appendChainToList(stage, ItemListPtr(pieces));
      freeItem(&chain);
    } else {
      appendItemToList(stage, chain);
    }
    chain = next;
  }
}

// "BP": annotations (texts, arrows, dimensions) become their plain pieces.
void explodeFilterItem(ScanFilterNode* stage, const Item* item) {
  Item* copy = copyItem(item);
  Item* pieces = nullptr;
  if (explodeItem(currentWorkspace(), currentView(), false, copy, &pieces) > 11 && pieces == nullptr) {
    appendItemToList(stage, copy);
    return;
  }
  appendChainToList(stage, ItemListPtr(pieces));
}

// Unequal scaling: a stretch stage scales about the origin by its two
// factors; a node made for a transform carries only the transform's stretch
// factors, so its items stay where they are and its arcs are cut into as
// many pieces as the scaling that follows needs. Kinds that cannot be
// scaled unequally (arrows, dimensions, file windows) give nothing.
void unequalScaleFilterItem(ScanFilterNode* stage, const Item* item) {
  UnequalScale scale;
  if (stage->distance > 0.0f && stage->stretchY > 0.0f) {
    scale = unequalScaleOf(Transform2D{0.0f, 0.0f, stage->distance, 0.0f, 0.0f, stage->stretchY});
  } else {
    scale.transform = identityTransform();
    if (stage->scaleLarger > 0.0f && stage->scaleSmaller > 0.0f) {
      scale.larger = stage->scaleLarger;
      scale.smaller = stage->scaleSmaller;
    }
  }
  if (stage->arcTolerance > 0.0f) scale.tolerance = stage->arcTolerance;
  appendChainToList(stage, scaleItemUnequal(scale, copyItem(item)));
}

void handleItem(ScanFilterNode* stage, const Item* item) {
  if (isToolPathStage(stage->kind)) {
    toolPathStageItem(stage, item);  // null: the next step of a stage giving out in steps
    return;
  }
  if (!item) return;
  switch (stage->kind) {
    case kMasks:
      maskFilterItem(stage, item);
      break;
    case kMaskOutlines:
      maskOutlineFilterItem(stage, item);
      break;
    case kStretch:
      unequalScaleFilterItem(stage, item);
      break;
    case kBridges:
    case kPatternBridges:
      bridgeFilterItem(stage, item);
      break;
    case kExplode:
      explodeFilterItem(stage, item);
      break;
    case kOffset:
      offsetFilterItem(stage, item);
      break;
    case kDimensions:
      autoDimItem(currentWorkspace(), stage, item);
      break;
    case kStageActual:
    case kStageBurn:
      patternStageItem(stage, item);
      break;
    case kStageTack:
      tackStageItem(stage, item);
      break;
    case kStageCongruent:
      congruentStageItem(currentWorkspace(), stage, item);
      break;
    case kStageInside:
    case kStageOutside:
    case kStageInLoop:
    case kStageOutLoop:
    case kStageAddLoop:
      loopSelectStageItem(currentWorkspace(), stage, item);
      break;
    case kStageResequence: {
      const EngineContext* workspace = currentWorkspace();
      resequenceStageItem(stage, item, workspace ? workspace->unitFactor : 1.0f);
      break;
    }
    default:
      break;  // a kind that cannot run passes nothing (it is refused at start)
  }
}

bool holdsNothingNew(const ScanFilterNode* stage) {
  return stage->generatedCursor ? stage->generatedCursor->next == nullptr : stage->generated == nullptr;
}

// At the end of the input: what a stage gathered outside any section is
// handed on now; answers whether anything was.
bool finishStage(ScanFilterNode* stage) {
  if (stage->kind == kDimensions) return finishAutoDim(stage);
  if (isLoopSelectKind(stage->kind)) {
    loopSelectStageItem(currentWorkspace(), stage, nullptr);
  } else if (stage->kind == kStageCongruent) {
    congruentStageItem(currentWorkspace(), stage, nullptr);
  } else {
    return false;
  }
  return !holdsNothingNew(stage);
}

}  // namespace

bool scanFilterKindBuilt(int16_t kind) {
  return kind == kTerminal || kind == kStretch || kind == kMasks || kind == kMaskOutlines || kind == kBridges ||
         kind == kPatternBridges || kind == kExplode || kind == kOffset || kind == kDimensions ||
         kind == kStageActual || kind == kStageBurn || kind == kStageResequence || isToolPathStage(kind) ||
         kind == kStageTack || kind == kStageCongruent || isLoopSelectKind(kind);
}

bool scanFiltersBuilt(const ScanFilterNode* list) {
  for (; list; list = list->next)
    if (!scanFilterKindBuilt(list->kind)) return false;
  return true;
}

bool startScanFilters(ScanFilterNode* list) {
  platform::StatusWord& status = engineStatus().statusCode;
  for (ScanFilterNode* stage = list; stage && status.isBlank(); stage = stage->next) {
    freeGenerated(stage);
    stage->scanLink = nullptr;
    stage->pullFlag = 1;
    stage->selector = 0;
    if (stage->kind == kBridges || stage->kind == kPatternBridges || stage->kind == kStageActual ||
        stage->kind == kStageBurn)
      stage->distance = 0.0f;
    if (!scanFilterKindBuilt(stage->kind)) {
      status.set(status::UICSYS);
    } else if (stage->kind == kMasks) {
      stage->scanLink = new MaskStack;
      stage->selector = 2;
    } else if (stage->kind == kExplode) {
      stage->selector = 1;
    } else if (stage->kind == kOffset) {
      stage->scanLink = new OffsetState;
      stage->selector = 2;
    } else if (stage->kind == kDimensions) {
      startAutoDim(currentWorkspace(), stage);
    } else if (keepsPatternWalk(stage->kind)) {
      startPatternStage(stage);
    } else if (stage->kind == kStageResequence) {
      startResequenceStage(stage);
    } else if (isToolPathStage(stage->kind)) {
      startToolPathStage(currentWorkspace(), stage);
    } else if (stage->kind == kStageTack) {
      startTackStage(currentWorkspace(), stage);
    } else if (isLoopSelectKind(stage->kind)) {
      startLoopSelectStage(currentWorkspace(), stage);
    } else if (stage->kind == kStageCongruent) {
      startCongruentStage(currentWorkspace(), stage);
    }
  }
  if (status.isBlank()) return true;
  endScanFilters(list);
  return false;
}

void feedScanFilters(ScanFilterNode* list, Item* item) {
  if (ScanFilterNode* terminal = terminalOf(list)) appendItemToList(terminal, item);
}

Item* pullScanFilter(ScanFilterNode* stage, const ScanFilterSource& source) {
  platform::StatusWord& status = engineStatus().statusCode;
  if (!stage || !status.isBlank()) return nullptr;
  if (holdsNothingNew(stage)) {
    if (stage->kind == kTerminal || !stage->next) {
      Item* raw = source ? source() : nullptr;
      if (!raw) return nullptr;
      appendItemToList(stage, raw);
    } else {
      while (holdsNothingNew(stage)) {
        const Item* input = nullptr;
        if (stage->pullFlag) {
          input = pullScanFilter(stage->next, source);
          // What was read outside any section (automatic dimensions, loop
          // selections, congruent copies).
          if (!input && !(status.isBlank() && finishStage(stage))) return nullptr;
          if (!input) break;
        }
        handleItem(stage, input);
        if (!status.isBlank() || !input) break;
      }
      if (!status.isBlank() || holdsNothingNew(stage)) return nullptr;
    }
  }
  if (stage->generatedCursor) {
    Item* handedOut = stage->generated;
    stage->generatedCursor = stage->generatedCursor->next;
    stage->generated = stage->generatedCursor;
    handedOut->next = nullptr;
    freeItem(&handedOut);
  } else {
    stage->generatedCursor = stage->generated;
  }
  return stage->generatedCursor;
}

void endScanFilters(ScanFilterNode* list) {
  for (ScanFilterNode* stage = list; stage; stage = stage->next) {
    if (stage->kind == kMasks) freeMaskStack(stage);
    if (stage->kind == kOffset) freeOffsetState(stage);
    if (stage->kind == kDimensions) freeAutoDim(stage);
    if (keepsPatternWalk(stage->kind)) endPatternStage(stage);
    if (stage->kind == kStageResequence) endResequenceStage(stage);
    if (stage->kind >= kStageFill && stage->kind <= kStageToolOutline) endToolPathStage(stage);
    if (stage->kind == kStageTack) endTackStage(stage);
    if (isLoopSelectKind(stage->kind)) freeLoopSelectStage(stage);
    if (stage->kind == kStageCongruent) destroyCongruentStage(stage);
    stage->scanLink = nullptr;
    freeGenerated(stage);
  }
}

void nextStagedScanItem(ItemScan** scan, ScanFilterNode* stages, Item** out) {
  *out = nullptr;
  const ScanFilterSource source = [scan]() -> Item* {
    Item* raw = nullptr;
    if (*scan) nextScanItem(scan, &raw);
    return raw;
  };
  if (const Item* item = pullScanFilter(stages, source)) *out = copyItem(item);
}

Item* cutLineByMasks(const std::vector<Item*>& stack, const LineItem& line) {
  std::vector<LineItem*> pieces{static_cast<LineItem*>(copyItem(&line))};
  for (auto it = stack.rbegin(); it != stack.rend() && !pieces.empty(); ++it) {
    const Item* entry = *it;
    if (const SectionItem* section = asSection(entry)) {
      if (section->external) break;
      continue;
    }
    if (entry->kind == ItemKind::Mask) pieces = cutByMask(std::move(pieces), *static_cast<const MaskItem*>(entry));
  }
  Item* first = nullptr;
  Item** link = &first;
  for (LineItem* piece : pieces) {
    *link = piece;
    link = &piece->next;
  }
  return first;
}

}  // namespace engine
