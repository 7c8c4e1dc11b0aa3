#pragma once
// Writing item references and point-reference phrases into command text.
// An item reference is a section path and an item number in parentheses,
// "(L1:SUB,3.00)"; numbers are item numbers / 100 with two decimals. The
// phrases built on them name a point of an item: " DIV(", " INTER(",
// " START", " END", " CENTER" and " MIDPT".
//
// Texts are written into a caller's buffer of kItemTextLimit characters with
// a running length. Every append checks the room first: where there is none
// the status becomes "UITLNG" and nothing more is written, so a long text is
// cut at the limit and never runs past the buffer.
#include <cstdint>
#include <string>

#include "platform/status_word.h"

namespace engine {

inline constexpr int16_t kItemTextLimit = 4095;

enum class PointRefKind : uint8_t { Literal, Div, Inter, Center, Midpt, Start, End };

// An item named by its section path and number.
struct ItemRefName {
  std::string path;
  int16_t number = 0;
};

// What a point-picking command names: a literal text, or an item with the
// way its point is taken (a division value for Div; a second item and the
// side for Inter).
struct PointReference {
  PointRefKind kind = PointRefKind::Literal;
  std::string literal;
  ItemRefName item;
  double division = 0.0;
  ItemRefName second;
  bool right = false;
};

// Appends "(name,n.nn)"; without a name "(n.nn)" when parenthesise is set,
// else "n.nn" alone. The number is written only while status is blank.
void appendItemRefText(char* text, int16_t& length, const std::string& name, int16_t number,
                       bool parenthesise, platform::StatusWord& status);

// Appends the reference's phrase. Without withPhrase a Div reference
// writes only its item reference. A literal text is appended as it stands,
// cut at the limit like everything else.
void appendPointReference(char* text, int16_t& length, const PointReference& ref, bool withPhrase,
                          platform::StatusWord& status);

// The longest reference text setReferenceColon changes.
inline constexpr size_t kReferenceColonLimit = 255;

// The colon after a reference's first character, "(:L1,2.00)" against
// "(L1,2.00)": taken out when its second character is a colon and none is
// wanted, put in after the first character when it is not and one is
// wanted; otherwise (and for a text longer than kReferenceColonLimit) the
// text stays.
void setReferenceColon(std::string& text, bool colonWanted);

// A stored reference split at its "#" suffix: the last "#" at position 4 or
// later (0-based) starts the suffix (empty without one); the name is the
// text before it, less its first character when the second is "(".
void splitAtHashSuffix(const std::string& text, std::string* name, std::string* suffix);

}  // namespace engine
