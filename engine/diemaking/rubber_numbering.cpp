/*
 * Sorts rubber pieces into groups of equal shape and writes the group numbers into the section
 * names. Each type goes through three passes: pieces get a temporary "Z" mark as they are matched,
 * the groups are ordered by size, and the marks are replaced by the final "N" numbers. The marks
 * keep old and new numbers apart while names are being rewritten. The check for lost numbers only
 * reads names and starts the whole regrouping when one fails. Lookups and variable reads clear the
 * engine status behind them, since a missing section or variable is an ordinary case here.
 */
#include "engine/diemaking/rubber_numbering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/list_matching.h"
#include "engine/layers/layout_parts.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kSameSize = 0.02f;
constexpr int16_t kLastTypeNumber = 14900;  // type sections lie below item 149.00

// The name field has a fixed length: a longer name is cut and a shorter one filled with blanks, so
// nothing of the old name remains.
void rename(ItemTreeNode* node, const std::string& name) {
  if (!node || !node->record) return;
  for (size_t i = 0; i < size_t(kSectionNameLength); ++i) node->record->name[i] = i < name.size() ? name[i] : ' ';
}

// The index of the last character above a blank, or npos.
size_t lastNonBlank(const std::string& name) {
  for (size_t i = name.size(); i > 0; --i)
    if (static_cast<unsigned char>(name[i - 1]) > 32) return i - 1;
  return std::string::npos;
}

std::string padded(std::string text) {
  text.resize(size_t(kSectionNameLength), ' ');
  return text;
}

// The first type n = 1, 2, ... of profile 3; the search stops at the first
// type without a profile. 0 for none.
int coverType(EngineContext* workspace) {
  // The profile is rounded before the comparison, so 2.6 counts as 3. A gap in the numbering ends
  // the search even if later types exist.
  for (int n = 1;; ++n) {
    float profile = 0.0f;
    if (!readRubberNumber(workspace, "RUBT.R%d.PROFIL", n, profile)) return 0;
    if (std::lround(profile) == 3) return n;
  }
}

// Gives null for a null section, so that lookups can be nested without a check between them.
ItemTreeNode* child(EngineContext* workspace, ItemTreeNode* section, const char* name) {
  ItemTreeNode* found = section ? lookupSection(workspace, section, name) : nullptr;
  clearStatus(engineStatus());
  return found;
}

struct Piece {
  ItemTreeNode* node = nullptr;
  ItemListPtr items;
  BoundingBox box{};
  int mark = 0;
};

Transform2D shiftTo(float x, float y) { return Transform2D{x, y, 1.0f, 0.0f, 0.0f, 1.0f}; }

// Whether o has f's shape under one of the transforms about f's lowest
// corner.
bool sameShape(const Piece& f, const Piece& o, bool reversible) {
  const BoundingBox& a = f.box;
  const BoundingBox& b = o.box;
  if (std::fabs((a.xmax - a.xmin) - (b.xmax - b.xmin)) >= kSameSize) return false;
  if (std::fabs((a.ymax - a.ymin) - (b.ymax - b.ymin)) >= kSameSize) return false;
  const float x0 = a.xmin;
  const float y0 = a.ymin;
  // The first try is a plain shift; the second is a half turn that takes x to b.xmax + x0 - x.
  // With a from 10 to 30 and b from 50 to 70 that is 80 - x, so 10 lands on 70 and 30 on 50, and
  // the boxes coincide.
  std::vector<Transform2D> tries{shiftTo(b.xmin - x0, b.ymin - y0),
                                 Transform2D{b.xmax + x0, b.ymax + y0, -1.0f, 0.0f, 0.0f, -1.0f}};
  if (reversible) {
    tries.push_back(Transform2D{b.xmax + x0, b.ymin - y0, -1.0f, 0.0f, 0.0f, 1.0f});
    tries.push_back(Transform2D{b.xmin - x0, b.ymax + y0, 1.0f, 0.0f, 0.0f, -1.0f});
  }
  for (const Transform2D& t : tries)
    if (transformedListMatches(f.items.get(), t, o.items.get())) return true;
  return false;
}

// Only a "Z" name has a mark. A piece already given its "N" number yields -1, which no group mark
// equals because marks start at 1.
int markOf(const std::string& name) {
  int m = 0;
  int g = 0;
  return std::sscanf(name.c_str(), "R%dZ%d", &m, &g) == 2 ? g : -1;
}

}  // namespace

