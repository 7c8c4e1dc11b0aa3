/*
 * Edits and queries whole sections of the item tree on behalf of commands. Path functions resolve
 * text to a cursor, then delete or read through the enclosing section, because an entry is found
 * by its number in the section holding it. Functions that restructure take a snapshot of entry
 * numbers first and look each node up again, since detaching or deleting may free, merge or rotate
 * nodes. Queries climb parentSection links or descend through first and second, using the stored
 * boxes to skip or choose subtrees. The current view, the current workspace and the engine status
 * are shared state: path errors are read back from the status after resolving.
 */
#include "engine/sections/section_services.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;

int16_t classOf(const ItemTreeNode* node) { return node && node->record ? node->record->sectionClass : 0; }

// Classes whose sections stand for something of their own: kept as they
// are, never collapsed into.
bool keptClass(int16_t c, int16_t highest) {
  // The upper bound differs by caller: with 2000, a class 2000 sub-section is not collapsed
  // itself, yet with 1999 its parent may still take its content.
  return c == 903 || (c >= 907 && c <= 909) || c == 991 || c == 992 || (c >= 1001 && c <= highest);
}

bool nameBeginsWith(const ItemTreeNode* node, const char* prefix) {
  return node && node->record && std::strncmp(node->record->name.data(), prefix, std::strlen(prefix)) == 0;
}

std::vector<int16_t> entryNumbers(const ItemTreeNode* section) {
  std::vector<int16_t> numbers;
  forEachEntry(section, [&](const SectionEntry& entry) { numbers.push_back(entry.number()); });
  return numbers;
}

// The numbers of the sub-section entries. Deleting an entry may move the
// nodes of others, so callers find each again by its number.
std::vector<int16_t> subSectionNumbers(const ItemTreeNode* section) {
  std::vector<int16_t> out;
  forEachSectionEntry(section, [&](ItemTreeNode* node) { out.push_back(node->firstNumber); });
  return out;
}

// Moves every entry of `from` into `to` (both sections).
void moveEntries(ItemTreeNode* from, ItemTreeNode* to) {
  // The numbers are copied before the loop because detaching changes the tree being walked. The
  // node must not be used after insertItemNode, which frees a lone leaf when its item joins
  // another leaf.
  for (int16_t n : entryNumbers(from))
    if (ItemTreeNode* node = detachEntry(from, n)) insertItemNode(node, to);
}

bool hasContent(const ItemTreeNode* section) {
  bool any = false;
  forEachEntry(section, [&](const SectionEntry&) {
    any = true;
    return false;
  });
  return any;
}

void leafLinesRightmost(const ItemTreeNode* leaf, Point2D* point, SegmentGeom* segment, bool* found) {
  forEachLeafItem(leaf, [&](Item* item) {
    const LineItem* line = asLine(item);
    if (!line) return;
    const SegmentGeom& g = line->geometry;
    Point2D p = g.end.x > g.start.x ? g.end : g.start;
    if (!isStraight(g)) {
      BoundingBox box;
      segmentBox(g, &box);
      // A box reaching beyond both ends means the arc passes through the circle's rightmost point.
      // With centre (0,0), radius 5 and ends (3,4) and (3,-4), an arc through (5,0) has xmax 5 >
      // 3, so the point becomes (5,0).
      if (box.xmax > p.x + kTol) p = {g.centre.x + g.radius, g.centre.y};
    }
    if (!*found || p.x > point->x) {
      *point = p;
      *segment = g;
      *found = true;
    }
  });
}

bool boxesApart(const BoundingBox& a, const BoundingBox& b) {
  // The tolerance widens the test, so boxes that touch or nearly touch are still compared.
  return a.xmin > b.xmax + kTol || b.xmin > a.xmax + kTol || a.ymin > b.ymax + kTol || b.ymin > a.ymax + kTol;
}

