/*
 * Chooses a tool for a patterned line type from the process-wide table, then expands an item into
 * pieces and sorts and retypes them for that tool. expandItemForTool copies the item first where
 * it needs one, since the expansion frees it, then walks the pieces once, moving each to a crease,
 * other or cut list. Depending on tool and kind, the copy replaces the creases, or the creases are
 * joined over the cuts between them. The three lists reach the output in the order creases,
 * others, cuts.
 */
#include "engine/drawing/tool_sorting.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"

namespace engine {
namespace {

constexpr int16_t kSortedCutNumber = 32767;

bool patternedKind(LineTypeKind kind) {
  return kind == LineTypeKind::Wave || kind == LineTypeKind::Zigzag || kind == LineTypeKind::Scallop;
}

bool cutAndGapOrComposite(LineTypeKind kind) {
  return kind == LineTypeKind::CutAndGap || kind == LineTypeKind::Composite;
}

int16_t gapTypeOf(const LineTypeEntry& e) { return e.valueCHalves[0]; }

// Whether the tool gives the kept copy a code of its own.
bool toolTyping(const LineTypeEntry& e, int tool) {
  if (tool >= 13 || tool == 9) return false;
  return tool != 10 || patternedKind(e.kind);
}

// The type of the longest prototype piece whose type is above 1.
int16_t longestPrototypeType(const LineTypeEntry& e) {
  int16_t type = 2;
  // Starts below zero so that a piece of zero length can still be chosen. Of equally long pieces
  // the first wins, and type 2 is the answer when no piece has a type above 1.
  float longest = -1.0f;
  for (const Item* p = e.pattern.head(); p; p = p->next) {
    const float length = itemLength(p);
    if (p->typeCode > 1 && length > longest) {
      longest = length;
      type = p->typeCode;
    }
  }
  return type;
}

// Gap fillers of a base-6 entry without a gap type: copies of the item in
// the copy's code over every gap between consecutive pieces.
void fillGaps(const LineItem& item, int16_t code, Item** pieces) {
  // Collected in a list of their own and appended after the walk, so that the loop never meets a
  // filler as a piece.
  Item* fillers = nullptr;
  for (Item* p = *pieces; p && p->next; p = p->next) {
    const LineItem* a = asLine(p);
    const LineItem* b = asLine(p->next);
    if (!a || !b || pointsCoincide(a->geometry.end, b->geometry.start)) continue;
    Point2D foot;
    float from = 0.0f, to = 0.0f, offset = 0.0f;
    // Both gap ends become distances along the whole item: pieces that end at 3 and start again at
    // 5 give a filler cut from 3 to 5.
    projectPointOnSegment(a->geometry.end, item.geometry, foot, from, offset);
    projectPointOnSegment(b->geometry.start, item.geometry, foot, to, offset);
    if (to - from <= kPointTolerance) continue;
    LineItem* filler = linePieceOf(item, segmentPiece(item.geometry, from, to));
    filler->typeCode = code;
    filler->bridges = nullptr;
    appendItem(&fillers, filler);
  }
  appendItemChain(fillers, pieces);
}

struct Sorted {
  Item* creases = nullptr;
  Item* others = nullptr;
  Item* cuts = nullptr;
};

// Which list a piece goes to, with its tool type.
enum class Bin { Crease, Other, Cut };

Bin sortPiece(const LineTypeEntry& e, int tool, Item* piece) {
  const int16_t type = piece->typeCode;
  if (type == 1 || type == 3) {
    // A type 1 piece of a wave, zigzag or scallop keeps its type on tool 9; in all other cases
    // types 1 and 3 both leave as 3. Type 9 passes through the whole chain unchanged but is still
    // binned as a cut.
    if (!(type == 1 && tool == 9 && patternedKind(e.kind))) piece->typeCode = 3;
  } else if (type == 4 || type == 7 || type == 15) {
    piece->typeCode = 7;
  } else if (type == 2) {
    return Bin::Crease;
  } else if (type != 9) {
    return Bin::Other;
  }
  piece->number = kSortedCutNumber;
  return Bin::Cut;
}

}  // namespace

void mergeContinuingItems(Item** list) { mergeContinuingItems(*list, kPointTolerance, 1); }


PatternToolTable& patternToolTable() {
  static PatternToolTable table;
  return table;
}

int16_t* toolSlotForBase(PatternToolTable& table, int16_t base) {
  // The position in this list is the index into byBase, so the order must stay that of the table.
  // Index 10, after these ten, is the slot shared by 4 and 15.
  static constexpr int16_t kBases[] = {3, 5, 6, 7, 251, 252, 253, 254, 255, 256};
  for (size_t i = 0; i < std::size(kBases); ++i)
    if (kBases[i] == base) return &table.byBase[i];
  if (base == 4 || base == 15) return &table.byBase[10];
  return nullptr;
}

int patternToolOf(const LineTypeEntry& e) {
  PatternToolTable& table = patternToolTable();
  int tool = kNoTool;
  if (cutAndGapOrComposite(e.kind)) {
    if (const int16_t* slot = toolSlotForBase(table, e.baseType)) tool = *slot;
  } else if (patternedKind(e.kind)) {
    tool = table.patterned;
  }
  // With a cutLimit of 2 and the 0.005 tolerance, a cut of 2.004 stays on tool 10 and one of 2.01
  // goes to tool 9.
  if (tool == 10 && e.kind == LineTypeKind::CutAndGap && e.valueA > table.cutLimit + kPointTolerance)
    tool = 9;
  return tool;
}

int16_t toolCopyCode(const LineTypeEntry& e, int tool) {
  if (toolTyping(e, tool)) {
    switch (tool) {
      case 0: return 2;
      case 1: return 8;
      case 2: return 121;
      case 3: return 128;
      case 10: return 1;
      case 11: return 215;
      case 12: return 223;
      default: return int16_t(120 + tool);
    }
  }
  if (e.kind == LineTypeKind::Composite) return longestPrototypeType(e);
  if (e.baseType > 250) return gapTypeOf(e);
  return 2;
}

void expandItemForTool(EngineContext* workspace, PatternChain& chain, const LineTypeEntry& e, int tool, bool first,
                       bool last, PatternLands& lands, Item* item, const Item* next, Item** out) {
  const bool keepCopy = tool != 9;
  const bool typing = toolTyping(e, tool);
  const int16_t code = toolCopyCode(e, tool);
  Item* kept = nullptr;
  if (keepCopy) {
    // Taken before the expansion, which frees the item.
    kept = copyItem(item);
    kept->typeCode = code;
  }
  // A base-6 entry without a gap type on tool 9: a copy in the code is made
  // all the same, to fill the gaps between the pieces, and freed.
  Item* source = nullptr;
  if (asLine(item) && cutAndGapOrComposite(e.kind) && e.baseType == 6 && gapTypeOf(e) == 0 && tool == 9) {
    source = copyItem(item);
    source->typeCode = code;
  }
  Item* pieces = item;
  expandPatternOnItem(workspace, chain, e, kOutputTools, first, last, lands, &pieces, next);
  if (source) {
    fillGaps(*asLine(source), code, &pieces);
    freeItem(&source);
  }
  Sorted sorted;
  // Whether each cut joins two creases end to end, in the pieces' order.
  Item* bridgingCuts = nullptr;
  const Item* previous = nullptr;
  for (Item* p = pieces; p;) {
    Item* following = p->next;
    // Unlinked before it is appended, or the rest of the pieces would follow it into its list; the
    // next piece was saved above for the same reason.
    p->next = nullptr;
    const Bin bin = sortPiece(e, tool, p);
    // The previous piece has already been through sortPiece and the following one has not, but the
    // test holds for both because sortPiece leaves type 2 unchanged.
    if (bin == Bin::Cut && previous && previous->typeCode == 2 && following && following->typeCode == 2) {
      const LineItem* a = asLine(previous);
      const LineItem* c = asLine(p);
      const LineItem* b = asLine(following);
      if (a && b && c && pointsCoincide(a->geometry.end, c->geometry.start) &&
          pointsCoincide(c->geometry.end, b->geometry.start)) {
        Item* joint = copyItem(p);
        joint->typeCode = 2;
        joint->number = a->number;
        appendItem(&bridgingCuts, joint);
      }
    }
    previous = p;
    appendItem(bin == Bin::Crease ? &sorted.creases : bin == Bin::Cut ? &sorted.cuts : &sorted.others, p);
    p = following;
  }
  // When the tool gives the copy its own code, the copy stands for the cuts as well as the
  // creases, so the cuts are dropped.
  if (typing) freeItemList(&sorted.cuts);
  if (keepCopy && e.kind == LineTypeKind::Composite && !typing) {
    // The creases stay, joined over the cuts between them.
    Item* joined = nullptr;
    for (Item* c = sorted.creases; c;) {
      Item* following = c->next;
      c->next = nullptr;
      appendItem(&joined, c);
      // The joints were gathered in piece order, so only the head of their list needs comparing.
      // With creases 0 to 2 and 3 to 5 and a cut between, the joint 2 to 3 goes in after the first
      // crease and the merge can then make one crease from 0 to 5.
      if (following && bridgingCuts && pointsCoincide(asLine(c)->geometry.end, asLine(bridgingCuts)->geometry.start)) {
        Item* joint = bridgingCuts;
        bridgingCuts = joint->next;
        joint->next = nullptr;
        appendItem(&joined, joint);
      }
      c = following;
    }
    sorted.creases = joined;
    mergeContinuingItems(&sorted.creases);
    freeItem(&kept);
  } else if (keepCopy) {
    freeItemList(&sorted.creases);
    sorted.creases = kept;
  }
  // Joints that found no place, or were not wanted in this case, are still owned here.
  freeItemList(&bridgingCuts);
  appendItemChain(sorted.creases, out);
  appendItemChain(sorted.others, out);
  appendItemChain(sorted.cuts, out);
}

}  // namespace engine
