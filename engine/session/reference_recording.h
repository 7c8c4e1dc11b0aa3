#pragma once
// What the compiler notes while it records how a command line refers to
// items and points: the user interface and the canvas-part commands compile
// a stored line again with recording on and read back where each value,
// item reference, point and object reference stands in the line.
//
// One record, in the engine's global block (EngineGlobals::references). The
// compiler and the expression checker fill it while `level` is above 0; the
// caller turns recording on, clears the lists (clearReferenceRecording) and
// reads them afterwards. Every list is bounded: a note beyond its capacity is
// dropped, never written past the end.
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

inline constexpr int kReferenceSpanCapacity = 100;
inline constexpr int kItemReferenceSpanCapacity = 200;
inline constexpr int kPointSpanCapacity = 30;
inline constexpr int kHandleSpanCapacity = 4;
inline constexpr int kBracketClauseCapacity = 4;
inline constexpr int kObjectReferenceCapacity = 200;
inline constexpr int kRecordingOptionFlags = 7;
inline constexpr int kRecordedItemNumberCapacity = 200;
inline constexpr uint16_t kNoSpanDirection = 0xFFFF;

// The recording option flags, one 32-bit word each in optionFlags: set to 1
// when the option (or the leading item of PASTE, PASTED, PASTEH) is met.
enum RecordingOptionFlag : int {
  kRecordedMove = 0,    // MOVe
  kRecordedCp = 1,      // CP
  kRecordedTo = 2,      // TO and its X and Y variants
  kRecordedBy = 3,      // BY and its X and Y variants
  kRecordedCenter = 4,  // CENter, CENtre and their X and Y variants
  kRecordedArc = 5,     // ARC
  kRecordedItem = 6,    // ITEm of COPYC and COPYD; the leading item of PASTE, PASTED, PASTEH
};

// One value span: columns, the option number or recording code, the part
// (1 the whole value; 1..4 the parts of an OFFset value; 2 the Y part of an
// X/Y pair; 3 a second form), a direction and a flag (1 for a bracketed
// expression, or an entry the checker marked).
//
// The direction tells a caller that rewrites the value how it scales with
// the design: 1 a point or a length (it changes with the design's units and
// placement), 0 a value that carries no length (an angle, an item
// reference), kNoSpanDirection (-1 as a signed word) no direction at all
// (tool arguments, the checker's notes).
struct ReferenceSpan {
  int16_t start = 0;
  int16_t end = 0;
  int16_t code = 0;
  int16_t part = 1;
  uint16_t direction = kNoSpanDirection;
  uint8_t flag = 0;
};

// Two columns of the command line, 1-based and inclusive.
struct ColumnSpan {
  int16_t start = 0;
  int16_t end = 0;
};

// An object that an item reference names (":O12" or "S:"), where the
// reference stands and its item number in hundredths.
struct ObjectReference {
  int32_t object = 0;
  int16_t start = 0;
  int16_t end = 0;
  int32_t itemHundredths = 0;
};

struct ReferenceRecording {
  int16_t level = 0;              // 0 off; 1 to 3 how much is recorded
  uint8_t itemReferences = 0;     // the item-reference recording switch
  int32_t result = -1;            // what the recording compile answers; -1 before
  std::array<int32_t, kRecordingOptionFlags> optionFlags{};
  std::array<ReferenceSpan, kReferenceSpanCapacity> spans{};
  int16_t spanCount = 0;
  std::array<ColumnSpan, kItemReferenceSpanCapacity> itemSpans{};
  int32_t itemSpanCount = 0;
  // Coordinate spans: pointSpanCount counts every distinct one seen (up to
  // the capacity), the first two are stored.
  std::array<ColumnSpan, kPointSpanCapacity> pointSpans{};
  int32_t pointSpanCount = 0;
  std::array<ColumnSpan, kHandleSpanCapacity> handleSpans{};
  int16_t handleSpanCount = 0;
  std::array<ColumnSpan, kBracketClauseCapacity> clauses{};
  int16_t clauseCount = 0;
  std::vector<ObjectReference> objectReferences;
  // The object reference of the command: the first ITEMREF or ENDPT value
  // that names an object (its number, where the number starts, the value end).
  bool objectNoted = false;
  int32_t objectNumber = 0;
  int16_t objectStart = 0;
  int16_t objectEnd = 0;
  // Item numbers of recorded item lists, in hundredths (at most 30000; 30000
  // also stands for an open upper end), at most 200.
  std::vector<int32_t> itemNumbers;
};

// Empties every list and count, the option flags included, and sets the
// result to -1; the level and the switch stay as they are.
void clearReferenceRecording(ReferenceRecording& r);

// Appends a value span while recording is on and fewer than 100 are noted;
// answers the entry, or null when nothing was noted.
ReferenceSpan* appendReferenceSpan(ReferenceRecording& r, int code, int start, int end);
// Notes a coordinate span unless its start is already stored: the count grows
// by one and the span is stored while fewer than two are.
void notePointSpan(ReferenceRecording& r, int start, int end);
// Notes a handle span unless its start is already there (at most 4).
void noteHandleSpan(ReferenceRecording& r, int start, int end);
// Appends an object reference unless one with the same start is there.
void noteObjectReference(ReferenceRecording& r, const ObjectReference& reference);
// Appends an item-reference span (at most 200).
void noteItemReferenceSpan(ReferenceRecording& r, int start, int end);

}  // namespace engine
