/*
 * Writes corner closures, corners, fold groups and mates to the trace sink as formatted lines,
 * most with the matching element attached. The widest walk takes each closure entry of a design in
 * turn and calls the mate and corner dumps for its parts, so their output nests between its own
 * headings. Labels are built in stack buffers that are reused, so a label holds only until the
 * next one is formatted in the same buffer. Counts read from the model are clamped to their array
 * sizes before they index, and the model itself is only read.
 */
#include "fold/closure_styles/gusset_dumps.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/base/point2d.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/model/trace_sink.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// A dump's own line buffer.
struct Line {
  // Each call overwrites this one buffer, so the returned pointer is good only until the next call
  // on the same Line. Text longer than the buffer is cut off and still ends in a null.
  char text[kTraceBufferSize];
  // The format attribute counts the hidden object argument as 1, which makes the format string
  // argument 2 and the values start at 3.
  const char* operator()(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
  }
};

// A lookup result of 0 or less counts as not in the design, so a null or removed fold is left out
// without a line of its own.
void showFold(const char* label, const SceneDesign* design, const Fold* fold) {
  if (fold && getFoldIndex(design, fold) > 0) traceSink(label, TraceElement{fold});
}

void showFace(const char* label, const SceneDesign* design, const Face* face) {
  if (face && getFaceIndex(design, face) > 0) traceSink(label, TraceElement{face});
}

// Item lists get only a null test; there is no design membership check as there is for folds and
// faces.
void showItems(const char* label, const engine::Item* items) {
  if (items) traceSink(label, TraceElement{items});
}

// The corner as debug5fold writes it, the switch already tested; without
// its cross line when the caller has named the corner already.
void showCorner(const char* label, const SceneDesign* design, const FoldCorner* corner,
                bool crossLine = true) {
  if (!corner) return;
  Line line;
  if (crossLine && corner->cross) traceSink(line("%s cross", label ? label : ""));
  traceSink("cenpt", TraceElement{corner->point});
  // The stored count may exceed the slots, so the smaller of the two bounds the loop. Labels are
  // numbered by slot from 1: if folds[1] is skipped, the dump shows fold1 and then fold3.
  const int32_t folds = corner->foldCount < kCornerFoldSlots ? corner->foldCount : kCornerFoldSlots;
  for (int32_t i = 0; i < folds; ++i) showFold(line("fold%d", i + 1), design, corner->folds[i]);
  // All face slots are walked, not a count of them, since empty ones may lie between filled ones.
  for (int32_t slot = 1; slot <= kCornerFoldSlots; ++slot) {
    const Face* face = corner->faces[slot - 1];
    if (!face || getFaceIndex(design, face) == 0) continue;
    // slot counts from 1 while glueFaceIndex counts from 0: a glueFaceIndex of 2 labels faces[2]
    // as gluetoface3.
    const bool glueTo = corner->glueFaceIndex == slot - 1;
    traceSink(line(glueTo ? "gluetoface%d" : "face%d", slot), TraceElement{face});
  }
}

// A fold group of kind above 7 (or of kind 2 while a group of kind 8 or more
// exists) holding a face the design no longer has.
bool hasStaleGroupFace(const SceneDesign* design) {
  // This needs a pass of its own, because a group of kind 2 may stand in the list before the group
  // of kind 8 or more that brings it into the check.
  bool highKinds = false;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) highKinds = highKinds || g->kind >= 8;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    // With kinds 2 and 5 alone nothing is checked; add a group of kind 9 and both the 9 and the 2
    // are, while the 5 is still passed over.
    if (!(g->kind > 7 || (g->kind == 2 && highKinds))) continue;
    const int32_t faces = g->faceCount < kFoldGroupSlots ? g->faceCount : kFoldGroupSlots;
    for (int32_t i = 0; i < faces; ++i)
      if (g->faces[i] && getFaceIndex(design, g->faces[i]) == 0) return true;
  }
  return false;
}

}  // namespace

void debug5fold(const char* label, const SceneDesign* design, const FoldCorner* corner) {
  if (!traceEnabled()) return;
  showCorner(label, design, corner);
}

void debug5folds(const char* label, const SceneDesign* design, const FoldCorner* corners, int32_t count) {
  (void)label;
  if (!traceEnabled() || !corners) return;
  // The names need a buffer apart from the one inside showCorner, which reads this label while it
  // formats its own lines.
  Line name;
  for (int32_t i = 0; i < count; ++i) showCorner(name("f5fold%d", i), design, &corners[i]);
}

void debug5foldGroups(const char* label, const SceneDesign* design, const FoldCorner* corners,
                      const CornerGroup* groups, int32_t first, int32_t end) {
  (void)label;
  if (!traceEnabled() || !corners || !groups) return;
  Line line;
  // The range is half open, and the caller must keep it inside the groups array: 0 and 2 dump
  // group0 and group1.
  for (int32_t g = first; g < end; ++g) {
    traceSink(line("group%d", g));
    const int32_t members = groups[g].count < kCornerGroupMembers ? groups[g].count : kCornerGroupMembers;
    for (int32_t m = 0; m < members; ++m) {
      // Members are indices into corners, with a negative one marking an unused place. The number
      // shown after f5fold is this index, not the position within the group.
      const int32_t c = groups[g].members[m];
      if (c < 0) continue;
      Line name;
      // Both formats take the same one integer. The cross word is put here, which is why
      // showCorner is told below to leave out its cross line.
      name(corners[c].cross ? "f5fold%d cross" : "f5fold%d", c);
      traceSink(name.text);
      showCorner(name.text, design, &corners[c], false);
    }
  }
}

