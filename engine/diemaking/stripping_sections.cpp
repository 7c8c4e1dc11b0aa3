// The walk that chooses the stripping sections to convert, and the
// conversion of one section.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/bridge_codes.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/stripping_conversion.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_parts.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// Millimetres of half a rule's thickness for one point of pointage. A 2-point rule gives 0.3556;
// moveOffsetVariables divides by 25.4 when the variables are in inches.
constexpr float kHalfRulePerPoint = 0.1778f;
constexpr int kNumberLimit = 29900;
constexpr int16_t kChainSectionClass = 1000;
constexpr float kJoinTolerance = kPointTolerance;
constexpr int kGuillotineCutType = 196;
constexpr float kPlainBridgeLimit = 15.0f;

// Pairs a section with the rule its first matching item selected. The walk only fills these in;
// the tree is changed afterwards, in convertStrippingSections.
struct ChosenConversion {
  ItemTreeNode* section = nullptr;
  StrippingConversion rule;
};

// What the recursive walk gathers across the sections. The pointages stay at 2 points unless a
// rule claims one, and a later claim overwrites an earlier one.
struct WalkState {
  std::vector<ChosenConversion> chosen;
  float innerPointage = 2.0f;
  float outerPointage = 2.0f;
};

// The items and sub-sections directly in a section, in number order.
std::vector<SectionEntry> directEntries(ItemTreeNode* section) {
  std::vector<SectionEntry> out;
  forEachEntry(section, [&](const SectionEntry& entry) { out.push_back(entry); });
  return out;
}

// Items that are neither lines nor Beziers carry no pointage and yield 0.
int16_t pointageOf(const Item& item) {
  if (const LineItem* line = asLine(&item)) return line->pointage;
  if (const BezierItem* bezier = asBezier(&item)) return bezier->pointage;
  return 0;
}

// The pointage is a whole number, so 255 serves as the code for one and a half points: 255 gives
// 1.5 and a half width of 0.2667, while 3 gives 3.0 and 0.5334.
float pointsOf(int16_t pointage) { return pointage == 255 ? 1.5f : static_cast<float>(pointage); }

bool isCurve(const Item& item) { return item.kind == ItemKind::Line || item.kind == ItemKind::Bezier; }

// The name is a fixed-width field padded with spaces, so it is cut at the first one. A name that
// fills the field has no space; find then returns npos and substr keeps the full width.
std::string nameText(const ItemTreeNode& node) {
  std::string name(node.record->name.data(), kSectionNameLength);
  return name.substr(0, name.find(' '));
}

// The first item of the section whose rule matches chooses the conversion;
// sub-sections are walked in their place until one is chosen.
void walkSection(ItemTreeNode* section, const std::string& path, WalkState& state) {
  const std::vector<SectionEntry> entries = directEntries(section);
  const int16_t sectionClass = section->record ? section->record->sectionClass : 0;
  for (const SectionEntry& entry : entries) {
    if (ItemTreeNode* inner = entry.section) {
      if (inner->kind == kExternalNode) continue;
      // The root path is ":" itself, so its children must not get a second colon: A under the root
      // becomes ":A", and B under that becomes ":A:B".
      const std::string sub = (path == ":" ? ":" : path + ":") + nameText(*inner);
      // A choice or a skip inside the sub-section ends only that inner call; this section goes on
      // with its next entry and can still be chosen itself.
      walkSection(inner, sub, state);
      continue;
    }
    const Item* item = entry.item;
    if (!item || !isCurve(*item) || !isConvertibleStrippingType(item->typeCode)) continue;
    const int16_t pointage = pointageOf(*item);
    const float h = pointsOf(pointage) * kHalfRulePerPoint;
    StrippingConversion rule = strippingConversionFor(path, item->typeCode, sectionClass, h);
    // The rule can rule out the whole section. Sub-sections that came earlier in number order have
    // been walked by then and keep their choices.
    if (rule.skipSection) return;
    if (!rule.convert) continue;
    // kOwnLineType stands for the type of the item that matched. It is replaced here because the
    // conversion later compares items with oldType and no longer knows which item matched.
    if (rule.oldType == kOwnLineType) rule.oldType = item->typeCode;
    if (rule.pointage == kInnerPointage) state.innerPointage = pointsOf(pointage);
    if (rule.pointage == kOuterPointage) state.outerPointage = pointsOf(pointage);
    state.chosen.push_back({section, rule});
    // One rule per section: the entries after the matching item, sub-sections included, are not
    // looked at.
    return;
  }
}

