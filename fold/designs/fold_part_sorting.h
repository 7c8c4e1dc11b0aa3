#pragma once
// Sorting a flat design into fold parts: the first step of loading it into
// the 3D scene. One walk over the design's current section (in copy mode,
// through the caller's filter and design transform) sorts its items into a
// new, free-standing section tree: one section "P%d" per canvas part under a
// root named " ", each holding copies of the part's sections (under "O%d" of
// their layer) and the sub-sections "CREASES" (fold lines), "SPRULES"
// (special rules and pattern pieces), "EXPBEZ" (Beziers replaced by arcs),
// "PARROWS" (arrows of arrow sections) and "TAPES" (tear tapes).
//
// Order: part count and slots (fold_parts.h), the saved fold identities, the
// walk (sections decide the slot and the current sub-section; every line or
// Bezier is classified by its line type and fold kind), then per slot the
// special rules are sorted, the named sub-sections made, and the creases
// fitted to the part (collinear gaps closed, crease ends moved onto the
// outline, crease_gaps.h) and checked against the part's own items (pieces
// lying on them dropped, pieces crossing them split) before they become
// "CREASES".
//
// Layers of the walk: depth-1 sections are layers ("O<n>" or the standard
// layer); part sections "P<n>" lie at depth 2 in an "O" layer and at depth 3
// in the standard layer; sections at depth 1, and at depth 2 of the standard
// layer (but those named "D..."), are not copied.
//
// With chains asked for, the lines of the fold kinds of each part (tear
// lines, "TEARF" creases, type 205, patterned lines kept whole but of the
// wide kind) are prepared with the part's creases and special rules into
// the part's chains (buildPartChains: part_chains.h) and handed back, with
// the creases that touch nothing as chains of their own; the lines of tear
// strips come back with the items handed back, their kind as the status.
// With a reference list, wide bends and V-notch lines add their
// references. With a 3D workspace the design's outline chains (its cut
// lines, outline_chains.h) are built first: a cut lying on them is a fold
// element (a fold kind makes it a perforation), and the bridges of those
// lying in a part become its bend pieces. Lines of a part lying on one of its creases
// longer than 25, when more than 20 of them do (a crease drawn over a row
// of cut pieces), are taken out of the part before the creases are checked
// against it.
//
// Ownership: the result owns the root and everything under it, the crease
// copies with their identity records (which the fold building reads) and
// the items handed back (marker circles of the gap routines). The source
// workspace is only read; its part count stays as it is.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"
#include "fold/creases/fold_parts.h"
#include "fold/creases/folds_from_creases.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct ItemFilter;
}  // namespace engine

namespace fold {

struct ChainListFree {
  void operator()(engine::Chain* chains) const;
};
using ChainListPtr = std::unique_ptr<engine::Chain, ChainListFree>;

struct FoldPartsRequest {
  engine::EngineContext* source = nullptr;  // the flat design's workspace; only read
  engine::EngineContext* scene = nullptr;   // the 3D workspace, or null
  // null: every item; its item-number ranges choose the sections of the
  // walked section.
  const engine::ItemFilter* filter = nullptr;
  const FoldToleranceSettings* settings = nullptr;              // null: read from the source's variables
  engine::Transform2D transform = engine::identityTransform();  // carries the board side's mirror
  bool wantIdentities = false;                                  // identity records of the crease copies
  // Lines of the fold kinds (tear lines, "TEARF" creases, lines of type 205
  // and patterned lines kept whole) come back as chains, each item with its
  // kind's number in its layer (205 keeps its own).
  bool wantChains = false;
  engine::Item** toolLines = nullptr;  // out: copies of the tool lines (caller's), or null
  // The profile of the design's edge-band line type comes back as its
  // line-type list (buildLineTypeList).
  bool wantLineTypes = false;
  // In and out, or null: the references of the design's bends (wide bends
  // and V-notch lines) are appended (makeBendReferences) and join the root;
  // with any reference, bevel lines too narrow to bend are handed back with
  // status 20 and bends that gave no reference with status 19.
  engine::Item** references = nullptr;
};

struct FoldPartsResult {
  engine::ItemTreePtr root;                          // " " with the parts "P%d" numbered n + 1
  engine::ItemListPtr creaseCopies;                  // the crease copies, in walk order
  std::vector<RecordedCrease> creases;               // one per copy (identity records when asked for)
  engine::ItemListPtr handedBack;                    // marker circles of the gap routines
  ChainListPtr chains;                               // when asked for; userWord: the part's number
  engine::ItemListPtr lineTypes;                     // when asked for: the edge-band profile, or null
  int32_t lineTypeCount = 0;                         // its items; 0 without one
  int32_t lineTypeColour = 0;                        // the profile's COLOR
  engine::EngineContext* foldStateSource = nullptr;  // the source, when identities were asked for
  float creaseExtension = 0.0f;
  int32_t partCount = 0;
  int32_t status = 0;  // untouched (0) unless a builder reports one, or 19 or 20
};

inline constexpr int32_t kLeftOverBendStatus = 19;
inline constexpr int32_t kNarrowBendStatus = 20;

// Sorts the design; a design without any qualifying item still gives the
// root (with no parts).
FoldPartsResult prepareFoldParts(const FoldPartsRequest& request);

// A reference item of a bend (a wide bend or a V-notch line) of the part:
// a copy of its line or arc with marker 0 and the part's number as its
// layer, appended to the references. A bend of another kind (a Bezier)
// gives none: its copy goes to the left-over list (freed without one).
void makeBendReferences(int32_t part, const engine::Item& bend, engine::Item** references,
                        engine::Item** leftOver);
// Copies of the references join the root section as items, numbered one
// hundredth apart after its last entry.
void addReferencesToRoot(const engine::Item* references, engine::ItemTreeNode* root);

// The line-type list of a load: the profile design of the user line type
// of that definition number ("TYPES.TP<n>.WNAME$", its colour from COLOR:
// loadLineTypeProfile), null for a number of 0 or less or without a
// profile; *count takes the number of its items.
engine::ItemListPtr buildLineTypeList(engine::EngineContext* workspace, int32_t typeNumber, int32_t* count,
                                      int32_t* colour);

// The line types that go on to the sorting of a line (the rest are dropped):
// 1-6, 8, 9, 14, 15, 41..79, 205, 206, 223, 224 and 251..256.
bool isSortedLineType(int16_t lineType);

}  // namespace fold
