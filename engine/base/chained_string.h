#pragma once
// The engine's variable-length text: a chain of small heap nodes, each a link
// and ten bytes of payload. The head node keeps the whole length (signed
// 16-bit) and the first 8 characters; every continuation node keeps the next
// 10. The null pointer is the empty text: no operation makes a head of length
// 0. Characters are bytes of any value (zero included); the length, not a
// terminator, bounds the text. A text has one owner and is never shared.
#include <cstdint>
#include <string>

namespace engine {

struct StringNode {
  StringNode* next = nullptr;
  int16_t length = 0;  // head node only
  char chars[10] = {};  // the head uses the first 8
};

using ChainedString = StringNode*;

constexpr int kHeadChars = 8;
constexpr int kNodeChars = 10;

// A new chain holding a copy of length characters, stored through out; length
// 0 (or below) stores null. The previous value of out is overwritten, not freed.
void packString(const char* chars, int16_t length, ChainedString* out);
// packString of a std::string; texts longer than 32767 characters are cut.
void packStdString(const std::string& text, ChainedString* out);
// Frees the chain held by text, then packs the characters into it.
void replaceString(ChainedString* text, const char* chars, int16_t length);
void replaceStringStd(ChainedString* text, const std::string& value);
// A new, independent chain with the same characters; null for null.
ChainedString copyString(ChainedString text);
// Frees every node, head first, and nulls the pointer; null stays null.
void freeString(ChainedString* text);
// The text's length (0 for null).
int16_t stringLength(ChainedString text);
// Copies the characters into dest and writes their count to outLength; no
// terminator is written. At most capacity characters are copied, so a text
// longer than the caller's buffer is cut at the buffer's size rather than
// overrunning it. Null copies nothing and gives length 0.
void unpackString(ChainedString text, char* dest, int capacity, int16_t* outLength);
// The text as a std::string (empty for null).
void stringToStd(ChainedString text, std::string& out);
std::string stringToStd(ChainedString text);
// Number of nodes in the chain (0 for null).
int stringNodeCount(ChainedString text);

// One line of a list of texts.
struct TextLineNode {
  ChainedString line = nullptr;
  TextLineNode* next = nullptr;
};
void newTextLineNode(TextLineNode** out);

}  // namespace engine
