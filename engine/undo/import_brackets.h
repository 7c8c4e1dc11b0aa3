#pragma once
// The open imports of a workspace: BEGINIMP names the canvas parts an import
// fills and opens it, ENDIMP closes it. The ranges of the open imports form a
// stack in the workspace's undo block (100 slots, allocated on first use); the
// newest is the open import. An ENDIMP record whose text ends in " DN" marks
// a completed import; imports read back from files lose the mark.
//
// Ownership: the stack owns every range on it; popping or discarding frees
// the range taken off. A range made here and not pushed is the caller's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EngineContext;
struct EngineView;
struct UndoGroup;
struct UndoRecord;

inline constexpr int kImportStackSlots = 100;
// Canvas parts are numbered up to this.
inline constexpr int32_t kHighestCanvasPart = 251;

struct ImportRange {
  int32_t pairCount = 0;
  std::vector<int32_t> pairs;  // first part, last part; pairCount pairs
};

// A range from a BEGINIMP command's numbers: half their count of pairs (a last
// unpaired number does not count), every number cut towards zero.
ImportRange* newImportRangeFromNumbers(const std::vector<double>& numbers);
// The part ranges of a BEGINIMP record's text: the words between the command
// word and "SN", each a number a (pair a, a) or a..b. No "SN": no pairs.
ImportRange* parseImportRanges(std::string_view text);

// Pushes the range as the open import. Returns 0; with all 100 slots taken
// the range is freed, nothing changes and the answer is -1.
int pushImportRange(EngineContext* workspace, ImportRange* range);
// Frees the open import and makes the one below it open (none at depth 0).
void popImportRange(EngineContext* workspace);
// Frees every open import and the stack's slots.
void discardImportStack(EngineContext* workspace);

// The ENDIMP and BEGINIMP command codes.
inline constexpr uint32_t kBeginImportCode = 20;
inline constexpr uint32_t kEndImportCode = 107;

// Whether " DN" occurs in the text after its first character.
bool hasDoneMark(std::string_view text);

// UNDO's test of the newest step before anything is undone: each of its
// ENDIMP records in turn must carry the done mark with the redo list empty.
// A marked record while steps wait for redo loses its mark; that, or a record
// without the mark, refuses (false) and stops the test.
bool importUndoAllowed(EngineContext* workspace);
// Undoes (replay false) or hands on for replay a BEGINIMP or ENDIMP record
// of the group. 1 when a completed import is to be cancelled as a whole
// (an undo, not forced, of a marked ENDIMP record with the redo list empty),
// else 0. Undoing ENDIMP opens the import again from its BEGINIMP record's
// text; undoing BEGINIMP closes it. The view's change region asks for a full
// redraw.
int undoImportRecord(EngineContext* workspace, UndoGroup* group, UndoRecord* record, bool replay, bool forced);
// Before the redo list is dropped while an import is open: the open import
// is discarded, and when the ENDIMP record that closes it waits on the redo
// list (with no BEGINIMP before its step), that record comes back as a step
// of its own on the undo list, so the step that closes the import is not
// lost with the redo list.
void rescueImportEnd(EngineContext* workspace);

// The BEGINIMP record that opened the import closed by an ENDIMP record of
// `from` (or the import open at `from`): searched from `from` towards older
// groups, ENDIMP records of older groups nesting one level deeper. Null for
// none; the group it lies in in *group when asked.
UndoRecord* matchingBeginImport(UndoGroup* from, UndoGroup** group = nullptr);

// Shortens the text by three characters when " DN" occurs after its first
// character (the returned length); otherwise the length is unchanged.
int stripDoneMark(std::string& text);
// stripDoneMark on every ENDIMP record of the undo and redo lists.
void stripAllDoneMarks(EngineContext* workspace);

}  // namespace engine
