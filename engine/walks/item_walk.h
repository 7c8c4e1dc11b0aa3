#pragma once
// The item walk: the engine's iterator over the items of a section and
// everything nested in it. It descends the section tree in item-number
// order, prunes subtrees by a search window, selects items by a filter,
// item-number ranges, a depth limit and the section rules of the design,
// passes through external sections into other workspaces (with their
// placement), and yields the stored items or copies in outer coordinates.
// With the area windows (box, none) it also yields a SECTION item on
// entering a section and an END item on leaving it.
//
// Ownership of yielded items: in copy mode every item is new and the caller
// frees it; otherwise leaves are the stored items (not to be freed) and
// SECTION and END items are new and the caller frees them.
//
// Walks come from a pool; a walk ends itself when exhausted or when the
// status word it reports into is set ("RECINC" for an external section that
// includes a workspace already being walked, "UWSLEV" for more nested
// external sections than a cursor holds, "UIDSUR" for more item ranges than
// its table holds, "ZZSTOP" on interruption). That word is the one given to
// startItemWalk, else the engine's.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/point2d.h"
#include "engine/drawing/pattern_chain.h"
#include "engine/filters/filter_services.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_cursor.h"
#include "engine/walks/window_tests.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The node stack and the level marks start with this many entries and grow
// with the depth of the tree: a walk has no depth limit.
constexpr int kWalkStackSize = 64;
constexpr int kWalkLayerFlags = 251;

// Bits of a level mark.
constexpr uint8_t kClassMark = 1;
constexpr uint8_t kPartMark = 2;

// Owns its frames and pending item: not copyable.
struct ItemWalk {
  ItemWalk() = default;
  ItemWalk(const ItemWalk&) = delete;
  ItemWalk& operator=(const ItemWalk&) = delete;
  int16_t level = 0;
  int32_t windowMode = kWindowNone;
  bool firstStep = false;
  WalkFrame* frame = nullptr;
  int top = 0;
  bool enterNext = false;
  bool skipCurrent = false;
  bool copyMode = false;
  bool crossesWindow = false;
  bool reportCrossing = false;
  bool noExternal = false;    // do not enter external sections
  bool skipClass99 = false;   // skip sections of class 99
  bool loadImages = false;
  SectionCursor cursor;
  std::vector<ItemTreeNode*> nodes = std::vector<ItemTreeNode*>(kWalkStackSize);  // 1..top used
  std::vector<uint8_t> yielded = std::vector<uint8_t>(kWalkStackSize);  // a SECTION was yielded for the node
  // The leaves of a section-free group, taken in one pass when the window
  // and the number ranges pass all of them (their items are yielded in turn
  // from the stack slot runTop, above the group); runNext is the leaf being
  // yielded and runItem the index of its next item, runTop 0 while no run
  // is open. runPending is scratch for the pass.
  std::vector<ItemTreeNode*> run;
  std::vector<ItemTreeNode*> runPending;
  size_t runNext = 0;
  int runTop = 0;
  int runItem = 0;
  // The leaf on top of the stack whose items are being yielded one by one
  // (null when none), the index of its next item, and the index of the item
  // last yielded from the leaf on top (in a run or not).
  ItemTreeNode* openLeaf = nullptr;
  int leafNext = 0;
  int currentIndex = 0;
  bool runPlain = false;  // the rules pass the run's items as stored (nextRunItem)
  NumberRangeTable ranges;
  BoundingBox windowBox;
  BoundingBox widenedWindowBox;
  bool yieldSections = false;
  int32_t categoryScaling = 0;
  int16_t classMode = 0;
  bool fills = false, strokes = false, images = false;
  int16_t textRule = 0;
  int16_t startTextRule = 0;
  bool hasMargins = false;      // category 33
  bool hasClassRanges = false;  // category 34
  int16_t partMode = 0;
  int16_t partNumber = 0;
  int16_t externalPart = 0;
  int16_t partLimit = 0;  // > 0: only this part (set by scans)
  std::array<int16_t, kWalkLayerFlags> layerFlags{};
  bool layersFixed = false;
  std::vector<uint8_t> levelMarks = std::vector<uint8_t>(kWalkStackSize);  // by level
  SectionCursor startCursor;
  Item* pending = nullptr;
  std::vector<int16_t> partItems;
  Transform2D transform = identityTransform();
  EngineContext* workspace = nullptr;
  int16_t lastLineType = 0;
  Point2D lastLineEnd{1e10f, 1e10f};
  Point2D lastLineStart;
  Point2D lastLineTangent;
  int16_t keepAlive = 0;
  bool ended = false;
  int32_t copyCount = 0;
  // The word the walk reports into and stops on (the caller's, kept for the
  // walk's life); null: the engine's status word.
  platform::StatusWord* status = nullptr;
  // The patterned line types' pending chain and its switches; the last code,
  // start, end and end tangent of the chain are the lastLine fields above.
  PatternChain patternChain;
  // The fills being clipped to the window (engine/walks/fill_clip_walk.h).
  FillClipState fillClip;
};

