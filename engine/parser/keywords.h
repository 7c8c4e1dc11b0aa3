#pragma once
// The command language's vocabulary: the keyword tables and the abbreviation
// rule by which typed words find their entries.
//
// A table entry holds ten characters, blank-padded. Its upper-case letters are
// what must be typed; lower-case letters, digits and other characters may be
// left off when the word stops before them. A typed word of n characters
// (2 <= n <= 9, a..z upper-cased) accepts an entry when the entry's first n
// characters, upper-cased, equal it and the entry's next character is not an
// upper-case letter. The lowest-numbered accepting entry wins. Words of one
// character or of ten and more never match, so a ten-character keyword is
// typed in a shortened form ("CHANGETEX" for CHANGETEXt).
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/parser/parser_state.h"

namespace engine {

struct KeywordSlot {
  char text[11];  // ten characters, blank-padded, then a NUL
};

struct TextAttribute {
  KeywordSlot keyword;
  uint8_t code;  // attribute code written to the text screen
};

inline constexpr int kOptionCount = 295;
inline constexpr int kNoOption = 295;
inline constexpr int kFunctionCount = 316;
inline constexpr int kNoFunction = 316;
inline constexpr int kDisplaySubjectCount = 61;
inline constexpr int kTextAttributeCount = 19;
inline constexpr int kReservedWordCount = 119;

// The tables, indexed by keyword number.
// Commands 0..390 and the closing entries "~~~IL~~~~~" (391) and "~~null~~~~" (392).
std::span<const KeywordSlot> commandKeywords();
// Options 0..294 and the closing entry "~~~~~~~~~~" (295).
std::span<const KeywordSlot> optionKeywords();
// Built-in functions 0..315.
std::span<const KeywordSlot> functionKeywords();
// Display subjects of the "#name$" form; subject n (numbered from 1) is entry n - 1.
std::span<const KeywordSlot> displaySubjects();
// Text attributes 0..18 with their codes.
std::span<const TextAttribute> textAttributes();
// The reserved words, NUL-terminated upper-case texts.
std::span<const char[10]> reservedWords();

// Whether the entry accepts the word by the abbreviation rule. The word must
// already be upper-cased; its length must be 2..9, else nothing matches.
bool keywordAccepts(const KeywordSlot& entry, std::string_view word);
// The lowest-numbered entry of the table that accepts the word, else none.
int findKeyword(std::span<const KeywordSlot> table, std::string_view word, int none);

// Command verb 0..390 for an upper-cased word, else kNoCommand.
CommandCode lookupCommandVerb(std::string_view word);
// Option number for a prepared word: ten characters, upper-case, blank-padded;
// kNoOption when no option accepts it.
int lookupOptionWord(std::string_view paddedWord);
// Option number for a NUL-terminated text of 2..9 one-byte ASCII characters
// (upper-cased here); kNoOption for anything else, a null text included.
int lookupOptionText(const char* text);
// Option number of the word at positions first..last of the command line, as
// lookupOptionText; kNoOption for positions outside the statement buffer.
void lookupOptionAt(const ParserState& g, int first, int last, int& option);
bool isOptionWordAt(const ParserState& g, int first, int last);
// Whether an option number, as the lookup returns it, starts the implied
// drawing command when it opens a statement (FROM, TO, ARC ...).
bool isDrawingStarterOption(int option);

// First function number whose name begins with the letter (either case), or
// kNoFunction when none does.
int functionLetterStart(char letter);
// Display subject 1..61 for an upper-cased word, 0 when none.
int lookupDisplaySubject(std::string_view word);
// Text attribute 0..18 for an upper-cased word, kTextAttributeCount when none.
int lookupTextAttribute(std::string_view word);

// 1 when the text equals one of the reserved words exactly (case counts),
// else 0, also for a null or empty text.
int isReservedWord(const char* text);

}  // namespace engine
