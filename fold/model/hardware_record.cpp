/*
 * Reads a hardware section into a HardwareRecord. The section is a tree of numbered entries;
 * entryAt collects an entry's node, trimmed name and items, and the helpers then check the name's
 * prefix, parse the number after it and pick items by position. readHardwareRecord takes the
 * outline first, since the file entry needs its items, and returns 0 at the first required entry
 * that fails. Outline, name, side and label are required; width, file and proxy are optional.
 * getHardwareParamText reads the file entry alone.
 */
#include "fold/model/hardware_record.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/points.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/section_queries.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_replay.h"
#include "engine/variables/variable_access.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemTreeNode;

// Entry numbers count in hundredths, so 600 is the entry at 6.00.
constexpr int16_t kOutlineEntry = 100;
constexpr int16_t kWidthEntry = 200;
constexpr int16_t kNameEntry = 300;
constexpr int16_t kSideEntry = 400;
constexpr int16_t kLabelEntry = 500;
constexpr int16_t kFileEntry = 600;
constexpr int16_t kProxyEntry = 700;
constexpr float kShortestOutline = 0.05f;
constexpr int16_t kHiddenType = 99;
// This is a number read from the NAME entry, not an entry number like those above.
constexpr int16_t kOwnLabelName = 100;
constexpr float kFirstTangentScale = 5.0f;

// A named entry of the hardware section and its items in number order.
struct Entry {
  ItemTreeNode* node = nullptr;
  std::string name;
  std::vector<Item*> items;
};

// A missing node, or one without a record, yields an empty name, which fails every prefix test
// made here. The items are borrowed from the section, not owned.
Entry entryAt(ItemTreeNode* section, int16_t number) {
  Entry entry;
  entry.node = section ? engine::findSectionNode(section, number) : nullptr;
  if (!entry.node || !entry.node->record) return entry;
  const auto& name = entry.node->record->name;
  entry.name.assign(name.data(), name.size());
  // Trailing blanks and zero bytes are dropped, so that the name ends with its prefix or number.
  while (!entry.name.empty() && (entry.name.back() == ' ' || entry.name.back() == '\0'))
    entry.name.pop_back();
  engine::forEachItemBelow(entry.node, [&](Item* item) { entry.items.push_back(item); });
  return entry;
}

bool named(const Entry& entry, const char* prefix) {
  // A name shorter than the prefix fails: "TEXT" does not pass for "TEXTA".
  return entry.node && entry.name.compare(0, std::strlen(prefix), prefix) == 0;
}

// prefix is the length to skip: "L12" with 1 and "%d" gives 12, "W1F" with 1 and "%x" gives 31,
// and a name without digits gives 0.
int numberAfter(const Entry& entry, size_t prefix, const char* format) {
  int value = 0;
  if (entry.name.size() > prefix) std::sscanf(entry.name.c_str() + prefix, format, &value);
  return value;
}

const engine::TextItem* textAt(const Entry& entry, size_t i) {
  if (i >= entry.items.size() || entry.items[i]->kind != engine::ItemKind::Text) return nullptr;
  return static_cast<const engine::TextItem*>(entry.items[i]);
}

const engine::LineItem* lineAt(const Entry& entry, size_t i) {
  return i < entry.items.size() ? engine::asLine(entry.items[i]) : nullptr;
}

std::string textOf(const engine::TextItem& text) {
  return engine::stringToStd(text.text);
}

float outlineLength(const Entry& entry) {
  float length = 0.0f;
  for (const Item* item : entry.items)
    if (const engine::LineItem* line = engine::asLine(item)) length += line->geometry.length;
  return length;
}