// --- pool ---
ItemWalk* newItemWalk();
// Back to the pool without ending; the slot is cleared.
void returnItemWalk(ItemWalk** slot);
void freeWalkPool();
int walkPoolSize();

// --- running ---
// Sets up a walk over the start cursor's section. window: an optional item
// whose extent or curve limits the walk; filter: null for all items; with
// applyRanges the filter's item-number ranges select the items directly in
// the start section; t: the start transform; copy: yield copies in outer
// coordinates. Returns the window box in the start section's coordinates.
// The walk reports into status, which must outlive it.
BoundingBox startItemWalk(const SectionCursor& start, const Item* window, float tolerance,
                          const ItemFilter* filter, bool applyRanges, const Transform2D& t, bool copy,
                          ItemWalk** out, platform::StatusWord& status);
// As above, reporting into the engine's status word.
BoundingBox startItemWalk(const SectionCursor& start, const Item* window, float tolerance,
                          const ItemFilter* filter, bool applyRanges, const Transform2D& t, bool copy,
                          ItemWalk** out);
void startItemWalkDefault(EngineContext* workspace, ItemTreeNode* section, const Item* window, float tolerance,
                          const Transform2D& t, ItemWalk** out);
// The next item, or null at the end (the walk is then back in the pool and
// the slot cleared, unless keepAlive holds it).
Item* nextWalkItem(ItemWalk** slot);
// Leaves every level and external frame, frees what the walk holds and
// returns it to the pool; the slot is cleared.
void endItemWalk(ItemWalk** slot);

// A walk record over the workspace's root section for callers that drive
// the steps themselves: cursor, start cursor and transform, no filter frame.
ItemWalk* startWorkspaceWalk(EngineContext* workspace, const Transform2D& t);

// --- during a walk ---
// The status word the walk reports into.
platform::StatusWord& walkStatus(const ItemWalk* walk);
// Empties the current node slot and clears skipCurrent; returns the top.
int clearWalkCurrent(ItemWalk* walk);
// Counts the sections from the current one up to the start section (at most
// 200) and makes that the level.
int walkLevelsToStart(ItemWalk* walk);
// Window mode 4 with the square point +- d given in the cursor's outer
// coordinates, brought into the walk's frame (not widened).
void setCursorWalkWindow(const SectionCursor& cursor, ItemWalk* walk, Point2D point, float halfSize);
// Takes the numbers of the class-98 sections directly in the workspace's
// root section out of the range table.
void excludeClass98Sections(EngineContext* workspace, ItemWalk* walk);
// A non-external SECTION item with a margin mode gives its margin to the
// current section.
void setWalkSectionMargin(ItemWalk* walk, const SectionItem& item);
// The current node (a section just yielded) is not entered: its END follows.
void walkSkipCurrent(ItemWalk* walk);
// The nearest node at or above the current one that has a section record.
ItemTreeNode* walkCurrentSection(const ItemWalk* walk);
int16_t walkCurrentNumber(const ItemWalk* walk);
// The current section relative to the current view's section (else the
// start workspace's current section).
void walkPathText(const ItemWalk* walk, std::string* out);
// "(path,number)" with the absolute path and the number in units.
void walkReferenceText(const ItemWalk* walk, std::string* out);
// Square root of the absolute determinant of the innermost transform; 1
// without a walk.
float walkScale(const ItemWalk* walk);
bool walkMirrors(const ItemWalk* walk);
void setWalkWindow(const BoundingBox& box, ItemWalk* walk);
void setWalkWindowAround(Point2D point, float halfSize, ItemWalk* walk);
// One range, 1.00..251.00.
void setWalkFullNumberRange(ItemWalk* walk);
// Removes one number from the range table, splitting the range holding it.
void excludeNumberFromRanges(ItemWalk* walk, int16_t number);
void walkRememberLine(ItemWalk* walk, const LineItem& line);
// Moves a running walk onto the entry of that number directly in the section,
// which must be a section the walk has entered (on its node stack below the
// current node): the levels opened above the section are left, an open run or
// leaf is closed, and the nodes from the section down to the entry's node
// take their place. The entry becomes the current one, and the walk goes on
// after it (a sub-section entry is not entered). False, with the walk as it
// was, when the section is not on the stack or holds no such entry.
bool seekWalkToEntry(ItemWalk* walk, ItemTreeNode* section, int16_t number);

}  // namespace engine
