#pragma once
// The parsed-command state as the command handlers see it: the I-code of a
// command pushes its numbers and texts and records, option by option, which
// of them followed that option; the handler then reads them through the
// getters below. A getter converts the value to the engine's internal form
// (lengths times the caller's unit factor, degrees to radians, typed item
// numbers to hundredths), checks it against fixed limits and, on failure,
// leaves a six-letter status code and answers false. Results go through
// out-parameters; some are written before the check, so callers test the
// answer (or the status), never the value. No getter clears the status.
//
// A getter does not check that its option was given: callers test
// optionPresent first. A slot of an absent option holds what a previous
// command left, but every read stays inside the state's arrays: numbers
// outside the stack read as 0 and texts outside the table as empty.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_format.h"

namespace engine {

struct SectionCursor;

// Option numbers the getters read themselves.
inline constexpr int kOptionBottom = 13;
inline constexpr int kOptionCenter = 28;
inline constexpr int kOptionFormat = 117;
inline constexpr int kOptionGap = 121;
inline constexpr int kOptionLeft = 148;
inline constexpr int kOptionLowercase = 160;
inline constexpr int kOptionPointage = 201;
inline constexpr int kOptionRight = 219;
inline constexpr int kOptionTop = 271;
inline constexpr int kOptionWith = 292;

inline constexpr int kShortTextLimit = 132;  // texts of getTextParam and its kin
inline constexpr int kAlfaFieldSize = 10;    // the name field of getAlfaParam
inline constexpr int kCasedFieldSize = 260;  // the field of getTextParamCased

// ---- recording (the I-code machine and the built-in functions) ----

// Empties the state before the next command: counts and marks to 0, the WITh
// table emptied, no option present, the command text empty. The slots are
// left as they are; the option-present set tells which are valid.
void clearCommandState(EngineGlobals& g);
// Closes the parameter of an option: the numbers and texts pushed since the
// previous one become its values and the option is marked present.
void recordOptionParameter(EngineGlobals& g, int option);
// Pushes one number; "EXPLNG" when the stack of 1,620 is full.
[[nodiscard]] bool pushNumber(EngineGlobals& g, float x);
// Pushes x and y, each divided by the unit scale of the current workspace
// (1.0 without one), which the caller passes.
[[nodiscard]] bool pushPoint(EngineGlobals& g, Point2D point, float unitScale);
// Pushes x divided by the current workspace's unit factor (1.0 without one).
[[nodiscard]] bool pushLengthValue(EngineGlobals& g, float x, float unitFactor);
// Appends one text; "UITBUF" when the 1,620 texts or the 4,096 characters
// would be exceeded (nothing is pushed).
[[nodiscard]] bool pushText(EngineGlobals& g, std::string_view text);
// Appends one WITh name; "UIVNUM" beyond 200.
[[nodiscard]] bool pushWithArgument(EngineGlobals& g, const WithArgument& name);

// ---- reading the state ----

bool optionPresent(const EngineGlobals& g, int option);
const ParameterSlot& parameterSlot(const EngineGlobals& g, int option);
// Number-stack entry (1-based); 0 outside 1..1620.
float numberAt(const EngineGlobals& g, int entry);
// Text k (1-based) as it stands in the character buffer; empty unless
// 1 <= k <= the text count.
std::string_view textAt(const EngineGlobals& g, int k);
// Text k, where a text that is exactly "*" stands for the nearest earlier
// text (k - 1 down to 1) that does not begin with "*"; "*" itself when none.
std::string_view repeatedTextAt(const EngineGlobals& g, int k);

// ---- numeric getters ----

// value x factor, written always; "UILSIZ" beyond 1,000,000 in magnitude.
[[nodiscard]] bool getLengthParam(EngineGlobals& g, int option, float factor, float& out);
[[nodiscard]] bool getLengthValue(EngineGlobals& g, int entry, float factor, float& out);
// Degrees to radians (x 0.01745329, single precision), written always;
// beyond 4 pi: the parameter is described, then "UIDVAL".
[[nodiscard]] bool getAngleParam(EngineGlobals& g, int option, float factor, float& out);
// (x, y) x factor, written always; beyond 1,000,000: described, then "UILSIZ".
[[nodiscard]] bool getPointParam(EngineGlobals& g, int option, float factor, Point2D& out);
// Corners A = (n1, n2) and B = (n3, n4) times factor, written always; with
// order, x and then y are swapped where A's is greater. Any of the four
// beyond 1,000,000: described, then "UILSIZ".
[[nodiscard]] bool getRectangleParam(EngineGlobals& g, int option, float factor, bool order, Point2D& a,
                                     Point2D& b);
// The rectangle unordered, then the point (n5, n6) x factor, unchecked.
[[nodiscard]] bool getRectangleAndPointParam(EngineGlobals& g, int option, float factor, Point2D& a,
                                             Point2D& b, Point2D& point);
// Whole numbers 0..30000 (-0.02 passes as 0): out = 0 first; "UIDVAL" out of
// range, "UIDINT" when more than 0.02 from the rounded value.
[[nodiscard]] bool numberToCount(EngineGlobals& g, int entry, int16_t& out);
[[nodiscard]] bool getCountParam(EngineGlobals& g, int option, int16_t& out);
[[nodiscard]] bool getSecondCountParam(EngineGlobals& g, int option, int16_t& out);
[[nodiscard]] bool getCountParamInt(EngineGlobals& g, int option, int32_t& out);
// Signed whole numbers up to 30000 in magnitude: "UIDVAL", "UIDINT".
[[nodiscard]] bool numberToSignedInt(EngineGlobals& g, int entry, int16_t& out);
// As numberToSignedInt on the first number; a failure is also described.
[[nodiscard]] bool getSignedIntParam(EngineGlobals& g, int option, float factor, int16_t& out);
// The first number as stored, unchecked.
void getIntParam(const EngineGlobals& g, int option, float& out);
void numberIsNonZero(const EngineGlobals& g, int entry, int16_t& out);
// A typed item number (two decimals) as hundredths 1..30000; 1e10 and above
// is none (30001). "UILINV" out of range or more than 0.02 from whole
// hundredths (the rounded number is still written).
[[nodiscard]] bool getItemNumber(EngineGlobals& g, int entry, int16_t& out);
// As getItemNumber, with 0 allowed.
[[nodiscard]] bool getItemNumberOrZero(EngineGlobals& g, int entry, int16_t& out);
// Item numbers of the first and (when given) second number; both 0 first;
// no value for none. A failure is described after "UILINV".
[[nodiscard]] bool getItemRangeParam(EngineGlobals& g, int option, float factor, int16_t& first,
                                     int16_t& last);
// Rule thickness of POIntage: whole 0..250, or 255 for 1.5.
[[nodiscard]] bool getPointageParam(EngineGlobals& g, int16_t& out);
// Alignment 0..8 from TOP, BOTtom, LEFt, RIGht and CENter; out is kept when
// none is given. "UIDSUR" for TOP with BOTtom or LEFt with RIGht.
[[nodiscard]] bool getJustificationOption(EngineGlobals& g, int16_t& out);
// GAP x factor, at least 0.005; without GAP the current gap tolerance.
void getGapParam(const EngineGlobals& g, float factor, float& out);
// The default number format of the unit system (factor exactly 1.0, or any
// other), packed with width 1; FORmat's code first replaces that default.
[[nodiscard]] bool applyFormatOption(EngineGlobals& g, float factor, NumberFormatCode& out);
void setDefaultNumberFormat(float factor, NumberFormatCode code);

// ---- text getters ----

// The first text, no terminator; more than 132 characters (or more than the
// buffer holds): "UITBUF" and nothing copied.
[[nodiscard]] bool getTextParam(EngineGlobals& g, int option, std::span<char> buffer, int16_t& length);
// The same up to 4,095 characters.
[[nodiscard]] bool getLongTextParam(EngineGlobals& g, int option, std::span<char> buffer, int16_t& length);
// The first text and a NUL; a text the buffer cannot hold is cut to fit
// (still terminated) with "UITBUF".
[[nodiscard]] bool getTextParamCString(EngineGlobals& g, int option, std::span<char> buffer);
// More than 132 characters: "UITBUF", the string untouched.
[[nodiscard]] bool getShortTextParamAsString(EngineGlobals& g, int option, std::string& out);
void getTextParamAsString(const EngineGlobals& g, int option, std::string& out);
void textParamToString(const EngineGlobals& g, int option, std::string& out);
// Upper-cased unless LOWercase is given, copied into the 260-character field
// and NUL-filled behind it. A longer result fills the field and answers
// "UITBUF"; nothing is written past the field.
[[nodiscard]] bool getTextParamCased(EngineGlobals& g, int option, std::span<char, kCasedFieldSize> field);
void getTextParamCasedString(const EngineGlobals& g, int option, std::string& out);
void getTextParamAsChainedString(const EngineGlobals& g, int option, ChainedString* out);
// A ten-character name: blank-filled, then the first text (with "*"
// repetition) from its start; length = characters copied. A text of more than
// ten characters fills the field and answers "UITBUF".
[[nodiscard]] bool getAlfaParam(EngineGlobals& g, int option, std::span<char, kAlfaFieldSize> name,
                                int16_t& length);
// The first text's first ten characters, blank-filled; more than ten:
// "UIDINV" and the parameter described (the field stays blank).
[[nodiscard]] bool getShortTextParam(EngineGlobals& g, int option, float factor,
                                     std::span<char, kAlfaFieldSize> field);
// The first text upper-cased (full Unicode) and cut at its first NUL.
void getTextParamUpper(const EngineGlobals& g, int option, std::string& out);
// Text k (with "*" repetition) copied, no terminator; answers its length.
// A text the buffer cannot hold is cut to fit with "UITBUF".
int16_t getTextValue(EngineGlobals& g, int k, std::span<char> buffer);
// Text k as it stands, cut to the buffer with "UITBUF".
void copyTextValue(EngineGlobals& g, int k, std::span<char> buffer, int16_t& length);
// Text k upper-cased byte by byte / as UTF-8.
void textValueToUpperString(const EngineGlobals& g, int k, std::string& out);
void textValueToUpperUtf8String(const EngineGlobals& g, int k, std::string& out);
// The section named by text k, from the current view's section (else the
// current workspace's) as the section lookups of the item store do it.
void findSectionByTextValue(EngineGlobals& g, int k, SectionCursor* cursor);
// The same from the current view's section cursor, else the current
// workspace's root; with neither the cursor names no section.
void findSectionParam(EngineGlobals& g, int k, SectionCursor* cursor);
// The text of the WITh text argument with that dotted name (case counts),
// NUL-terminated and cut to the buffer; false when there is none.
bool getWithTextArg(const EngineGlobals& g, std::string_view name, std::span<char> buffer);
// The number of the WITh number argument with that name; out = 0 and false
// when there is none.
bool getWithNumberArg(const EngineGlobals& g, std::string_view name, float& out);

}  // namespace engine
