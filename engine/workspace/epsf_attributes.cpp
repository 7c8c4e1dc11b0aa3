/*
 * Turns the coloured stroke sections of a drawing into a numbered attribute table and publishes
 * that table as variables. After the optional line-type pass, a depth-first walk from the root
 * matches such sections against the table built so far, gives them the class of their entry and
 * rebuilds their items; the finished table is then written out with readable colour names. The
 * table lives for one call, so indexes start again at 0 each time and follow the order in which
 * the sections are met.
 */
#include "engine/workspace/epsf_attributes.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

inline constexpr float kWidthTolerance = kPointTolerance;
inline constexpr int kNumberLimit = 29900;
inline constexpr int16_t kHairlineType = 99;
inline constexpr std::size_t kColourNameWidth = 40;

struct Attribute {
  int16_t sectionClass = 0;
  float width = 0.0f;
};


bool isImageSection(const SectionRecord& record) {
  return std::string_view(record.name.data(), 4) == "IMAG";
}

// The entries directly in a section (items and sub-sections), in number order.
std::vector<SectionEntry> directEntries(ItemTreeNode* section) {
  // The entries are gathered into a vector first, so that callers can delete, insert and renumber
  // entries without disturbing a walk in progress.
  std::vector<SectionEntry> out;
  forEachEntry(section, [&](const SectionEntry& entry) { out.push_back(entry); });
  return out;
}

// The index of the attribute, added when it is new; the last index when the
// table is full.
int attributeIndex(std::vector<Attribute>& table, int16_t sectionClass, float width) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Widths within the tolerance of an entry share it, and the entry keeps the width it was
    // created with, so the first section met decides the value that is written out.
    if (table[i].sectionClass == sectionClass && std::fabs(table[i].width - width) <= kWidthTolerance)
      return static_cast<int>(i);
  }
  if (table.size() < static_cast<std::size_t>(kMaxEpsfAttributes)) {
    table.push_back({sectionClass, width});
    return static_cast<int>(table.size()) - 1;
  }
  // With 100 entries the answer is 99 and the table stays as it is: a further colour or width is
  // counted under the last attribute.
  return kMaxEpsfAttributes - 1;
}

// Sections inside an attribute section are plain sections.
void clearInnerClasses(ItemTreeNode* section) {
  const std::vector<SectionEntry> entries = directEntries(section);
  for (const SectionEntry& entry : entries) {
    ItemTreeNode* inner = entry.section;
    // External sections keep their class and margin and are not entered.
    if (!inner || inner->kind == kExternalNode) continue;
    inner->record->sectionClass = 0;
    inner->record->margin = 0.0f;
    clearInnerClasses(inner);
  }
}

// The section's items, less its hairlines, numbered into it afresh.
void renumberAttributeSection(EngineContext* workspace, ItemTreeNode* section) {
  const std::vector<SectionEntry> entries = directEntries(section);
  Item* kept = nullptr;
  Item** tail = &kept;
  std::vector<int16_t> numbers;
  for (const SectionEntry& entry : entries) {
    const Item* item = entry.item;
    if (!item) continue;
    // The number is noted before the hairline test skips the copy; that is what makes the
    // hairlines disappear when the noted numbers are deleted below.
    numbers.push_back(item->number);
    if (item->kind == ItemKind::Line && item->typeCode == kHairlineType) continue;
    Item* copy = copyItem(item);
    copy->next = nullptr;
    *tail = copy;
    tail = &copy->next;
  }
  // The copies are made before the originals go, and the originals go before the copies come in,
  // so new numbers do not meet old ones. Sub-sections are in neither list and stay in place.
  for (int16_t number : numbers) deleteItemByNumber(section, number);
  insertNumberedItems(workspace, ItemListPtr(kept), section, kNumberLimit);
}

