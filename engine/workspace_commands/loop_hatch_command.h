#pragma once
// Loop hatching: LOOPHATCH fills the closed loops of the selected items with
// parallel hatch lines, a second set of cross lines, or copies of a pattern
// design, and with ITEMREF records the result as a hatch group (class 903,
// "HAT" and a number): "OL" the outline, "TEXT" the description texts
// ("NAME", "PFILE", "HATANG", "CRSANG"), "IL" the lines (or the pattern
// sections "HATL" and "CROSSL") and "GFX" holding the area fill "FILL".
// UPDate regenerates the hatch groups of the selection. makeHatchGroup
// builds a hatch group from a hatch description (hatch_settings.h).
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/design_plot/hatch_settings.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// A pattern is laid out in at most this many copied items.
inline constexpr int kPatternItemLimit = 89700;

// What the lines of one hatch group are made with.
struct HatchLines {
  float scale = 1.0f;
  bool hatchOn = false;
  bool crossOn = false;
  float spacing = 0.0f;
  float angle = 0.0f;       // radians
  float crossAngle = 0.0f;  // radians
  float gap = 0.254f;
  std::string patternFile;
  bool usePattern = false;
  bool takeAttributes = false;  // the given line type, pen and subtype
  int16_t lineType = 0;
  int16_t pen = 0;
  uint8_t subtype = 0;
};

// (Re)writes the "TEXT" section of the group: "NAME" with the description,
// "PFILE" with the pattern file, "HATANG" (width factor the scale, angle the
// hatch angle) unless noHatch, "CRSANG" (angle the cross angle) with
// cross-hatching; each a hidden text at the outline's centre. False without
// an outline or a group.
bool writeHatchText(EngineContext* workspace, const Item* outline, ItemTreeNode* group, const std::string& description,
                    const std::string& patternFile, bool noHatch, float angle, bool crossOn, float crossAngle,
                    float scale);

// The hatch and cross lines of the loops (section trees, consumed) into the
// target, after its last item: hatch lines below 150.00, cross lines below
// 300.00.
void hatchLoopsPair(EngineContext* workspace, const HatchLines& h, ItemTreeNode** loops, ItemTreeNode* target,
                    ItemTreeNode** crossLoops);
// The lines of one group: the pattern at the cross angle into "CROSSL" and
// at the hatch angle into "HATL", or hatchLoopsPair at scale x spacing.
void hatchOrPattern(EngineContext* workspace, const HatchLines& h, ItemTreeNode** loops, ItemTreeNode* target,
                    ItemTreeNode** crossLoops);
// Copies of the pattern design tiled over the loops' box (at most
// kPatternItemLimit items), clipped to the loops, stored in the target as
// "CROSSL" (cross) or "HATL". The loop items are copies the call consumes.
void patternFill(EngineContext* workspace, const HatchLines& h, float angle, Item* loopItems, ItemTreeNode* target,
                 bool cross);

// Builds the hatch group the description gives inside the group from the
// closed outline (consumed). False without a workspace, description,
// outline or group.
bool makeHatchGroup(const HatchSpec* spec, float scale, float gap, Item* loopItems, ItemTreeNode* group,
                    EngineContext* workspace);

void loopHatchCommand(const CommandCall& call);
void addLoopHatchCommandHandler(CommandHandlers& table);

}  // namespace engine