// Only a variable that can be read as a number is changed, so a file without it does not gain one.
void addIfExists(VariableWorkspace* ws, const char* name, float delta) {
  float value = 0.0f;
  if (getNumberVariable(ws, engineStatus().statusCode, name, value) == 1)
    (void)setNumberVariable(ws, engineStatus().statusCode, name, value + delta);
}

// The stripping offsets of a file of the oldest format follow the new
// rule widths.
void moveOffsetVariables(EngineContext* workspace, const WalkState& state) {
  VariableWorkspace* ws = &workspace->variables.store;
  std::string units;
  // The widths are computed in millimetres, but the variables hold the file's own unit. When UNI$
  // starts with I, u is 25.4 and 0.3556 becomes 0.014; a missing or empty UNI$ leaves u at 1.
  const float u = getStringVariableStd(ws, engineStatus().statusCode, "UNI$", units) == 1 && !units.empty() &&
                          units[0] == 'I'
                      ? 25.4f
                      : 1.0f;
  float inner = 0.0f;
  // The local inner keeps the old offset after the variable is rewritten, and the block offset
  // below needs that old value. With 3 points in millimetres, FSTR.IOFF grows by 0.5334.
  if (getNumberVariable(ws, engineStatus().statusCode, "FSTR.IOFF", inner) == 1) {
    (void)setNumberVariable(ws, engineStatus().statusCode, "FSTR.IOFF",
                            inner + state.innerPointage * kHalfRulePerPoint / u);
    float block = 0.0f;
    if (getNumberVariable(ws, engineStatus().statusCode, "MSTRP.AUTO.BLK.OFF", block) == 1)
      (void)setNumberVariable(ws, engineStatus().statusCode, "MSTRP.AUTO.BLK.OFF",
                              block - inner + 0.3556f / u);
  }
  float outer = 0.0f;
  // MSTRP.GLOFF receives the outer offset as it was before the widening, because outer itself is
  // not updated.
  if (getNumberVariable(ws, engineStatus().statusCode, "FSTR.OFF", outer) == 1) {
    (void)setNumberVariable(ws, engineStatus().statusCode, "FSTR.OFF",
                            outer + state.outerPointage * kHalfRulePerPoint / u);
    (void)setNumberVariable(ws, engineStatus().statusCode, "MSTRP.GLOFF", outer);
  }
  static constexpr const char* kPins[] = {"MSTRP.AUTO.PINS.PIN%d.MALE", "MSTRP.AUTO.BPIN.PIN%d.MALE",
                                          "MSTRP.AUTO.PINS.PIN%d.FMALE", "MSTRP.AUTO.BPIN.PIN%d.FMALE"};
  // Four patterns for five pins make twenty possible names; those that exist grow by 0.7112 mm, or
  // 0.028 in a file in inches.
  for (int n = 1; n <= 5; ++n) {
    for (const char* pattern : kPins) {
      char name[64];
      std::snprintf(name, sizeof name, pattern, n);
      addIfExists(ws, name, 0.7112f / u);
    }
  }
}