// The arguments swap at each step, so both trees are split in turn and box tests can rule out
// pairs early. Items are compared once both sides are leaves; a null child ends its branch.
void treesCross(const ItemTreeNode* a, const ItemTreeNode* b, bool* found) {
  if (*found || !a || !b || boxesApart(a->box, b->box)) return;
  if (a->kind != kLeafNode) {
    treesCross(b, a->first, found);
    treesCross(b, a->second, found);
    return;
  }
  if (b->kind != kLeafNode) {
    treesCross(b->first, a, found);
    treesCross(b->second, a, found);
    return;
  }
  forEachLeafItem(a, [&](Item* p) {
    const LineItem* lp = asLine(p);
    // This visitor returns nothing and so does not stop the walk; after a hit the remaining items
    // are passed over by this test.
    if (!lp || *found) return;
    forEachLeafItem(b, [&](Item* q) {
      const LineItem* lq = asLine(q);
      if (!lq || *found) return;
      Point2D h1, h2;
      if (intersectSegments(lp->geometry, lq->geometry, h1, h2) > 0) *found = true;
    });
  });
}

}  // namespace

int deleteSectionByPath(EngineContext* workspace, std::string_view path) {
  SectionCursor found;
  if (!workspace || !resolveFromWorkspace(workspace, path.data(), static_cast<int>(path.size()), &found)) return 0;
  ItemTreeNode* node = found.section;
  ItemTreeNode* parent = node && node->record ? node->record->parentSection : nullptr;
  if (!parent) return 0;
  // Deleting through the parent unlinks the node and refreshes the boxes above it. The node is
  // freed by this call, so found must not be used afterwards.
  deleteItemByNumber(parent, node->firstNumber);
  return 1;
}

namespace {

// The view's target cursor wins, then the workspace's current section. With neither, the cursor
// has no section and at most a workspace.
SectionCursor currentStartCursor() {
  const EngineView* view = currentView();
  if (view && view->targetCursor.section) return view->targetCursor;
  EngineContext* workspace = currentWorkspace();
  SectionCursor start = workspace ? workspace->currentSection : SectionCursor{};
  if (!start.workspace) start.workspace = workspace;
  return start;
}

// The name abbreviates the section's ten-character name.
bool abbreviates(std::string_view word, const ItemTreeNode* section) {
  if (!section->record || word.empty() || word.size() > size_t(kSectionNameLength)) return false;
  const auto& name = section->record->name;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) != std::toupper(static_cast<unsigned char>(name[i])))
      return false;
  // A word of full length has no following character to test, and reading one would run past the
  // name.
  if (word.size() == size_t(kSectionNameLength)) return true;
  const char after = name[word.size()];
  // The abbreviation must end where the name's capitals end: "MET" matches "METal" because 'a'
  // follows, but not "METAL", where 'A' follows.
  return after == ' ' || (after >= 'a' && after <= 'z');
}

}  // namespace

int deleteSectionAtPath(std::string_view path) {
  SectionCursor found;
  resolveSectionPath(path.data(), static_cast<int>(path.size()), currentStartCursor(), &found);
  if (!engineStatus().statusCode.isBlank()) return 0;
  ItemTreeNode* node = found.section;
  ItemTreeNode* parent = node && node->record ? node->record->parentSection : nullptr;
  if (!parent) return 0;
  deleteItemByNumber(parent, node->firstNumber);
  return 1;
}

int deleteSectionsByName(std::string_view text) {
  int deleted = 0;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    size_t end = at;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end == at) break;
    const std::string_view token = text.substr(at, end - at);
    at = end;
    // The last colon splits the token, so the path may hold colons itself: "A:B:VIA" gives path
    // "A:B" and name "VIA". In "A:" the name is empty and matches nothing.
    const size_t colon = token.rfind(':');
    std::string_view path = colon == std::string_view::npos ? std::string_view() : token.substr(0, colon);
    const std::string_view name = colon == std::string_view::npos ? token : token.substr(colon + 1);
    // For ":VIA" the part before the colon is empty, which would read as the current section; ":"
    // names the root instead.
    if (colon == 0) path = ":";
    SectionCursor found;
    resolveSectionPath(path.data(), static_cast<int>(path.size()), currentStartCursor(), &found);
    if (!engineStatus().statusCode.isBlank()) return deleted;
    for (int16_t n : subSectionNumbers(found.section))
      if (ItemTreeNode* sub = findSectionNode(found.section, n); sub && abbreviates(name, sub)) {
        deleteItemByNumber(found.section, n);
        ++deleted;
      }
  }
  return deleted;
}