void readFileEntry(const Entry& file, const Entry& outline, HardwareRecord* record) {
  if (const engine::TextItem* text = textAt(file, 0)) record->fileName = textOf(*text);
  if (const engine::TextItem* text = textAt(file, 1)) record->secondText = textOf(*text);
  const engine::LineItem* line = lineAt(file, 2);
  // lineValues keeps its zeros unless there is a line and two outline items to take tangents from.
  if (!line || outline.items.size() < 2) return;
  engine::Point2D v;
  engine::subtractPoints(line->geometry.start, line->geometry.end, v);
  engine::Point2D t1;
  engine::Point2D t2;
  engine::itemTangentAt(*outline.items[0], 0.0f, t1);
  engine::itemTangentAt(*outline.items[1], 0.0f, t2);
  // Only the first product is scaled: dot products of 2 and 3 are stored as 10 and 3.
  record->lineValues = {kFirstTangentScale * engine::dotProduct(t1, v), engine::dotProduct(t2, v)};
}

}  // namespace

int readHardwareRecord(ItemTreeNode* section, HardwareRecord* record) {
  if (!record) return 0;
  *record = HardwareRecord{};
  const Entry outline = entryAt(section, kOutlineEntry);
  // An outline entry without line items measures 0 and is refused here too.
  if (!named(outline, "L") || outlineLength(outline) <= kShortestOutline) return 0;
  record->outlineNumber = static_cast<int16_t>(numberAfter(outline, 1, "%d"));

  const Entry width = entryAt(section, kWidthEntry);
  if (named(width, "W")) {
    // The width number is hexadecimal, unlike the other numbers in the names.
    record->widthNumber = numberAfter(width, 1, "%x");
    if (const engine::LineItem* line = lineAt(width, 0)) record->lineValue = line->geometry.length;
  }

  const Entry name = entryAt(section, kNameEntry);
  const engine::TextItem* nameText = named(name, "NAME") ? textAt(name, 0) : nullptr;
  // The text item must exist but may be empty; an empty text merely leaves nameVisible at 0.
  if (!nameText) return 0;
  record->nameNumber = static_cast<int16_t>(numberAfter(name, 4, "%d"));
  record->name = textOf(*nameText);
  record->nameVisible = nameText->typeCode != kHiddenType && !record->name.empty();

  const Entry side = entryAt(section, kSideEntry);
  if (!named(side, "SIDE")) return 0;
  record->sideNumber = static_cast<int16_t>(numberAfter(side, 4, "%d"));
  // Without a text the side stays marked as not visible, and reading goes on.
  if (const engine::TextItem* text = textAt(side, 0)) record->sideVisible = text->typeCode != kHiddenType;

  const Entry label = entryAt(section, kLabelEntry);
  const bool hasLabel = named(label, "TEXTA");
  if (!hasLabel) return 0;
  // The entry itself is required, its text is not. Line type and height are taken for any NAME
  // number, the wording only for number 100.
  if (const engine::TextItem* text = textAt(label, 0)) {
    record->textLineType = text->typeCode;
    record->textHeight = text->placement.size;
    if (record->nameNumber == kOwnLabelName) record->labelText = textOf(*text);
  }

  const Entry file = entryAt(section, kFileEntry);
  // The entry at 6.00 takes one of two forms, and a section with neither still counts as complete.
  if (named(file, "HWFNAME")) {
    readFileEntry(file, outline, record);
  } else if (named(file, "PARAM")) {
    record->paramNumber = numberAfter(file, 5, "%d");
    if (const engine::TextItem* text = textAt(file, 0)) record->paramText = textOf(*text);
  }

  const Entry proxy = entryAt(section, kProxyEntry);
  if (record->nameNumber == kOwnLabelName && named(proxy, "HWPROXY"))
    if (const engine::TextItem* text = textAt(proxy, 0)) record->proxyName = textOf(*text);
  return 1;
}

engine::TextItem* getHardwareParamText(ItemTreeNode* section, ItemTreeNode** node) {
  if (node) *node = nullptr;
  const Entry file = entryAt(section, kFileEntry);
  if (!named(file, "PARAM")) return nullptr;
  // The node is set before the text is looked for, so a null result with a node set means the
  // PARAM entry exists without a text at 1.00.
  if (node) *node = file.node;
  // kOutlineEntry serves here as the item number 1.00 inside the PARAM entry and has nothing to do
  // with the outline.
  Item* first = engine::findItem(file.node, kOutlineEntry);
  return first && first->kind == engine::ItemKind::Text ? static_cast<engine::TextItem*>(first) : nullptr;
}

}  // namespace fold
