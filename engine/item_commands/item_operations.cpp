/*
 * Helper operations for commands that work on whole trees, item chains or workspaces. They look
 * for images in an item tree, join chains of equivalent line types, register placements of
 * external drawings, rewrite references in a text, make layer sections for a collection, and ready
 * a copied workspace. Most stand alone and keep their results in containers or pointers of the
 * caller. The last group works together: prepareWorkspaceCopy resets the cursors, then takes over
 * the undo history and finally restores the view and shows its ordinary layers.
 */
#include "engine/item_commands/item_operations.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/layers/layer_table.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/folded_section.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/layer_filters.h"
#include "engine/workspace/view_state.h"

namespace engine {

namespace {

// Lower limit of the dot product of two directions at a joint. For unit directions 0.95 allows a
// turn of about 18 degrees.
constexpr float kContinuingDot = 0.95f;
constexpr float kMeasureTolerance = kPointTolerance;
constexpr float kTurnTolerance = kAngleTolerance;
constexpr int16_t kImageRunClass = 991;
constexpr int16_t kImageFrameClass = 992;
constexpr int16_t kTextLayerClass = 13;

// Gives two answers: the result says that the section counts as an image, while stop says that it
// is to be passed over with its contents. Stop is set only when skipping is asked for and the name
// begins with "G3DIMAGE".
bool isImageSection(const SectionRecord& record, bool skipImageSections, bool* stop) {
  *stop = false;
  if (skipImageSections && std::strncmp(record.name.data(), "G3DIMAGE", 8) == 0) {
    *stop = true;
    return false;
  }
  const int16_t c = record.sectionClass;
  // Classes 1001 to 1999 count only with a positive margin mode; the two image classes count
  // regardless of it.
  return c == kImageRunClass || c == kImageFrameClass || (c >= 1001 && c <= 1999 && record.marginMode > 0);
}

Item* lastOf(Item* list) {
  Item* last = list;
  while (last && last->next) last = last->next;
  return last;
}

// The direction of travel of chain 1 into the joint (at its end, or backwards
// at its start) and of chain 2 out of it (at its start, or backwards at its
// end).
Point2D arriving(Item* chain, bool atEnd) {
  // At the start of the chain the tangent points away from the joint, so it is negated to give the
  // direction of someone travelling the chain backwards into it.
  Point2D tangent{0, 0};
  if (atEnd) {
    itemTangentAt(*lastOf(chain), 1.0f, tangent);
    return tangent;
  }
  itemTangentAt(*chain, 0.0f, tangent);
  return Point2D{-tangent.x, -tangent.y};
}
// Leaving through an end is the exact opposite of arriving at it, so one tangent calculation
// serves both directions.
Point2D leaving(Item* chain, bool atEnd) {
  const Point2D in = arriving(chain, atEnd);
  return Point2D{-in.x, -in.y};
}

bool equivalentTypes(EngineContext* workspace, int16_t first, int16_t second) {
  const LineTypeEntry* a = findLineType(workspace, first);
  const LineTypeEntry* b = findLineType(workspace, second);
  // Clears whatever status the two lookups left behind, as an unknown type here just means that
  // the chains do not match.
  engineStatus().statusCode.clear();
  if (!a || !b || a->kind != b->kind || a->baseType != b->baseType) return false;
  if (std::fabs(a->valueA - b->valueA) > kMeasureTolerance) return false;
  // The second value is compared only for cut-and-gap types; for other kinds a difference in it
  // does not prevent a join.
  if (a->kind == LineTypeKind::CutAndGap && std::fabs(a->valueB - b->valueB) > kMeasureTolerance) return false;
  return true;
}

// On success the second chain is appended to the first and its pointer becomes null, so the items
// have one owner. Chains whose first items already have the same type code are left alone.
bool tryJoin(EngineContext* workspace, Item** first, Item** second) {
  Item* a = *first;
  Item* b = *second;
  if (!a || !b || !isLineKind(a->kind) || !isLineKind(b->kind) || a->typeCode == b->typeCode) return false;
  const Point2D as = itemListStart(a), ae = itemListEnd(a);
  const Point2D bs = itemListStart(b), be = itemListEnd(b);
  // start-start, end-start, start-end, end-end
  const struct {
    bool firstAtEnd, secondAtEnd;
    Point2D p, q;
  } joints[4] = {{false, false, as, bs}, {true, false, ae, bs}, {false, true, as, be}, {true, true, ae, be}};
  for (const auto& j : joints) {
    if (!pointsCoincide(j.p, j.q)) continue;
    if (dotProduct(arriving(a, j.firstAtEnd), leaving(b, j.secondAtEnd)) <= kContinuingDot) continue;
    // The types are compared on the items that touch at the joint, which need not be the heads of
    // their chains.
    const Item* joinA = j.firstAtEnd ? lastOf(a) : a;
    const Item* joinB = j.secondAtEnd ? lastOf(b) : b;
    if (!equivalentTypes(workspace, joinA->typeCode, joinB->typeCode)) continue;
    // Read before the reversals, which change what the heads are. The joined chain gets the lower
    // code throughout: codes 12 and 15 give 12.
    const int16_t type = std::min(a->typeCode, b->typeCode);
    // Turns the chains so that the first ends at the joint and the second starts there. For a
    // start-to-end joint both are reversed; for an end-to-start joint neither is.
    if (!j.firstAtEnd) reverseItemList(first);
    if (j.secondAtEnd) reverseItemList(second);
    appendItemChain(*second, first);
    *second = nullptr;
    setListType(*first, type);
    return true;
  }
  return false;
}

}  // namespace

// Recurses into the first half of a tree and loops along the second, so depth grows only with
// first halves. An empty tree gives false.
bool containsImages(const ItemTreeNode* node, bool skipImageSections) {
  for (const ItemTreeNode* n = node; n;) {
    if (n->kind == kLeafNode) {
      const int count = leafCount(n);
      for (int i = 0; i < count; ++i)
        if (leafItem(n, i)->kind == ItemKind::Image) return true;
      return false;
    }
    if (n->record) {
      bool stop = false;
      // A section is judged by its record before its contents. An external node with a record is
      // not entered, so images inside it are not found.
      if (isImageSection(*n->record, skipImageSections, &stop)) return true;
      if (stop || n->kind == kExternalNode) return false;
    }
    // A group or section: both halves of its tree.
    if (n->first && containsImages(n->first, skipImageSections)) return true;
    n = n->second;
  }
  return false;
}

// Joined chains leave null entries, so the vector keeps its size and the indexes of the others
// stay valid. Returns the number of joins.
int joinEquivalentChains(EngineContext* workspace, std::vector<Item*>* chains) {
  if (!chains) return 0;
  int joins = 0;
  // A join gives a chain new ends that may meet a chain already tried, so passes repeat until one
  // makes no join. Each join empties an entry, so this comes to an end.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < chains->size(); ++i)
      for (size_t k = 0; k < chains->size(); ++k) {
        if (i == k || !(*chains)[i] || !(*chains)[k]) continue;
        if (tryJoin(workspace, &(*chains)[i], &(*chains)[k])) {
          ++joins;
          joined = true;
        }
      }
  }
  return joins;
}