Item* getItemByPath(std::string_view path, int16_t number, SectionCursor* cursor) {
  SectionCursor found;
  findSectionByName(path.data(), static_cast<int>(path.size()), &found);
  if (!engineStatus().statusCode.isBlank()) return nullptr;
  Item* item = nullptr;
  // The caller's cursor is written after both lookups succeed, so a failure leaves it unchanged.
  if (!getItemByNumber(found, number, &item).isBlank()) return nullptr;
  if (cursor) *cursor = found;
  return item;
}

// Depth decides between keeping and deleting. Called with 0, a direct class 99 sub-section becomes
// class 0, and its content is handled at depth 1, where class 99 is deleted. External sections are
// passed over whatever their class.
void removeClass99Sections(ItemTreeNode* node, int depth) {
  for (int16_t n : subSectionNumbers(node)) {
    ItemTreeNode* sub = findSectionNode(node, n);
    if (!sub || sub->kind == kExternalNode) continue;
    if (classOf(sub) != 99) {
      removeClass99Sections(sub, depth + 1);
    } else if (depth <= 0) {
      sub->record->sectionClass = 0;
      removeClass99Sections(sub, depth + 1);
    } else {
      deleteItemByNumber(node, n);
    }
  }
}

void collapseSingleSection(ItemTreeNode* section) {
  if (!section || !section->record) return;
  // Works bottom-up: sub-sections are cleaned and collapsed first, so a chain of single sections
  // can shrink to one level in a single call.
  for (int16_t n : subSectionNumbers(section)) {
    ItemTreeNode* sub = findSectionNode(section, n);
    if (!sub || sub->kind == kExternalNode) continue;
    if (isBoxEmpty(sub->box)) {
      deleteItemByNumber(section, n);
      continue;
    }
    if (!keptClass(classOf(sub), 2000)) collapseSingleSection(sub);
    // Collapsing may have removed the sub-section's last entry, so its content is tested again
    // here.
    sub = findSectionNode(section, n);
    if (sub && !hasContent(sub)) deleteItemByNumber(section, n);
  }
  const std::vector<int16_t> left = subSectionNumbers(section);
  // One sub-section and one entry in total means that no item stands beside it.
  if (left.size() != 1 || entryNumbers(section).size() != 1) return;
  ItemTreeNode* sub = findSectionNode(section, left.front());
  if (sub->kind == kExternalNode || !sub->record) return;
  const int16_t subClass = classOf(sub), ownClass = classOf(section);
  bool absorb = false;
  if (subClass == 991 && ownClass == 991) {
    absorb = true;
  } else if (nameBeginsWith(sub, "LYR")) {
    // The climb starts at the section itself and goes on up to the root, so a match on any
    // enclosing level is enough.
    for (const ItemTreeNode* n = section; n && n->record && !absorb; n = n->record->parentSection)
      absorb = nameBeginsWith(n, "LYR");
  } else {
    // Absorbing overwrites the section's class, so one of class 100..1999 is left nested. A class
    // 0 section around a class 5 one takes the content and becomes class 5; a class 150 section
    // does not.
    absorb = !keptClass(subClass, 1999) && !(ownClass >= 100 && ownClass <= 1999);
  }
  if (!absorb) return;
  // Copied out now because freeItemTree below frees the record holding them.
  const int16_t marginMode = sub->record->marginMode;
  const float margin = sub->record->margin;
  // The sub-section leaves before its entries arrive, so they enter an empty section and its own
  // number cannot clash with theirs. After the move only the emptied node is left to free.
  ItemTreeNode* detached = detachSectionNode(section, sub->firstNumber);
  moveEntries(detached, section);
  freeItemTree(&detached);
  // A class 991 sub-section leaves the section's class and margins as they are.
  if (subClass != 991) {
    section->record->sectionClass = subClass;
    section->record->marginMode = marginMode;
    section->record->margin = margin;
  }
}

