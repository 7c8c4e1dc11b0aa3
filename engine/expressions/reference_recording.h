#pragma once
// Reference recording: while a command line is compiled for the user
// interface's reference expressions, the compiler notes where the values that
// carry positions and items stand in the line, so that the caller can rewrite
// them. Nothing is run and the code written is thrown away by the caller.
//
// The record is process-wide and used under the engine lock only; it is
// filled by the option values (noteOptionValueSpan), the WITh name=value pairs
// of the tool commands (noteNamedArgumentSpans), ITEMREF and ENDPT object
// references (noteOptionObjectReference) and the item numbers of item lists. Every
// list is bounded: a full list takes no further entry.
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// No direction: the entry's direction field when the value has none.
inline constexpr uint16_t kNoOptionSpanDirection = 0xFFFF;
inline constexpr int kMaxOptionValueSpans = 100;
inline constexpr int kMaxRecordedItemNumbers = 200;

struct OptionValueSpan {
  int16_t start = 0, end = 0;   // columns of the command line
  int16_t code = 0;             // the option number, or a code (292 a WITh pair)
  int16_t part = 1;             // 1 whole value; 1..4 parts of OFFset; 2 the Y part of a pair
  uint16_t direction = kNoOptionSpanDirection;
  uint8_t bracketed = 0;        // 1 when the value is a parenthesised expression
};

struct OptionValueRecording {
  int level = 0;                // 0 off, 1 to 3
  bool itemReferences = false;  // item references and their object parts are recorded
  std::array<OptionValueSpan, kMaxOptionValueSpans> spans{};
  int16_t count = 0;
  // Item numbers met in item lists, in hundredths (at most 30000; 30000 also
  // stands for an open upper end).
  std::vector<int32_t> itemNumbers;
  // Options met while recording that the caller rewrites specially, one bit
  // each (RecordingFlag).
  uint32_t flags = 0;
  // The object reference of the command (ITEMREF or ENDPT), when one was noted.
  bool objectNoted = false;
  int32_t objectNumber = 0;
  int16_t objectStart = 0, objectEnd = 0;
};

enum RecordingFlag : uint32_t {
  kRecordedMove = 1u << 0,    // MOVe
  kRecordedCp = 1u << 1,      // CP
  kRecordedTo = 1u << 2,      // TO
  kRecordedBy = 1u << 3,      // BY and its X and Y variants
  kRecordedCenter = 1u << 4,  // CENter, CENtre and their X and Y variants
  kRecordedArc = 1u << 5,     // ARC
  kRecordedItem = 1u << 6,    // ITEm of COPYC and COPYD; the leading item of PASTE, PASTED, PASTEH
};

OptionValueRecording& optionValueRecording();
// Empties the lists; the level and the switch stay.
void clearOptionValueRecording();
inline bool optionValueRecordingOn() { return optionValueRecording().level >= 1 && optionValueRecording().level <= 3; }

// Notes the value span start..end of an option of the current command
// (nothing for options that carry no position, for the CLOse command, and
// for values built by INTOFFSET, VECADD or OFFSET). OFFset values are noted
// part by part, LENXORD, LENYORD, VECBYANG and MIDOFFSET values argument by
// argument, the X and Y variants of paired options as parts 1 and 2.
void noteOptionValueSpan(int option, int start, int end);
// Sets the recording flag of an option of the current command (295 the
// leading argument), when it has one.
void noteRecordingFlag(int option);
// Each name=value word of start..end whose name has at most 6 characters, as
// code 292.
void noteNamedArgumentSpans(int start, int end);
// ITEMREF and ENDPT while item references are recorded: an object reference
// (":O12", "O12", "S:") before the value's first comma is remembered with its
// start and the value's end.
void noteOptionObjectReference(int option, int start, int end);
// An item number of an item list, in hundredths, limited to 30000.
void noteRecordedItemNumber(double value);

}  // namespace engine