void collectInSection(EngineContext* workspace, ItemTreeNode* section, std::vector<Attribute>& table) {
  const std::vector<SectionEntry> entries = directEntries(section);
  for (const SectionEntry& entry : entries) {
    ItemTreeNode* inner = entry.section;
    SectionRecord* record = inner ? inner->record : nullptr;
    if (!record || inner->kind == kExternalNode || isImageSection(*record)) continue;
    const bool stroked = record->marginMode >= 1 && record->marginMode <= 9;
    if (record->sectionClass >= 1000 && record->sectionClass <= 1999 && stroked) {
      // The third distinct attribute gets index 2: its section becomes class 903 and its text goes
      // to "EPSF.L3$".
      const int index = attributeIndex(table, record->sectionClass, record->margin);
      record->sectionClass = static_cast<int16_t>(kEpsfAttributeClassBase + index);
      renumberAttributeSection(workspace, inner);
      clearInnerClasses(inner);
      // The walk does not go below an attribute section; coloured strokes nested in it have just
      // lost their class and add no attribute of their own.
      continue;
    }
    collectInSection(workspace, inner, table);
  }
}

int roundedVariable(VariableWorkspace* ws, const std::string& name) {
  float value = 0.0f;
  // A variable that cannot be read counts as 0; 49.6 becomes 50.
  if (getNumberVariable(ws, engineStatus().statusCode, name, value) != 1) value = 0.0f;
  return static_cast<int>(std::lround(value));
}

// The colour's own name, else its CMYK percentages.
std::string colourName(VariableWorkspace* ws, int colour) {
  const std::string group = "TYPES.C" + std::to_string(colour) + ".";
  std::string name;
  if (getStringVariableStd(ws, engineStatus().statusCode, group + "NAME$", name) == 1) return name;
  char text[96];
  std::snprintf(text, sizeof text, "C%d M%d Y%d K%d", roundedVariable(ws, group + "CYAN"),
                roundedVariable(ws, group + "MAGNTA"), roundedVariable(ws, group + "YELLOW"),
                roundedVariable(ws, group + "BLACK"));
  return text;
}

void writeAttributeVariables(EngineContext* workspace, const std::vector<Attribute>& table) {
  VariableWorkspace* ws = &workspace->variables.store;
  (void)defineVariable(ws, engineStatus().statusCode, "EPSF.");
  (void)defineVariable(ws, engineStatus().statusCode, "EPSF.NATTR");
  (void)setNumberVariable(ws, engineStatus().statusCode, "EPSF.NATTR", static_cast<float>(table.size()));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string name = "EPSF.L" + std::to_string(i + 1) + "$";
    (void)defineVariable(ws, engineStatus().statusCode, name);
    (void)setStringVariable(ws, engineStatus().statusCode, name,
                            epsfAttributeText(colourName(ws, table[i].sectionClass - 1000), table[i].width));
  }
  // Missing colour names or percentages may have left a status behind; it is cleared once here,
  // after the last write.
  engineStatus().statusCode.clear();
}

}  // namespace

std::string epsfAttributeText(const std::string& colourName, float widthMillimetres) {
  std::string text = colourName.substr(0, kColourNameWidth);
  // Padding after the cut makes the width start at column 40 whatever the name. A width of 25.4 mm
  // gives "   72.00", and the whole text is then 40 + 8 + 5 = 53 characters.
  text.resize(kColourNameWidth, ' ');
  char width[64];
  std::snprintf(width, sizeof width, "%8.2f", static_cast<double>(widthMillimetres) * 72.0 / 25.4);
  return text + width + "     ";
}

void collectEpsfAttributes(EngineContext* workspace, int mode) {
  if (mode < 0 || mode > 2 || workspace == nullptr || workspace->root == nullptr) return;
  const LineTypePass pass = servicesOf(workspace).lineTypePass;
  if (mode != 1 && pass) pass(workspace, workspace->root, kEpsfLineTypePassValue);
  if (mode == 2) return;
  std::vector<Attribute> table;
  collectInSection(workspace, workspace->root, table);
  writeAttributeVariables(workspace, table);
}

}  // namespace engine
