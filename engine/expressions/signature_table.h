#pragma once
// The signatures of the built-in functions: for every function number, the
// rule that fixes how many arguments a call takes and of which kinds, and the
// kind a call yields. Read by the expression checker (signature_check.h).
//
// Argument kind letters: N number, I integer (351 or 352), J integer where
// 352 is expected, C coordinate, T text, L logical, R item reference, M name,
// X construction line, K a keyword from the signature's list (becomes a
// number constant).
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/expressions/expression_tree.h"

namespace engine {

enum class SignatureRule : uint8_t {
  kFixed,             // minArguments..maxArguments of `kinds`, in order
  kPair,              // 1, or 2 written as a list that forms the one argument
  kItemAttribute,     // as kPair with R; a lone argument that is no item reference is a text
  kPairThen,          // 2 or 3: kinds[0] (the first two as a list when 3), then kinds[1]
  kSequence,          // `kinds` then `repeat` over and over, by count and parity
  kConcatText,        // any number of texts joined into one
  kSingle,            // one argument; a list gives "UIDSUR"
  kSectionExists,     // one name; a name written with ":" is joined into one
  kLibrary,           // a name or text, then numbers or texts
  kDivide,            // DIVNEAR, DIVPlot
  kIntersect,         // two lines or items, then up to two selectors
  kIntersectOffset,   // R R N N, then (INTOFFSET2) one selector
  kPartGet,           // I I, then T exactly when the second is the constant 0
  kNoCheck,
};

enum class CountParity : uint8_t { kAny, kOdd, kEven, kThreePlusOne };

enum class KeywordList : uint8_t {
  kNoKeywords,
  kEntityKeywords,    // USER GROUP COMPANY LOCATION STYLE (0..4)
  kDatabaseKeywords,  // DESIGN OWNER CUST BOARD DSGNR SLSPN PROJECT (0..6)
  kSideKeywords,      // RIGht TOP LEFt BOTtom (0..3)
  kFileKeywords,      // Text (1) Workspace (2)
};

inline constexpr uint8_t kUnlimitedArguments = 255;
inline constexpr int8_t kNoDefault = -1;
// Flags of a signature.
inline constexpr uint8_t kMarkQuoted = 1;  // a quoted text argument is marked as backquoted
inline constexpr uint8_t kChained = 2;     // arguments stay in the list chain

struct FunctionSignature {
  SignatureRule rule;
  uint8_t minArguments;
  uint8_t maxArguments;  // kUnlimitedArguments for no limit
  const char* kinds;
  const char* repeat;  // kSequence: the kinds that repeat after `kinds`
  CountParity parity;
  KeywordList keywords;
  int8_t defaultValue;  // constant for a missing last argument, or kNoDefault
  uint8_t flags;
  ExpressionKind resultKind;
};

// One keyword of a keyword list and the constant it becomes.
struct KeywordValue {
  std::string_view keyword;  // upper-case letters are what must be typed
  int16_t value;
};

// The signatures of functions 0..315, in function-number order.
std::span<const FunctionSignature> functionSignatures();
// The keywords of a list, in list order.
std::span<const KeywordValue> keywordListEntries(KeywordList list);
// The kind a call of the function yields: 0..315 by the table; TCONcat,
// TEXTVAL1, TEXTVAL and TEXTWID text; OR..GE logical; ADD..USUB number;
// kNone for TEXTIREF, CONCATINT, the blank slots and everything else.
ExpressionKind functionResultKind(ExpressionKind function);
// The expression kind of an argument kind letter.
ExpressionKind argumentKindOfLetter(char letter);

}  // namespace engine