void pushContentIntoSubsection(ItemTreeNode* section, const char* name, ItemTreeNode** out) {
  *out = nullptr;
  if (!section || !section->record) return;
  std::vector<ItemTreeNode*> moved;
  // The section is emptied before the new child goes in, so an existing entry numbered 100 cannot
  // clash with it. Each detached node stands alone and its pointer stays valid until it is
  // inserted again.
  for (int16_t n : entryNumbers(section))
    if (ItemTreeNode* node = detachEntry(section, n)) moved.push_back(node);
  SectionItem* item = newNamedSectionItem(name, 100);
  item->typeCode = section->record->sectionClass;
  item->margin = 0.0f;
  ItemTreeNode* child = nullptr;
  // The tree takes the item over: its fields are copied into a section record and the item is
  // freed, so it must not be touched after this call.
  insertItemInSection(nullptr, item, section, &child);
  if (!child) {  // could not be made: the content goes back
    for (ItemTreeNode* node : moved) insertItemNode(node, section);
    return;
  }
  for (ItemTreeNode* node : moved) insertItemNode(node, child);
  *out = child;
}

bool itemTreesIntersect(const ItemTreeNode* a, const ItemTreeNode* b) {
  bool found = false;
  treesCross(a, b, &found);
  return found;
}

bool treeRightmostLine(const ItemTreeNode* node, Point2D* point, SegmentGeom* segment) {
  *point = {-1e10f, 0.0f};
  *segment = SegmentGeom{};
  if (!node || isBoxEmpty(node->box)) return false;
  while (node && node->kind != kLeafNode) {
    const ItemTreeNode* a = node->first;
    const ItemTreeNode* b = node->second;
    if (a && isBoxEmpty(a->box)) a = nullptr;
    if (b && isBoxEmpty(b->box)) b = nullptr;
    // Without b the walk takes a, which may be null and then ends the loop. The >= keeps the first
    // child on equal xmax.
    node = !b || (a && a->box.xmax >= b->box.xmax) ? a : b;
  }
  bool found = false;
  if (node) leafLinesRightmost(node, point, segment, &found);
  if (!found) *point = {-1e10f, 0.0f};
  return found;
}

int countExternalSections(const ItemTreeNode* section) {
  int count = 0;
  forEachSectionEntry(section,
                      [&](ItemTreeNode* sub) { count += sub->kind == kExternalNode ? 1 : countExternalSections(sub); });
  return count;
}

// Suppose a section holds a plain sub-section 100, with external 50 inside, and external 200.
// Starting from 0, the search enters 100 and returns 50 with the cursor there. Called again with
// 50, it finds nothing more, climbs with after = 100 and returns 200.
bool nextExternalSection(int16_t number, int16_t* next, SectionCursor* cursor) {
  ItemTreeNode* section = cursor ? cursor->section : nullptr;
  int after = number;
  while (section) {
    ItemTreeNode* found = nullptr;
    forEachSectionEntry(section, [&](ItemTreeNode* sub) {
      if (sub->firstNumber <= after) return true;
      found = sub;
      return false;
    });
    if (found && found->kind == kExternalNode) {
      cursor->section = section;
      *next = found->firstNumber;
      return true;
    }
    if (found) {  // searched from its start
      section = found;
      // The lowest 16-bit value, so that negative entry numbers are searched too.
      after = -32768;
      continue;
    }
    ItemTreeNode* up = section->record ? section->record->parentSection : nullptr;
    if (!up) break;
    // The number must be read before section moves up, since the search in the parent resumes
    // behind it.
    after = section->firstNumber;
    section = up;
  }
  engineStatus().statusCode = platform::StatusWord(status::UILNXT);
  return false;
}

bool findClassedAncestor(const ItemTreeNode* node, const ItemTreeNode** out, int16_t* sectionClass) {
  *out = nullptr;
  *sectionClass = 0;
  // The loop does not stop at a match; a later, outer one replaces it. A class 1001 section inside
  // a class 903 one gives 903.
  for (const ItemTreeNode* n = node; n && n->record; n = n->record->parentSection) {
    const int16_t c = n->record->sectionClass;
    if ((c >= 700 && c <= 799) || (c >= 900 && c <= 1999)) {
      *out = n;
      *sectionClass = c;
    }
  }
  return *out != nullptr;
}