// Results are one-based, with 0 for none: found names the earlier placement that matches, and the
// map entry at slot names the newly added one. Without a walk the slot is 1; at level 2 it is 3
// and the map grows to at least 4 entries.
void registerExternalPlacement(ItemWalk* walk, const SectionItem& item, std::vector<ExternalPlacement>* placements,
                               std::vector<int>* map, int* slot, int* found) {
  *found = 0;
  *slot = (walk ? walk->level : 0) + 1;
  if (map->size() <= size_t(*slot)) map->resize(size_t(*slot) + 1, 0);
  EngineContext* owner = walk ? walk->workspace : nullptr;
  EngineContext* design = findWorkspaceByName(owner, item.fileName.data());
  for (size_t i = 0; i < placements->size(); ++i) {
    const ExternalPlacement& known = (*placements)[i];
    if (known.workspace != design) continue;
    Transform2D relative;
    // Storing the inverse of each known placement lets the new one be expressed relative to it. It
    // matches when a or b of that relative transform is nearly zero.
    composeTransform(item.placement, known.inverse, relative);
    if (std::fabs(relative.a) < kTurnTolerance || std::fabs(relative.b) < kTurnTolerance) {
      *found = int(i) + 1;
      break;
    }
  }
  if (*found) {
    (*map)[size_t(*slot)] = 0;
    // A matched placement is not walked again, and its map entry is 0.
    if (walk) walkSkipCurrent(walk);
    return;
  }
  ExternalPlacement added;
  added.workspace = design;
  invertTransform(item.placement, added.inverse);
  placements->push_back(added);
  (*map)[size_t(*slot)] = int(placements->size());
}

