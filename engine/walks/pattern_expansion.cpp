/*
 * Turns items of user line types into the pieces of their patterns while an item walk runs. Items
 * of one type that continue each other are gathered in the walk's pattern chain, so that a pattern
 * runs on across joints; the chain is flushed when an item breaks it, when another kind of item
 * comes or when the caller passes a null item. The output therefore lags behind the input, and
 * each user must make that last null call or lose the final chain. The walk also remembers the
 * type, ends and end tangent of the last line, against which the next item is compared.
 */
#include "engine/walks/pattern_expansion.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/constructed_patterns.h"
#include "engine/drawing/line_type_patterns.h"
#include "engine/drawing/pattern_flush.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/line_type_labels.h"

namespace engine {

namespace {

// Marks a line type entry that has no base type; it must not be written into an item as a type
// code.
constexpr int16_t kNoBaseType = 32767;
// Cosine of about 18 degrees: tangents that differ by more count as a corner.
constexpr float kContinuationCosine = 0.95f;
constexpr float kJointReach = 0.79375f;  // half size of the joint's search square, in output units

// The same range of user types that lineTypeLabel accepts.
bool isComposite(const Item* item) {
  return item && isLineKind(item->kind) && item->typeCode >= 41 && item->typeCode <= 79;
}

bool isBevelCode(int16_t code) { return code >= 267 && code <= 270; }

const Transform2D& currentTransform(const ItemWalk* walk) {
  return walk->frame ? walk->frame->transform : walk->transform;
}

EngineContext* walkWorkspace(const ItemWalk* walk) {
  return walk->cursor.workspace ? walk->cursor.workspace : walk->workspace;
}

// The section path of the walk, needed only where canvas parts can change a
// line type's widths.
std::string sectionPathOf(const ItemWalk* walk, const EngineContext* workspace) {
  std::string path;
  if (workspace && workspace->partCount > 0) walkPathText(walk, &path);
  return path;
}

// Reads the number after the first ":P" of the path, so a path holding ":P12" gives 12. Without
// one the part is 0.
int partOfPath(const std::string& path) {
  const size_t at = path.find(":P");
  return at == std::string::npos ? 0 : std::atoi(path.c_str() + at + 2);
}

const LineTypeEntry* entryFor(EngineContext* workspace, const ItemWalk* walk, int code) {
  return findLineTypeForPart(workspace, sectionPathOf(walk, workspace), code);
}

// Brings the chain's scale, mirroring and transform up to the walk's present position. Both
// flushPatternChain and expandPatternedLineType do this first, because the pattern pieces and the
// spacing of parallel copies depend on it.
void syncChain(ItemWalk* walk) {
  walk->patternChain.scale = walkScale(walk);
  walk->patternChain.mirrored = walkMirrors(walk);
  walk->patternChain.transform = currentTransform(walk);
}

// Start, end and the unit tangents there of a line, arc or Bezier.
struct Ends {
  Point2D start, end, startTangent, endTangent;
};

// Items of other kinds get the default values of Ends.
Ends endsOf(const Item* item) {
  Ends e;
  if (const LineItem* line = asLine(item)) {
    e.start = line->geometry.start;
    e.end = line->geometry.end;
    segmentStartTangent(line->geometry, e.startTangent);
    segmentEndTangent(line->geometry, e.endTangent);
  } else if (item && item->kind == ItemKind::Bezier) {
    CurveForm form;
    itemToCurve(*item, form);
    CurveFrame f0, f1;
    evalCurveFrame(form, 0.0f, f0);
    evalCurveFrame(form, 1.0f, f1);
    e.start = f0.point;
    e.end = f1.point;
    e.startTangent = f0.tangent;
    e.endTangent = f1.tangent;
  }
  return e;
}

// Overwrites what patternChainBreaks compares with, so it may run only after that test.
void rememberItem(ItemWalk* walk, const Item* item) {
  const Ends e = endsOf(item);
  walk->lastLineType = item->typeCode;
  walk->lastLineStart = e.start;
  walk->lastLineEnd = e.end;
  walk->lastLineTangent = e.endTangent;
}

// Both tests are needed: a full circle ends where it starts but has a length.
bool zeroLength(const Item* item) {
  const Ends e = endsOf(item);
  return pointsCoincide(e.start, e.end) && itemLength(item) < kPointTolerance;
}

// Puts the list in front of what the slot holds.
void prependList(Item* list, Item** slot);

// A chain whose type has a label text: its labels (put in front of
// labelsOut), or its parallel copies; with the first label switch the chain
// is output unexpanded in its base type. False when the type has no label.
bool flushLabelledChain(EngineContext* workspace, ItemWalk* walk, int mode, int labelMode, Item** labelsOut,
                        Item** out) {
  PatternChain& chain = walk->patternChain;
  std::string text;
  // Reads the pending item without a check; takeFlushed has made sure there is one.
  if (lineTypeLabel(labelMode, workspace, chain.pending.get(), &text) == 0) return false;
  const LineTypeEntry* e = entryFor(workspace, walk, chain.pending->typeCode);
  const LineLabelSettings& settings = lineLabelSettings();
  const bool switchesClear = !settings.outputUnexpanded && !settings.labelsDoNotCut;
  // A zipper's chain is left whole at first, so that its pattern runs through, and the finished
  // pieces are cut under the labels further down. Other types have the chain cut before it is
  // expanded.
  const bool zipper = e && e->kind == LineTypeKind::Zipper;
  // Ownership leaves the chain here, since placing the labels may free the items and put others in
  // their place. The tail is cleared with it, as it would point to a freed item.
  Item* list = chain.pending.release();
  chain.tail = nullptr;
  Item* labels = placeLineTypeLabels(labelMode, walk, !(zipper && switchesClear), &list);
  if (settings.outputUnexpanded) {
    // A type without an entry or a base type is output as type 1.
    setListType(list, e && e->baseType != kNoBaseType ? e->baseType : int16_t(1));
    *out = list;
  } else {
    chain.pending.reset(list);
    // The list may have been cut or replaced, so its last item is searched anew.
    for (chain.tail = list; chain.tail && chain.tail->next;) chain.tail = chain.tail->next;
    flushPatternChainPieces(workspace, chain, sectionPathOf(walk, workspace), mode, out);
    if (zipper && switchesClear) maskPiecesUnderLabels(labels, out);
  }
  if (labelsOut) {
    prependList(labels, labelsOut);
  } else {
    // Nobody takes the labels, so they are freed; the cuts they made in the chain stay.
    freeItemList(&labels);
  }
  return true;
}

// Empties the pending chain and returns its pieces, null when nothing is pending. With a label
// mode the labelled way is tried first, and a type without a label falls through to the plain
// flush.
Item* takeFlushed(EngineContext* workspace, ItemWalk* walk, int mode, int labelMode = 0,
                  Item** labelsOut = nullptr) {
  Item* pieces = nullptr;
  if (!walk->patternChain.pending) return nullptr;
  if (labelMode != 0 && flushLabelledChain(workspace, walk, mode, labelMode, labelsOut, &pieces)) return pieces;
  flushPatternChainPieces(workspace, walk->patternChain, sectionPathOf(walk, workspace), mode, &pieces);
  return pieces;
}

// Puts the list in front of what the slot holds.
void prependList(Item* list, Item** slot) {
  if (!list) return;
  Item* rest = *slot;
  *slot = list;
  Item* tail = list;
  while (tail->next) tail = tail->next;
  tail->next = rest;
}

// Whether the expansion of a composite item is wanted under the mode.
bool expansionWanted(const ItemWalk* walk, const LineTypeEntry* e, int mode) {
  const int kind = e ? int(e->kind) : 0;
  // Stops patterns within patterns: from the second level on, types of these kinds are no longer
  // expanded.
  if (e && kind >= 1 && kind <= 9 && walk->patternChain.patternLevel >= 2) return false;
  // When burning, a known type is expanded only if it is a side bevel.
  if (mode == kOutputBurn && e) return e->kind == LineTypeKind::SideBevel;
  return mode >= kOutputExpand;
}

// Whether a composite item whose expansion is wanted goes on to be expanded.
bool goesOn(const LineTypeEntry* e, int mode, bool tackOnly, const Item* item) {
  // False means that the item is output as it stands. That covers unknown and plain types, a
  // V-notch without a base type, incomplete types except when burning, and items without length,
  // along which no pattern can run.
  if (!e || mode == kOutputKeep) return false;
  if (e->kind == LineTypeKind::Plain) return false;
  if (e->kind == LineTypeKind::VNotch && e->baseType == kNoBaseType) return false;
  if (mode != kOutputBurn && e->kind == LineTypeKind::Incomplete) return false;
  if (tackOnly && e->kind != LineTypeKind::TackBridge) return false;
  return !zeroLength(item);
}

// Bevel items: a copy with its offset lines takes the slot.
void expandBevelItem(EngineContext* workspace, ItemWalk* walk, Item** slot, bool* changed) {
  // Works on a copy and does not free the item that was in the slot; the loops that call the
  // driver notice that it is gone from both slot and chain, and free it there.
  Item* copy = copyItem(*slot);
  const std::string path = sectionPathOf(walk, workspace);
  const float caliper = boardCaliper(workspace, partOfPath(path));
  Item* lines = expandBevelLineType(workspace, walk->patternChain, caliper, &copy);
  appendItemChain(lines, &copy);
  *slot = copy;
  *changed = true;
}

}  // namespace

// Cheap tests come first: the item must start where the last one ended and go on in nearly the
// same direction. Only then is the section searched around the joint for a third line.
bool patternChainBreaks(ItemWalk* walk, const Item* item) {
  const Ends e = endsOf(item);
  if (!pointsCoincide(e.start, walk->lastLineEnd)) return true;
  const float cosine = dotProduct(walk->lastLineTangent, e.startTangent);
  const LineTypeEntry* entry = entryFor(walkWorkspace(walk), walk, item->typeCode);
  const bool sideBevel = entry && entry->kind == LineTypeKind::SideBevel;
  // A side bevel runs on round corners and breaks only where the line nearly turns back. At a
  // right angle the cosine is 0: a side bevel continues, other types break.
  if (sideBevel ? cosine < -kContinuationCosine : cosine < kContinuationCosine) return true;
  if (!walk->cursor.section) return false;
  // A third line meeting the joint breaks the chain.
  const Transform2D& t = currentTransform(walk);
  const Point2D joint = e.start;
  const float reach = kJointReach;
  Transform2D inverse;
  // The search square is set in output units round the joint, so the inverse transform takes it
  // back to the section's own coordinates for the walk window.
  invertTransform(t, inverse);
  BoundingBox box;
  transformBox(inverse, BoundingBox{joint.x - reach, joint.x + reach, joint.y - reach, joint.y + reach}, &box);
  ItemWalk* probe = nullptr;
  startItemWalk(walk->cursor, nullptr, kPointTolerance, nullptr, false, t, true, &probe);
  setWalkWindow(box, probe);
  bool foundLast = false, foundNew = false, breaks = false, angled = false;
  for (Item* found = nextWalkItem(&probe); found; found = nextWalkItem(&probe)) {
    // Owns the found item for this turn, so that each continue below frees it as well.
    ItemPtr owned(found);
    if (!isLineKind(found->kind) || found->typeCode == 220 || found->typeCode == 221) continue;
    const Ends f = endsOf(found);
    const bool nearStart = pointDistance(f.start, joint) < reach;
    const bool nearEnd = pointDistance(f.end, joint) < reach;
    if (!nearStart && !nearEnd) continue;
    // The two lines of the joint turn up in the search too. They are known by their end points,
    // and a line lying exactly on one of them is passed over as well, but only one of the last
    // line's type sets a found flag.
    const bool isLast = pointsCoincide(f.start, walk->lastLineStart) && pointsCoincide(f.end, joint);
    const bool isNew = pointsCoincide(f.start, joint) && pointsCoincide(f.end, e.end);
    if (isLast || isNew) {
      if (found->typeCode == walk->lastLineType) (isLast ? foundLast : foundNew) = true;
      continue;
    }
    const bool startNearer = pointDistance(f.start, joint) <= pointDistance(f.end, joint);
    // The sign does not matter, since the line may run towards the joint or away from it. A line
    // in the same direction does not disturb the pattern; one at a right angle gives 0 and does.
    const float c = dotProduct(startNearer ? f.startTangent : f.endTangent, e.startTangent);
    if (std::fabs(c) < kContinuationCosine) angled = true;
  }
  endItemWalk(&probe);
  if (angled) {
    const ItemTreeNode* section = walkCurrentSection(walk);
    const int sectionClass = section && section->record ? section->record->sectionClass : 0;
    // In sections of class 901 to 1000 an angled third line is accepted, provided that both lines
    // of the joint were found with the chain's type.
    breaks = !(foundLast && foundNew && sectionClass >= 901 && sectionClass <= 1000);
  }
  return breaks;
}

// Frees the list that the slot holds before filling it, so the slot must be null or hold a list
// that may go.
void flushPatternChain(EngineContext* workspace, ItemWalk* walk, int mode, Item** out, int labelMode,
                       Item** labelsOut) {
  freeItemList(out);
  syncChain(walk);
  *out = takeFlushed(workspace, walk, mode, labelMode, labelsOut);
}

// The null item makes the driver flush only. The pieces go in front of the list because they stem
// from items that came earlier.
void flushPatternChainInto(ItemWalk* walk, Item** listSlot, int labelMode, Item** labelsOut) {
  Item* flushed = nullptr;
  bool changed = false;
  expandPatternedLineType(walk->workspace, walk, kOutputResolve, false, &flushed, &changed, labelMode, labelsOut);
  prependList(flushed, listSlot);
}

// The driver, called once per item. Afterwards the slot holds what is to be output now, with
// pieces of the earlier chain in front, and may be null. The item itself may have stayed in the
// slot, moved into the chain, which then owns it, or been replaced by a copy, so a caller has to
// check both places before freeing it.
void expandPatternedLineType(EngineContext* workspace, ItemWalk* walk, int mode, bool tackOnly, Item** itemSlot,
                             bool* changed, int labelMode, Item** labelsOut) {
  *changed = false;
  syncChain(walk);
  PatternChain& chain = walk->patternChain;
  Item* item = *itemSlot;
  if (!item) {
    *itemSlot = takeFlushed(workspace, walk, mode, labelMode, labelsOut);
    *changed = *itemSlot != nullptr;
    return;
  }
  const EngineContext* here = walkWorkspace(walk);
  if (isComposite(item)) {
    const LineTypeEntry* e = entryFor(workspace, walk, item->typeCode);
    const bool wanted = expansionWanted(walk, e, mode);
    // Items that will not be expanded, and plain types in any case, take their base type here.
    if (e && e->baseType != kNoBaseType && (!wanted || e->kind == LineTypeKind::Plain)) {
      item->typeCode = e->baseType;
      *changed = true;
    }
    if (wanted) {
      Item* flushed = nullptr;
      // With a label mode no item continues the chain, so each is flushed and labelled by itself.
      // The test also spares the search in patternChainBreaks when the type or the workspace
      // differs.
      const bool continues = chain.workspace == here && item->typeCode == walk->lastLineType && labelMode == 0;
      if (!continues || patternChainBreaks(walk, item))
        flushed = takeFlushed(workspace, walk, mode, labelMode, labelsOut);
      rememberItem(walk, item);
      const int expandMode = mode == kOutputBurn && e && e->burnType == 2 ? kOutputExpand : mode;
      if (goesOn(e, mode, tackOnly, item)) {
        *changed = true;
        if (e->kind == LineTypeKind::TackBridge) {
          // A tack bridge is expanded on its own, so whatever is still pending goes out before it
          // to keep the order.
          appendItemChain(takeFlushed(workspace, walk, expandMode, labelMode, labelsOut), &flushed);
          expandTackBridge(expandMode, chain, itemSlot, *e);
        } else if (e->repeatLength < 0.1f && e->kind != LineTypeKind::CutAndGap) {
          // A pattern repeating in less than 0.1, for instance 0.05, is not drawn out; the item
          // takes its base type and stays in the slot. Cut-and-gap types are chained whatever
          // their repeat length.
          if (e->baseType != kNoBaseType) item->typeCode = e->baseType;
        } else {
          *itemSlot = nullptr;
          // The chain takes the item over, so the slot is emptied and the item's link cleared. The
          // workspace is noted because the next item continues the chain only within the same one.
          chain.workspace = const_cast<EngineContext*>(here);
          item->next = nullptr;
          if (chain.tail)
            chain.tail->next = item;
          else
            chain.pending.reset(item);
          chain.tail = item;
        }
        // When the item went into the chain, only the pieces of the chain before it are output
        // now.
        prependList(flushed, itemSlot);
        return;
      }
      // The item is output as it stands, so a chain still pending must go out before it. If it was
      // flushed above, this adds nothing.
      appendItemChain(takeFlushed(workspace, walk, mode, labelMode, labelsOut), &flushed);
      if (flushed) *changed = true;
      prependList(flushed, itemSlot);
      return;
    }
  }
  // For an item that is no line the type becomes 0, which no user type equals, so the next
  // composite item starts a new chain.
  walk->lastLineType = isLineKind(item->kind) ? item->typeCode : int16_t(0);
  // Done before the flush, so that the earlier chain's pieces end up in front of the bevel's copy
  // and its offset lines.
  if (isLineKind(item->kind) && isBevelCode(item->typeCode)) expandBevelItem(workspace, walk, itemSlot, changed);
  Item* flushed = takeFlushed(workspace, walk, mode, labelMode, labelsOut);
  if (flushed) *changed = true;
  prependList(flushed, itemSlot);
}

// Takes the list apart and puts the results in its place. The walk supplies the transform and
// keeps the chain between items.
void expandListOnWalk(EngineContext* workspace, ItemWalk* walk, Item** list) {
  Item* result = nullptr;
  Item* tail = nullptr;
  auto take = [&](Item* pieces) {
    // An item that went into the chain may yield nothing yet; the end of the result then stays
    // where it is.
    if (!pieces) return;
    (tail ? tail->next : result) = pieces;
    for (tail = pieces; tail->next;) tail = tail->next;
  };
  Item* item = *list;
  *list = nullptr;
  while (item) {
    Item* next = item->next;
    // Unlinked first, because the driver may link pieces after the item or put it into the chain.
    item->next = nullptr;
    Item* slot = item;
    bool changed = false;
    expandPatternedLineType(workspace, walk, kOutputExpand, false, &slot, &changed, 0, nullptr);
    // Frees the item if it is neither the chain's new tail nor among the pieces, as happens with a
    // replaced bevel item.
    if (walk->patternChain.tail != item && !listContains(item, slot)) freeItem(&item);
    take(slot);
    item = next;
  }
  Item* last = nullptr;
  bool changed = false;
  // The last chain is still pending, and this call with a null item brings it out.
  expandPatternedLineType(workspace, walk, kOutputExpand, false, &last, &changed, 0, nullptr);
  take(last);
  *list = result;
}

void expandPatternedForWorkspace(EngineContext* workspace, Item** list) {
  ItemWalk* walk = startWorkspaceWalk(workspace, identityTransform());
  walk->cursor.section = nullptr;  // the list is not in a section: no third lines to look for
  expandListOnWalk(workspace, walk, list);
  endItemWalk(&walk);
}

long expandWalkInto(EngineContext* workspace, ItemWalk** walkSlot, int mode, PieceSink& sink) {
  ItemWalk* walk = *walkSlot;
  if (!walk) return 0;
  long drawn = 0;
  // Draws, counts and then frees the pieces, so the sink cannot keep pointers to them.
  auto drawList = [&](Item* list) {
    for (const Item* piece = list; piece; piece = piece->next, ++drawn) sink.drawPiece(*piece);
    freeItemList(&list);
  };
  // Holds the walk past its last item, since the final chain is still stored in it. The count is
  // lowered again just before the walk is ended.
  ++walk->keepAlive;
  for (Item* yielded = nextWalkItem(walkSlot); yielded; yielded = nextWalkItem(walkSlot)) {
    // Stored items are expanded as copies: the driver changes and keeps what it is given.
    Item* item = walk->copyMode || yielded->kind == ItemKind::Section || yielded->kind == ItemKind::End
                     ? yielded
                     : copyItem(yielded);
    bool changed = false;
    Item* slot = item;
    expandPatternedLineType(workspace, walk, mode, false, &slot, &changed, 0, nullptr);
    // A bevel item is replaced by a copy: the item itself is then neither
    // in the slot nor in the chain.
    if (walk->patternChain.tail != item && !listContains(item, slot)) freeItem(&item);
    drawList(slot);
  }
  // The flush needs a walk that still exists; if the slot has become null, there is nothing left
  // to flush or end.
  if (*walkSlot) {
    Item* last = nullptr;
    bool changed = false;
    expandPatternedLineType(workspace, walk, mode, false, &last, &changed, 0, nullptr);
    drawList(last);
    --walk->keepAlive;
    endItemWalk(walkSlot);
  }
  return drawn;
}

}  // namespace engine