// Offset 0: the types change where the items stand.
void retypeInPlace(ItemTreeNode* section, int oldType, int newType) {
  const std::vector<SectionEntry> entries = directEntries(section);
  for (const SectionEntry& entry : entries) {
    Item* item = entry.item;
    // Items numbered outside 0 to 30000 keep their type.
    if (!item || !isCurve(*item) || item->number < 0 || item->number > 30000) continue;
    if (item->typeCode == oldType) {
      item->typeCode = static_cast<int16_t>(newType);
      continue;
    }
    // Old type 0 with new type 189 selects a fixed mapping instead of one type: 84 becomes 190, 92
    // becomes 187 and 95 becomes 185. Only the last two also lose their pointage, since 190 fails
    // the next test and the loop moves on.
    if (oldType != 0 || newType != 189) continue;
    if (item->typeCode == 84) item->typeCode = 190;
    if (item->typeCode != 92 && item->typeCode != 95) continue;
    item->typeCode = item->typeCode == 92 ? 187 : 185;
    if (LineItem* line = asLine(item)) line->pointage = 0;
    if (BezierItem* bezier = asBezier(item)) bezier->pointage = 0;
  }
}

// The item must be a line or a Bezier, because whatever is not a line is dereferenced as a Bezier.
Point2D endOf(const Item& item) {
  if (const LineItem* line = asLine(&item)) return line->geometry.end;
  return asBezier(&item)->end;
}
Point2D startOf(const Item& item) {
  if (const LineItem* line = asLine(&item)) return line->geometry.start;
  return asBezier(&item)->start;
}

// Whether the item goes on the chain that ends with last.
bool continuesChain(const Item& last, const Item& item) {
  if (item.kind != last.kind || item.typeCode != last.typeCode) return false;
  // Only lines have to touch. Other items of the same kind and type are chained wherever they lie.
  if (item.kind != ItemKind::Line) return true;
  const Point2D a = endOf(last);
  const Point2D b = startOf(item);
  return std::fabs(a.x - b.x) <= kJoinTolerance && std::fabs(a.y - b.y) <= kJoinTolerance;
}

// The section's direct items taken out of it as copies, in number order, cut
// into chains.
std::vector<Item*> takeChains(ItemTreeNode* section) {
  // All direct items are taken, not just the curves, so the caller has to put back even those it
  // does not convert. The returned lists are raw pointers that the caller owns.
  const std::vector<SectionEntry> entries = directEntries(section);
  std::vector<Item*> chains;
  Item** tail = nullptr;
  Item* last = nullptr;
  std::vector<int16_t> numbers;
  for (const SectionEntry& entry : entries) {
    if (!entry.item) continue;
    Item* copy = copyItem(entry.item);
    // The copy must stand alone, as the chain is linked through next here.
    copy->next = nullptr;
    numbers.push_back(entry.item->number);
    // A mismatch starts a new chain. Lines A-B and B-C of one type followed by D-E give two
    // chains, the first with two items.
    if (!last || !continuesChain(*last, *copy)) {
      chains.push_back(copy);
    } else {
      *tail = copy;
    }
    tail = &copy->next;
    last = copy;
  }
  // The originals go only after the loop, because the entries point at them until then.
  for (int16_t number : numbers) deleteItemByNumber(section, number);
  return chains;
}

void setChainType(Item* chain, int type) {
  for (Item* item = chain; item; item = item->next) item->typeCode = static_cast<int16_t>(type);
}

// Lines of the guillotine's cutting type keep no narrow bridges of their
// own widths: a bridge width strictly between 0 and 15 becomes a plain
// layout before the chain is offset.
void plainNarrowBridges(Item* chain) {
  for (Item* item = chain; item; item = item->next) {
    if (item->kind != ItemKind::Line) continue;
    BridgeLayout layout;
    lineBridgeLayout(item, layout);
    if (layout.bridgeWidth > 0.0f && layout.bridgeWidth < kPlainBridgeLimit) (void)setLineBridgesPlain(&layout, item);
  }
}

// The chain converted: an offset copy of an old-type chain, the family type
// for a chain of type 18.
void convertChain(Item*& chain, int oldType, int newType, float offset) {
  // The head's type speaks for the whole chain, since continuesChain joins only equal types.
  const int type = chain->typeCode;
  // Tested before oldType, so a type 18 chain is not offset even when the rule names 18 as its old
  // type. With new type 187 it becomes 193.
  if (type == 18) return setChainType(chain, strippingLineTypeFamily(newType));
  // A chain of another type stays as it is, but it is still reinserted with the rest.
  if (type != oldType) return;
  if (newType == kGuillotineCutType) plainNarrowBridges(chain);
  // offsetPath is given the address of the head and may replace it, so the new type is set
  // afterwards on whatever list results.
  if (chain->kind == ItemKind::Line) (void)offsetPath(offset, true, &chain);
  setChainType(chain, newType);
}

