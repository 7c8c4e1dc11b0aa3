#pragma once
// The shared stack operations of the built-in functions: popping and pushing
// texts, boxes and item references on the evaluation stacks of the I-code
// machine (the parsed-command record), and putting the stacks back after a
// built-in has lent them to a service that compiles and runs code of its own.
//
// Texts of the stack lie back to back in the 4,096-character pool; popping a
// text only lowers the text count, so its characters stay readable until the
// next push. Arguments are popped last-written first.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/context/cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/session/evaluation_stacks.h"

namespace engine {

inline constexpr int kBuiltinTextLimit = 4096;

// The top text, not popped. A text of 4,096 characters or more sets "UITBUF"
// and gives an empty text; so does an empty stack.
std::string copyTopText(EngineGlobals& g);
// The same, upper-cased (ASCII letters).
std::string copyTopTextUpper(EngineGlobals& g);
// Pops the top text, upper-cased when the flag is set; false (nothing popped)
// when the stack holds no text.
[[nodiscard]] bool popTextC(EngineGlobals& g, bool upper, std::string& out);
// Pushes a text; an empty text for a length of 0 or less. "UITBUF" when the
// pool or the text table is full (nothing pushed).
[[nodiscard]] bool pushBuiltinText(EngineGlobals& g, const char* text, int length);
// Pops x1, y1, x2, y2 (y2 on top) into xmin = x1, ymin = y1, xmax = x2,
// ymax = y2, without ordering them. False (nothing popped) with fewer than
// four numbers.
[[nodiscard]] bool popBox(EngineGlobals& g, BoundingBox& box);

// The item number of an item reference: value x 100 within 0.02 of a whole
// number r in 1..30000 (0..30000 when zero is allowed); "UILINV" otherwise.
[[nodiscard]] bool itemNumberOfReference(EngineGlobals& g, float value, bool allowZero, int16_t& out);
// Pops an item reference: the section path text, then the item number. The
// number is checked ("UILINV"); the item is then looked up in the current
// workspace: "UWSCUR" without one. On success path and number are given.
[[nodiscard]] bool popItemReference(EngineGlobals& g, std::string& path, int16_t& number);

// Resolves an item reference in the current workspace as commands do
// (resolveItemReference): a private copy of the item, or null with the status
// ("UWSCUR" without a workspace, the section lookup's code, "UILNEX").
ItemPtr lookupReferencedItem(EngineGlobals& g, std::string_view path, int16_t number);
// Pops an item reference (path text, then number) and gives the copy of the
// item, or null with "UILINV" (a number outside 1..30000 or not within 0.02
// of a whole hundredth) or the lookup's status. The arguments stay popped.
ItemPtr popItemRef(EngineGlobals& g);
// The reference of NEXt and NEXTINC, whose result is the reference text: the
// top text (the path, under 4,096 characters, else "UITBUF") is copied into
// path and stays on the stack shifted one place up behind "(" (its end is the
// caller's to set); the number is popped (0..30000 in whole hundredths, else
// "UILINV"); then, with a current workspace ("UWSCUR"), the section the path
// names is found into section.
[[nodiscard]] bool takeItemReferenceText(EngineGlobals& g, std::string& path, int16_t& number,
                                         SectionCursor& section);

// ---- helpers of the function families ----

// Number-stack entry `below` places under the top (0 is the top).
inline float& numberSlot(EngineGlobals& g, int below = 0) {
  return g.parsed.numbers[static_cast<size_t>(g.parsed.numberCount - below)];
}
// floor(x + 0.5) as a whole number, held within the 32-bit range (NaN gives 0).
int roundedWhole(float x);
// x truncated toward zero, held within the 32-bit range (NaN gives 0).
int truncatedWhole(double x);
// Whether the stacks hold the arguments a function takes; a corrupt program
// gets "CICODE" otherwise.
[[nodiscard]] bool haveArguments(EngineGlobals& g, int numbers, int texts);
// Pops the argument count the compiler pushes on top of a function with a
// variable number of arguments, rounded, and checks that `perCount` numbers
// per counted argument plus `extra` numbers lie below it. A negative count is
// refused with "UIDVAL"; more than the stack holds is a corrupt program
// ("CICODE"). On failure nothing is popped.
[[nodiscard]] bool popArgumentCount(EngineGlobals& g, int& n, int extra = 0);
// Replaces the texts from text k up to the top by one text written where text
// k began. Characters past the pool are dropped with "UITBUF"; the text still
// becomes the top.
void replaceTextsFrom(EngineGlobals& g, int k, std::string_view text);
// The unit scale of the current workspace; 1 without one.
float builtinUnitScale();
// The scale user units are divided by: builtinUnitScale, 1 for a scale not
// above 0.
inline float userUnitScale() {
  const float s = builtinUnitScale();
  return s > 0.0f ? s : 1.0f;
}
// Drops n numbers off the top of the number stack.
inline void dropNumbers(EngineGlobals& g, int n) {
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - n);
}
// Replaces the top text.
inline void replaceTopText(EngineGlobals& g, std::string_view text) { replaceTextsFrom(g, g.parsed.textCount, text); }

}  // namespace engine
