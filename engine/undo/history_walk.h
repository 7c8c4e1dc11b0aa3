#pragma once
// Going through a workspace's undo history in the order the commands ran.
// The history is held newest first (groups newest first, and each group's
// records newest first), so a walk first links every group to its newer
// neighbour and starts at the oldest record of the oldest group.
//
// Before every walk the history is pruned: a recorded command that refers
// only to items of layers whose items survive a rebuild (sections of class
// 11 or 13 at the root) or to canvas parts of type 4 is dropped, and such
// references are blanked out of commands that also refer to other items, so
// that running the history again leaves those layers and parts alone.
// Records that keep a variable's old value have no command text and are
// never pruned. Everything runs on the engine thread under the engine lock.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct EngineContext;
struct UndoGroup;
struct UndoRecord;

// Section classes whose items a rebuild keeps, and the canvas part type whose
// items it keeps.
inline constexpr int16_t kKeptLayerClass = 11;
inline constexpr int16_t kKeptLayerClassCanvas = 13;
inline constexpr int kKeptPartType = 4;

// The state of one walk: what prepareHistoryWalk found, and a cursor that
// nextHistoryRecord moves from the oldest record to the newest.
struct HistoryWalk {
  UndoGroup* newestGroup = nullptr;
  int32_t groupCount = 0;  // the workspace's undo-group count when prepared
  UndoGroup* oldestGroup = nullptr;
  UndoRecord* startRecord = nullptr;
  UndoGroup* firstRedoGroup = nullptr;
  UndoRecord* firstRedoRecord = nullptr;
  UndoGroup* group = nullptr;  // the cursor: next record to hand out
  UndoRecord* record = nullptr;
  UndoGroup* lastGroup = nullptr;  // the record handed out last
  UndoRecord* lastRecord = nullptr;
};

// Where a record stands in its group, as nextHistoryRecord reports it.
inline constexpr int kHistoryFirstOfSeveral = 1;
inline constexpr int kHistoryLastOfSeveral = 2;
inline constexpr int kHistoryOnly = 3;
inline constexpr int kHistoryBetween = 4;

// Sets every undo group's newer-neighbour link; answers the oldest group.
UndoGroup* linkUndoGroupsBackward(EngineContext* workspace);
// Prunes the history (freeing groups left empty when asked), then prepares
// the walk. 0 when there is nothing to walk: no undo group, or a newest
// group without records, unless the first redo group holds records (then 1
// with an empty walk when there is no undo group). Otherwise 1, the cursor
// on the oldest record of the oldest group.
int prepareHistoryWalk(EngineContext* workspace, HistoryWalk* walk, bool freeEmptyGroups);
// The record under the cursor, or null when the walk is through; the cursor
// moves to the next newer record, crossing to the newer group after a
// group's newest record. place gets the record's place in its group.
UndoRecord* nextHistoryRecord(HistoryWalk* walk, int* place = nullptr);
// The record recorded just before this one in its group (the next older),
// or null for the oldest.
UndoRecord* olderRecordInGroup(const UndoGroup* group, const UndoRecord* record);
// The oldest record of a group, or null for an empty one.
UndoRecord* oldestRecordOf(const UndoGroup* group);

// Drops recorded commands that refer only to kept items and blanks kept
// references out of the others; with the flag, groups left without records
// are unlinked and freed.
void pruneUndoHistory(EngineContext* workspace, bool freeEmptyGroups);
// Whether an item reference's text (the text after its "(") lies in a root
// section of class 11 or 13, or names a canvas part of type 4.
bool refersToPreservedItem(EngineContext* workspace, std::string_view text);
// The reference words after the keyword (or, without one, after the command
// word) are judged; kept references are blanked. The counts are added to.
void pruneReferenceWords(EngineContext* workspace, UndoRecord* record, const char* keyword, int* removed,
                         int* kept);
// Item numbers of the root after the keyword, or layer names after "LAYER".
void pruneItemReferences(EngineContext* workspace, UndoRecord* record, const char* keyword, int* removed,
                         int* kept);

// Recorded HIDELAYER and SHOWLAYER commands of the layer with that item
// number take the new class.
void renumberLayerClassInHistory(EngineContext* workspace, int layerItemNumber, int newClass);
// The command text with its class changed; 1 when it was changed.
int setLayerCommandClass(std::string* text, int layerItemNumber, int newClass);

// Sets the class of layer n's section "O<n>" and gives the recorded HIDELAYER
// and SHOWLAYER commands of that layer the new class: those of the undo
// history and the command lines stored with the design, so that running them
// again keeps the class. False when the layer has no section.
bool setLayerClass(EngineContext* workspace, int n, int layerClass);

}  // namespace engine