bool isSpecialClassSection(const ItemTreeNode* node) {
  if (!node || !node->record) return false;
  const int16_t c = node->record->sectionClass;
  return c == 991 || c == 992 || (c == 1000 && node->record->marginMode > 0) || (c >= 1001 && c <= 1999);
}

bool sectionPartInfo(const SectionCursor& cursor, SectionPartInfo* info) {
  *info = SectionPartInfo{};
  const ItemTreeNode* n = cursor.section;
  const ItemTreeNode* p = nullptr;
  const ItemTreeNode* q = nullptr;
  auto isPart = [](const ItemTreeNode* s) {
    return s && s->record && s->record->parentSection && s->record->sectionClass >= 1001 &&
           s->record->sectionClass <= 1999 && s->record->marginMode > 0;
  };
  // Afterwards p is the outermost section of the unbroken run of parts, q the one just inside it,
  // and n the first section that is not a part.
  while (isPart(n)) {
    q = p;
    p = n;
    n = n->record->parentSection;
  }
  if (p) {
    // Mode 12 gives a margin (last digit 2) and two levels. With p of class 1003 and q of class
    // 1007, part is 3 and outerPart 7. Mode 10 has two levels but no margin, so p's own number
    // goes to outerPart.
    const int m = p->record->marginMode;
    info->hasMargin = m % 10 > 0;
    info->twoLevel = m > 9;
    if (info->hasMargin) {
      info->part = p->record->sectionClass - 1000;
      info->margin = p->record->margin;
      if (info->twoLevel && q && classOf(q) >= 1001 && classOf(q) <= 1999) info->outerPart = classOf(q) - 1000;
    } else if (info->twoLevel) {
      info->outerPart = p->record->sectionClass - 1000;
    }
  }
  // True only when no part was climbed, since a mode above 0 sets at least one flag. The cursor's
  // own section may still be of class 1001..1999 without a margin mode.
  if (!info->twoLevel && !info->hasMargin) {
    const int16_t c = classOf(n);
    if (c >= 1001 && c <= 1999) info->outerPart = c - 1000;
  }
  return info->part > 0 || info->outerPart > 0;
}

void parseLayerList(std::string_view text, std::array<uint8_t, 251>* flags) {
  flags->fill(0);
  (*flags)[0] = 1;
  std::string word;
  auto take = [&] {
    if (word.empty()) return;
    char* end = nullptr;
    const long n = std::strtol(word.c_str(), &end, 10);
    // Leading digits count, so "12abc" sets flag 12. Words without a number and values outside
    // 1..250, such as 300, are ignored, which keeps the index inside the array.
    if (end != word.c_str() && n >= 1 && n <= 250) (*flags)[static_cast<size_t>(n)] = 1;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\t') take();
    else word += c;
  }
  // The last word has no blank after it to trigger the call in the loop.
  take();
}

void initSubWorkspace(EngineContext* workspace, const char* fileName) {
  if (!workspace) return;
  setWorkspaceFileName(workspace, fileName);
  workspace->useCount = 1;
  // The pointer is cleared without freeing a tree, so the workspace must not own one yet.
  workspace->root = nullptr;
  workspace->nextWorkspace = nullptr;
}

std::string partWorkspaceName(int part) {
  char text[32];
  // The longest result is 12 characters of prefix and 11 for the lowest int, 24 bytes with the
  // terminator, so 32 is enough.
  std::snprintf(text, sizeof text, "-PartNumber-%d", part);
  return text;
}

MaskItem* maskItemFromBox(const BoundingBox& box) {
  MaskItem* mask = newItemOf<MaskItem>();
  // A box of x 0..10 and y 0..4 gives position (5,2), width 10 and length 4.
  mask->position = {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  mask->direction = {1.0f, 0.0f};
  mask->width = box.xmax - box.xmin;
  mask->length = box.ymax - box.ymin;
  return mask;
}

}  // namespace engine