std::string rubberSectionName(const ItemTreeNode* node) {
  if (!node || !node->record) return {};
  std::string name(node->record->name.data(), kSectionNameLength);
  // For a name of blanks only, npos + 1 wraps to 0 and the whole name is erased.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

bool readRubberNumber(EngineContext* workspace, const char* format, int n, float& value) {
  char name[48];
  std::snprintf(name, sizeof name, format, n);
  const bool found =
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) == 1 &&
      engineStatus().statusCode.isBlank();
  clearStatus(engineStatus());
  return found;
}

Item* rubberPieceItems(EngineContext* workspace, ItemTreeNode* section, const Transform2D& t) {
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, nullptr, false, t, true, &walk);
  Item* items = nullptr;
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    if (isLineKind(item->kind))
      appendItem(&items, item);
    else
      freeItem(&item);
  }
  endItemWalk(&walk);
  clearStatus(engineStatus());
  return items;
}

int highestRubberType(const ItemTreeNode* rubber) {
  int highest = 0;
  for (ItemTreeNode* type : childSections(const_cast<ItemTreeNode*>(rubber))) {
    if (type->firstNumber >= kLastTypeNumber) continue;
    const std::string name = rubberSectionName(type);
    if (name.rfind("RT", 0) != 0) continue;
    int n = 0;
    if (std::sscanf(name.c_str(), "RT%d", &n) != 1) n = 0;  // a name that does not read counts as 0
    highest = std::max(highest, n);
  }
  return highest;
}

// "R5N3A" with g = 12 becomes "R5Z12A": the closing letter is put back behind the mark. A name
// without an older mark, such as "R5", is kept whole and becomes "R5Z12".
std::string markedPieceName(const std::string& name, int g) {
  const size_t last = lastNonBlank(name);
  const char letter = last != std::string::npos && name[last] >= 'A' && name[last] <= 'Z' ? name[last] : 0;
  size_t from = last == std::string::npos ? 0 : last + 1;
  // The last character is left out of the search, as it may be a closing letter "N" or "Z" and no
  // mark.
  for (size_t i = 0; last != std::string::npos && i < last; ++i)
    if (name[i] == 'N' || name[i] == 'Z') {
      from = i;
      break;
    }
  char mark[24];
  if (letter)
    std::snprintf(mark, sizeof mark, "Z%d%c", g, letter);
  else
    std::snprintf(mark, sizeof mark, "Z%d", g);
  return padded(name.substr(0, from) + mark);
}

std::string numberedPieceName(const std::string& name, int k) {
  const size_t last = lastNonBlank(name);
  if (last == std::string::npos) return padded(name);
  // The search starts one before the last character, so that a closing letter "Z" is not taken for
  // the mark. "R5Z12A" with k = 2 finds the "Z" at index 2 and becomes "R5N2A"; without a usable
  // mark the name comes back unchanged apart from padding.
  const size_t z = name.rfind('Z', last - (last > 0 ? 1 : 0));
  if (z == std::string::npos || z == 0 || z >= last) return padded(name);
  const char letter = name[last] >= 'A' && name[last] <= 'Z' ? name[last] : 0;
  char number[24];
  if (letter)
    std::snprintf(number, sizeof number, "N%d%c", k, letter);
  else
    std::snprintf(number, sizeof number, "N%d", k);
  return padded(name.substr(0, z) + number);
}