void insertChainSection(EngineContext* workspace, ItemTreeNode* section, ItemListPtr&& chain, int index) {
  char name[16];
  // Index 0 gives H1 with number 100, and index 2 gives H3 with number 120.
  std::snprintf(name, sizeof name, "H%d", index + 1);
  ItemTreeNode* node = defineSection(newNamedSectionNode(nullptr), name, static_cast<int16_t>(100 + 10 * index),
                                     section);
  node->record->sectionClass = kChainSectionClass;
  (void)insertNumberedItems(workspace, std::move(chain), node, kNumberLimit);
}

}  // namespace

// Maps a new type to the type that goes with its range, for the type 18 lines of the same section.
// A type outside the listed ranges returns 18, which leaves those lines unchanged.
int strippingLineTypeFamily(int newType) {
  if (newType >= 175 && newType <= 182) return 178;
  if (newType >= 183 && newType <= 194) return 193;
  if (newType == 196 || newType == 197) return 195;
  if (newType >= 198 && newType <= 202) return 201;
  return 18;
}

void convertSectionLineType(EngineContext* workspace, ItemTreeNode* section, int oldType, int newType, float offset,
                            bool asSections) {
  if (!section) return;
  // Without an offset the items keep their places and numbers, and asSections has no effect.
  if (offset == 0.0f) return retypeInPlace(section, oldType, newType);
  std::vector<Item*> chains = takeChains(section);
  for (Item*& chain : chains) convertChain(chain, oldType, newType, offset);
  if (asSections) {
    for (std::size_t i = 0; i < chains.size(); ++i) {
      // Ownership of the chain passes to the ItemListPtr here, so chains[i] must not be used
      // again.
      insertChainSection(workspace, section, ItemListPtr(chains[i]), static_cast<int>(i));
    }
    return;
  }
  // The chains are spliced back into one list in their original order. tail rests on the last null
  // link, so an empty chain adds nothing and the next one takes its place.
  Item* all = nullptr;
  Item** tail = &all;
  for (Item* chain : chains) {
    *tail = chain;
    while (*tail) tail = &(*tail)->next;
  }
  insertNumberedItems(workspace, ItemListPtr(all), section, kNumberLimit);
}

// Choosing and converting are two separate passes: walkSection first collects the rules for the
// whole tree, then each chosen section is converted. Items that were just retyped therefore cannot
// influence which rule another section gets. The result is true when at least one rule was chosen,
// even one that only supplied a pointage.
bool convertStrippingSections(EngineContext* workspace, int level) {
  EngineStatus& st = engineStatus();
  if (!workspace || !workspace->root) return false;
  // The cursor is set back to the root before the main layer is looked up through it.
  workspace->currentSection = SectionCursor{};
  workspace->currentSection.workspace = workspace;
  workspace->currentSection.section = workspace->root;
  SectionCursor mainLayer;
  if (!hasMainLayerSection(workspace->currentSection, &mainLayer)) {
    // A drawing without a main layer is simply not converted, so the status left by the lookup is
    // cleared.
    clearStatus(st);
    return false;
  }
  WalkState state;
  walkSection(workspace->root, ":", state);
  for (const ChosenConversion& c : state.chosen) {
    if (c.rule.newType == 0 && c.rule.oldType == 0) continue;  // a pointage-only rule changes no type
    convertSectionLineType(workspace, c.section, c.rule.oldType, c.rule.newType, c.rule.offset, c.rule.asSections);
  }
  // This runs even when no section was chosen; the offsets then move by the default 2 points.
  if (level == kStrippingLevelOldest) moveOffsetVariables(workspace, state);
  return !state.chosen.empty();
}

}  // namespace engine
