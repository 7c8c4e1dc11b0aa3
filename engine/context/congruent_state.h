#pragma once
// The workspace's records of repeated instances (CONGDEF, CONG, CONGEND)
// and of congruent editing (BEGINCONG .. ENDCONG): item copies with the
// section they came from, groups of them with the transform that carries
// the first group onto each, and the options of a congruent search. The
// operations live in engine/geometry_commands/repeated_instances.h and
// congruent_editing.h; the entries and groups come from pools there.
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/context/cursor.h"

namespace engine {

struct ItemTreeNode;
struct StyleSet;

// One entry of an item-copy list.
struct ItemCopyEntry {
  SectionCursor cursor;  // the item's section, with the path stack and transform where it was found
  Item* item = nullptr;  // owned: a copy as recorded (null in a group being updated)
  std::string path;      // the cursor's section path from the root (":..."), empty for none
  ItemCopyEntry* next = nullptr;
};

// One group of repeated items, or one congruent instance.
struct RepeatGroup {
  Transform2D transform = identityTransform();  // carries the first group (the master) onto this one
  ItemCopyEntry* entries = nullptr;
  uint8_t isFirst = 0;
  int16_t excluded = 0;  // exclusion mark of instance picking, which nothing sets
  RepeatGroup* next = nullptr;
};

// The box of one group after the definition is complete.
struct GroupBox {
  float region[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax
  float recent[4] = {0, 0, 0, 0};  // the region grown by the items CONG added
  RepeatGroup* group = nullptr;
};

struct RepeatState {
  int32_t groupCount = 0;
  uint8_t picking = 0;   // instance picking; no operation sets it
  uint8_t complete = 0;  // 1 after CONGDEF with LASt
  uint8_t journal = 0;   // read by the end of an undo group; nothing sets it
  uint16_t lastJournalResult = 0;
  RepeatGroup* groups = nullptr;  // in definition order, the first group first
  GroupBox* boxes = nullptr;      // owned array, non-null exactly while complete
  StyleSet* greyScheme = nullptr;  // owned "GREY" style set
};

// What a congruent search accepts.
struct MatchOptions {
  uint8_t turnsAllowed = 0;
  uint8_t mirrorsAllowed = 0;
  int32_t level = 0;  // 0 geometry only, 1 also the line type, 2 also equal bridge layouts
  uint8_t xMirrorAllowed = 0;
  float tolerance = kPointTolerance;
};

// One sub-section of a group of congruent sections, with the transform that
// maps the group's first section onto it.
struct SectionGroupMember {
  ItemTreeNode* section = nullptr;
  Transform2D transform = identityTransform();
  SectionGroupMember* next = nullptr;
};

// One group of congruent sub-sections (CONGSEC).
struct SectionGroup {
  Item* items = nullptr;  // owned: copies of the lines and curves of the first section
  int32_t count = 0;      // members
  SectionGroupMember* members = nullptr;
  SectionGroup* next = nullptr;
};

struct CongruentEditState {
  SectionCursor scanCursor;
  ItemFilter scanFilter;
  ItemCopyEntry* master = nullptr;
  RepeatGroup* instances = nullptr;
  int32_t instanceCount = 0;  // the master's own instance included
  MatchOptions options;
  uint8_t replicationFailed = 0;
};

}  // namespace engine