std::vector<RubberGroup> regroupRubberPieces(EngineContext* workspace) {
  std::vector<RubberGroup> result;
  if (!workspace || !workspace->root) return result;
  ItemTreeNode* rubber = child(workspace, workspace->root, "RUBBER");
  ItemTreeNode* cover = child(workspace, child(workspace, workspace->root, "RCOVER"), "COVER");
  int count = rubber ? highestRubberType(rubber) : 0;
  int coverIndex = -1;
  if (cover && !childSections(cover).empty()) {
    const int n = coverType(workspace);
    // The cover stands in for the type with profile 3, and the section "RT<n>" of that number is
    // then not visited. The count grows when that number lies above the highest rubber type.
    if (n > 0) coverIndex = n - 1;
    if (coverIndex >= count) count = coverIndex + 1;
  }
  for (int i = 0; i < count; ++i) {
    ItemTreeNode* typeSection = nullptr;
    if (i == coverIndex) {
      typeSection = cover;
    } else if (rubber) {
      char name[16];
      std::snprintf(name, sizeof name, "RT%d", i + 1);
      typeSection = child(workspace, rubber, name);
    }
    if (!typeSection) continue;
    float reversibleValue = 0.0f;
    const bool reversible =
        i != coverIndex && readRubberNumber(workspace, "RUBT.R%d.REVBL", i + 1, reversibleValue) && reversibleValue > 0.0f;
    std::vector<Piece> pieces;
    for (ItemTreeNode* node : childSections(typeSection)) {
      Piece piece;
      piece.node = node;
      piece.items.reset(rubberPieceItems(workspace, node, identityTransform()));
      piece.box = node->box;
      pieces.push_back(std::move(piece));
    }
    if (pieces.empty()) continue;
    // Numbers continue from type to type: with 4 groups so far, the next type starts at 5. A
    // group's final number is thus its index in the result plus 1.
    const int before = static_cast<int>(result.size());
    std::vector<RubberGroup> groups;
    std::vector<bool> taken(pieces.size(), false);
    // Each piece is compared with the first piece of a group, not with its other members, so small
    // differences cannot add up along a chain.
    for (size_t f = 0; f < pieces.size(); ++f) {
      if (taken[f]) continue;
      taken[f] = true;
      const int g = before + static_cast<int>(groups.size()) + 1;
      const BoundingBox& box = pieces[f].box;
      groups.push_back(RubberGroup{static_cast<int16_t>(i), box.xmax - box.xmin, box.ymax - box.ymin, pieces[f].node});
      rename(pieces[f].node, markedPieceName(rubberSectionName(pieces[f].node), g));
      for (size_t o = f + 1; o < pieces.size(); ++o) {
        if (taken[o] || !sameShape(pieces[f], pieces[o], reversible)) continue;
        taken[o] = true;
        rename(pieces[o].node, markedPieceName(rubberSectionName(pieces[o].node), g));
      }
    }
    // Largest first: for each last place, the smallest group of those up to
    // it (the place itself unless another is strictly smaller) goes there.
    for (size_t k = groups.size(); k-- > 1;) {
      size_t smallest = k;
      // Size is the longer side, so a group of 5 by 40 goes before one of 30 by 30. Sizes 10, 30,
      // 20 become 20, 30, 10 and then 30, 20, 10.
      float value = std::max(groups[k].width, groups[k].height);
      for (size_t j = 0; j < k; ++j) {
        const float v = std::max(groups[j].width, groups[j].height);
        if (v < value) {
          value = v;
          smallest = j;
        }
      }
      std::swap(groups[k], groups[smallest]);
    }
    for (size_t d = 0; d < groups.size(); ++d) {
      // The swaps moved the groups away from the order of their marks, so the mark is read back
      // from the representative's name. It has to be read before the inner loop renames that piece
      // too.
      const int g = markOf(rubberSectionName(groups[d].representative));
      const int k = before + 1 + static_cast<int>(d);
      for (Piece& piece : pieces) {
        const std::string name = rubberSectionName(piece.node);
        // A renamed piece has no "Z" mark left, so a later group whose mark equals this k cannot
        // pick it up again.
        if (markOf(name) == g) rename(piece.node, numberedPieceName(name, k));
      }
    }
    result.insert(result.end(), groups.begin(), groups.end());
  }
  return result;
}

bool ensureRubberNumbering(EngineContext* workspace) {
  if (!workspace || !workspace->root) return false;
  ItemTreeNode* rubber = child(workspace, workspace->root, "RUBBER");
  if (!rubber) return false;
  std::vector<ItemTreeNode*> sections;
  for (ItemTreeNode* type : childSections(rubber)) {
    int n = 0;
    if (std::sscanf(rubberSectionName(type).c_str(), "RT%d", &n) == 1 && n >= 0) sections.push_back(type);
  }
  if (ItemTreeNode* cover = child(workspace, child(workspace, workspace->root, "RCOVER"), "COVER"))
    sections.push_back(cover);
  bool lost = false;
  for (ItemTreeNode* section : sections)
    for (ItemTreeNode* piece : childSections(section)) {
      int m = 0;
      int k = 0;
      // A name left at "R5" or "R5Z3" counts as lost too, and one such piece is enough to renumber
      // all types.
      if (std::sscanf(rubberSectionName(piece).c_str(), "R%dN%d", &m, &k) != 2) lost = true;
    }
  if (!lost) return false;
  regroupRubberPieces(workspace);
  return true;
}

}  // namespace engine