// Replaces up to three references, each ending at its closing bracket. With "AB(1) C(2)", prefix
// length 2, ref1 3, start2 7 and ref2 8, the texts "(7)" and "(9)" give "AB(7) C(9)". With a
// prefix length below 1 the first text is not used.
std::string rewriteReferences(std::string_view text, int prefixLength, int ref1, int start2, int ref2, int start3,
                              int ref3, std::string_view text1, std::string_view text2, std::string_view text3) {
  // Position just after the next closing bracket, or the end of the text if there is none.
  auto closing = [&](int from) {
    const size_t at = text.find(')', size_t(std::max(from, 0)));
    return at == std::string_view::npos ? text.size() : at + 1;
  };
  std::string out;
  size_t pos = 0;
  if (prefixLength >= 1 && size_t(prefixLength) <= text.size()) {
    out.append(text.substr(0, size_t(prefixLength)));
    pos = closing(std::max(ref1, prefixLength));
    out.append(text1);
  }
  const std::pair<int, int> later[2] = {{start2, ref2}, {start3, ref3}};
  const std::string_view texts[2] = {text2, text3};
  for (int r = 0; r < 2; ++r) {
    const auto [start, ref] = later[r];
    // A skipped reference leaves pos where it was, so its original text is still copied later. The
    // test against pos keeps replacements from overlapping or running backwards.
    if (start <= 0 || texts[r].empty() || size_t(start) < pos || size_t(start) > text.size()) continue;
    out.append(text.substr(pos, size_t(start) - pos));
    out.append(texts[r]);
    pos = closing(std::max(ref, start));
  }
  if (pos < text.size()) out.append(text.substr(pos));

  // "PICKUP a a": the pick-up of a point onto itself goes.
  const size_t pick = out.find("PICKUP");
  // Only the first "PICKUP" is looked at, and one at the very start of the text stays.
  if (pick != std::string::npos && pick > 0) {
    auto skipBlanks = [&](size_t i) {
      while (i < out.size() && out[i] == ' ') ++i;
      return i;
    };
    auto wordEnd = [&](size_t i) {
      while (i < out.size() && out[i] != ' ') ++i;
      return i;
    };
    const size_t w1 = skipBlanks(pick + 6), e1 = wordEnd(w1);
    const size_t w2 = skipBlanks(e1), e2 = wordEnd(w2);
    if (e1 > w1 && e2 > w2 && out.compare(w1, e1 - w1, out, w2, e2 - w2) == 0) {
      // One blank before the word goes too, so that "X PICKUP 5 5 Y" becomes "X Y" with a single
      // blank.
      size_t from = pick;
      if (from > 0 && out[from - 1] == ' ') --from;
      out.erase(from, e2 - from);
    }
  }
  return out;
}

// Text layers are collected under the second root and others under the first; a root is made when
// first needed. A null root pointer or a number out of range gives null.
ItemTreeNode* layerCollectionSection(EngineContext* workspace, ItemTreeNode** firstRoot, ItemTreeNode** secondRoot,
                                     std::string* layerNameText, int k, int layerClass) {
  ItemTreeNode** slot = layerClass == kTextLayerClass ? secondRoot : firstRoot;
  if (!slot) return nullptr;
  if (!*slot) *slot = newNamedSectionNode("R");
  // Filled only while still empty, so a name found for an earlier text layer is kept.
  if (layerClass == kTextLayerClass && layerNameText && layerNameText->empty())
    *layerNameText = layerName(workspace, k);
  const std::string name = "L" + std::to_string(k);
  // Layer 3 becomes section "L3" with number 400. The range is checked before the number is
  // narrowed to 16 bits.
  const int number = (k + 1) * 100;
  if (number < 1 || number > kLastItemNumber) return nullptr;
  return defineSection(newNamedSectionNode(name.c_str()), name.c_str(), int16_t(number), *slot);
}

// Replaces the target's history with copies of the source's groups in the same order. Copying a
// workspace onto itself is refused, since freeing the target's list first would destroy the
// source.
void copyUndoHistory(EngineContext* source, EngineContext* target) {
  if (!source || !target || source == target) return;
  freeUndoGroups(target, &target->undo.undoList);
  UndoGroup** slot = &target->undo.undoList;
  UndoGroup* newer = nullptr;
  for (const UndoGroup* group = source->undo.undoList; group; group = group->next) {
    UndoGroup* copied = copyUndoGroup(source, target, group);
    if (!copied) break;
    // The links are rebuilt among the copies, so that no copied group points into the source's
    // list.
    copied->previous = newer;
    copied->next = nullptr;
    *slot = copied;
    slot = &copied->next;
    newer = copied;
  }
  target->undo.undoCount = source->undo.undoCount;
}

void showOrdinaryLayers(EngineContext* workspace, EngineView* view) {
  if (!workspace || !view) return;
  LayerTable table;
  fillLayerTableForView(workspace, view, &table);
  for (int k = 0; k <= table.count && k < kLayerSlots; ++k) {
    const ItemTreeNode* section = findLayerSection(workspace, k);
    // A layer number without a section is normal here, so the status of the lookup is cleared and
    // the layer passed over.
    engineStatus().statusCode.clear();
    if (!section || !section->record) continue;
    const int16_t c = section->record->sectionClass;
    // Layers of these classes keep the shown state they had in the table; others are switched on.
    // The 13 is the same class as kTextLayerClass.
    if (c != 11 && c != 13 && c != kHiddenLayerClass) table.shown[size_t(k)] = 1;
  }
  storeLayerTable(workspace, table, &view->filter, true);
}

// Without a view only the cursor, the undo history and the current layer are set up.
void prepareWorkspaceCopy(EngineContext* source, EngineContext* copy, EngineView* view) {
  if (!copy) return;
  // The cursors are put on the copy's own root before the folded section is entered through the
  // view.
  setSectionCursor(copy, copy->root, &copy->currentSection);
  if (view) {
    setSectionCursor(copy, copy->root, &view->sectionCursor);
    setSectionCursor(copy, copy->root, &view->targetCursor);
    enterFoldedSection(copy, view);
  }
  copyUndoHistory(source, copy);
  setCurrentLayer(copy, 0);
  if (!view) return;
  restoreViewState(copy, view, false);
  view->drawQueue.clear();
  // Comes after the view state is restored, because it starts from the view's layer table and
  // stores the changed table back into the view's filter.
  showOrdinaryLayers(copy, view);
}

}  // namespace engine