void debugFgroupsMates(const SceneDesign* design) {
  if (!design) return;
  Line line;
  // The trace switch is not tested here, so a design with many groups costs formatting time even
  // when tracing is off.
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    traceSink(line("fgroup gtype %d", g->kind), TraceElement{g});
    const int32_t folds = g->foldCount < kFoldGroupSlots ? g->foldCount : kFoldGroupSlots;
    for (int32_t i = 0; i < folds; ++i) showFold(line("fold%d", i + 1), design, g->folds[i]);
    const int32_t faces = g->faceCount < kFoldGroupSlots ? g->faceCount : kFoldGroupSlots;
    for (int32_t i = 0; i < faces; ++i) showFace(line("face%d", i + 1), design, g->faces[i]);
  }
  traceSink("qmates");
  for (const Mate* m = design->mates; m; m = m->nextInDesign) {
    // The text is copied into a string because the later calls of line reuse the buffer. A
    // finished line might read: mate X fac3 ms1 nfg2 ab0 opp f5 fg8 fg2.
    std::string text = line("mate %s fac%d ms%d nfg%d ab%d", m->name.data(), m->faceNumber, m->state,
                            m->slotCount, m->priority);
    if (m->partner) text += line(" opp f%d", m->partner->faceNumber);
    // nfg shows the stored slot count, while the fg parts list only filled slots within the array,
    // so there can be fewer of them than nfg says.
    const int32_t refs = m->slotCount < kMateSlotRefs ? m->slotCount : kMateSlotRefs;
    for (int32_t i = 0; i < refs; ++i)
      if (const auto* group = static_cast<const FoldGroup*>(m->slotRefs[i]))
        text += line(" fg%d", group->kind);
    traceSink(text.c_str(), TraceElement{m});
  }
}

void debugmates1(engine::EngineContext* workspace, const char* label, const SceneDesign* design) {
  (void)label;
  if (!design) return;
  const int32_t position = getDesignIndex(workspace, design);
  Line line;
  int32_t number = 0;
  for (const Mate* m = design->mates; m; m = m->nextInDesign) {
    ++number;
    traceSink(line("mate%d %s d%df%d t%d ms%d nfg%d ab%d", number, m->name.data(), position, m->faceNumber,
                   m->kind, m->state, m->slotCount, m->priority),
              TraceElement{m});
    showItems("matelines", m->items);
    showFace(line("d%d", position), design, m->face);
    // The partner may belong to another design, and its face passes the membership test only in
    // that one; the mate's own design is used when the partner names none.
    if (m->partner && m->partner->face)
      showFace("oppface", m->partner->design ? m->partner->design : design, m->partner->face);
    if (m->boundFold) showItems("matefold", m->boundFold->lineItems);
    traceSink("matecen", TraceElement{m->anchor});
  }
}

void debug5fclosure(engine::EngineContext* workspace, const SceneDesign* design, const char* label) {
  if (!traceEnabled() || !design || !design->fiveFoldClosure) return;
  const FiveFoldClosureData& block = *design->fiveFoldClosure;
  Line line;
  traceSink("faces", TraceElement{design});
  // The mated flag is taken from the first closure entry alone, even when several entries follow.
  traceSink(line("folds orthog %d qMated %d", block.qOrthogonal, block.closures[0].qMated));
  const int32_t entries = block.qnclosure < kMaxFiveFoldClosures ? block.qnclosure : kMaxFiveFoldClosures;
  for (int32_t c = 0; c < entries; ++c) {
    const FiveFoldClosure& entry = block.closures[c];
    // The check covers the whole design, so the verdict is the same for each entry. The number
    // printed is the unclamped qnclosure, which shows an out-of-range count as it is stored.
    traceSink(line(hasStaleGroupFace(design) ? "foldgroups bad qnclosure %d" : "foldgroups ok qnclosure %d",
                   block.qnclosure));
    const int32_t corners = entry.n5folds < kClosureCorners ? entry.n5folds : kClosureCorners;
    for (int32_t g = 0; g < corners; ++g) {
      // The label is formatted before the null test because an empty slot still gets its line,
      // just without an element.
      line("FoldGroup%d cl%d", g, c);
      if (entry.foldGroups[g])
        traceSink(line.text, TraceElement{static_cast<const FoldGroup*>(entry.foldGroups[g])});
      else
        traceSink(line.text);
    }
    // These are all the design's mates, not just those of this entry, so they repeat under each
    // entry.
    debugmates1(workspace, "mates", design);
    traceSink(line("align5fold cl%d", c));
    debug5folds(label, design, entry.corners.data(), corners);
    traceSink("mainfolds");
    for (const Fold* f : entry.mainfold) showFold("fold", design, f);
    traceSink("sidefolds");
    for (const Fold* f : entry.sidefold) showFold("fold", design, f);
    // The angles come from the first bend face only. Without curve parameters 180 is shown for
    // both; a part angle of 1.5708 radians prints as 90.00.
    if (const Face* bend = entry.bendFaces[0]) {
      const CurveParams* params = bend->curveParams;
      const double a1 = params ? params->part1Angle * kDegreesPerRadian : 180.0;
      const double a2 = params ? params->part2Angle * kDegreesPerRadian : 180.0;
      traceSink(line("BendFace angle %4.2f %4.2f", a1, a2));
    } else {
      traceSink("BendFace null");
    }
    for (const Face* bend : entry.bendFaces) showFace("BendFace", design, bend);
  }
}

}  // namespace fold
