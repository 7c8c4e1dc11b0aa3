#pragma once
// Small text services of the engine: the abbreviation rule for words of the
// command line, word patterns with a wildcard, the word scanner, quoted
// tokens, blank squeezing, and bounded C-string services (copies, padding,
// cutting, searching, quoting).
//
// Every service that writes takes its destination as a span, whose size is the
// whole buffer including room for a terminator. A text that does not fit is
// cut where a shorter text is still useful (copies, tokens) and refused where
// a cut text would mean something else (padCopy, quoting): a refusal answers
// false and leaves the destination as it was. None of these services sets an
// engine status.
//
// quoteString is the language's literal quoting: a quote character around the
// text and every quote inside doubled; control codes pass unchanged. It is for
// texts a program shows or compares. Command text built from names or paths
// goes through quoteCommandText (engine/command_params/param_report.h), which also
// keeps control codes and statement separators from changing the command.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/parser/keywords.h"
#include "engine/parser/parser_state.h"

namespace engine {

// ---- words of the command line ----

// Whether positions first..last (1-based, inclusive) of the command line hold
// an accepted abbreviation of the keyword: at most ten characters, equal
// without regard to case to the keyword's start, and followed in the keyword
// by a blank or a lower-case letter (so every capital is covered). For
// "COPy": COP, COPY and copy match; CO and COPYX do not.
bool matchesKeyword(const ParserState& g, int first, int last, const KeywordSlot& keyword);
// The same test on the word scanNextWord found last (none: false).
bool matchesPreviousWord(const ParserState& g, const KeywordSlot& keyword);
// From scanPosition, skips blanks and one word of whole UTF-8 characters.
// wordStart becomes the word's first position (0 when no word is left) and
// scanPosition the position after it.
void scanNextWord(ParserState& g);

// ---- word patterns ----

// What the pattern matcher works on while it runs.
struct PatternMatch {
  std::string_view patterns;
  std::string_view word;
  char wildcard = '=';
};

// Whether one of the blank-separated patterns matches the whole word. "?"
// matches any one character; the wildcard at a pattern's end matches the rest
// of the word; the wildcard followed by a character A matches any run up to an
// occurrence of A (tried from the left), A compared literally. Both texts are
// upper-cased (a..z) in place first. An empty pattern list matches nothing.
bool matchWordPatterns(char wildcard, std::span<char> patterns, std::span<char> word);
// The recursive step: the pattern characters from patternPosition up to
// patternEnd (0-based, exclusive) against the word from wordPosition on.
bool matchPatternFrom(int wordPosition, int patternPosition, int patternEnd, const PatternMatch& match);

// ---- tokens and blanks ----

enum TokenKind : int { kNoToken = 0, kPlainToken = 1, kQuotedToken = 2 };

// The next token of text from position (0-based): characters below 33 and
// from 128 up are skipped first. A token opened by ' or " runs to its closing
// quote, a doubled quote standing for one, or to the end of the text; any
// other token runs to the next character below 33 or from 128 up. next is the
// position after the token. The token is written to token, terminated, cut
// to fit.
TokenKind nextToken(std::string_view text, int position, int& next, std::span<char> token);

// Removes the leading and trailing blanks of positions first..last (1-based:
// position p is chars[p - 1]) and reduces inner runs of blanks to one blank,
// moving the characters down to first; last becomes the last position kept
// (first - 1 when nothing is left). Characters behind it stay as they were.
void squeezeBlanks(std::span<char> chars, int first, int& last);

// ---- C strings ----

// Limits of the services that keep part of a text, and of quoted text.
inline constexpr int kMaxKeptText = 1199;
inline constexpr int kMaxQuotedText = 4094;

// Copies source into destination: whole when shorter than the destination,
// else its first size - 1 characters. Null source or empty destination: nothing.
void copyAlfaBounded(const char* source, std::span<char> destination);
// A text starting with a blank becomes empty; otherwise it is cut at its first
// blank or after n characters, whichever comes first.
void cutAtFirstBlank(std::span<char> text, int n);
// Fills blanks after the text up to n characters (no more than the buffer
// holds), overwriting the terminator and writing none: a fixed-width field.
void blankPadField(std::span<char> field, int n);
// The source followed by fill characters up to n characters in all, then a
// terminator; a longer source is kept whole. Refused when that does not fit.
[[nodiscard]] bool padCopy(std::span<char> destination, const char* source, char fill, int n);
// Keeps at most the first n characters (and never more than kMaxKeptText);
// empty for n below 1.
void keepFirstChars(int n, std::span<char> text);
// Removes the first n characters in place; empty when n is not below the
// length. At most kMaxKeptText characters remain.
void stripLeadingChars(int n, std::span<char> text);
// Copies source up to, not including, its first c (the whole source when
// there is none), cut to fit. True when nothing was cut.
bool copyUpToChar(std::span<char> destination, const char* source, char c);
// Removes trailing white space (Unicode spaces as well as ASCII) from a UTF-8
// text in place.
void trimTrailingSpaces(std::span<char> text);
// Equal by the platform's linguistic comparison without regard to case.
bool sameTextIgnoreCase(const char* a, const char* b);
// Upper-cases a UTF-8 text in place; a result too long for the buffer leaves
// the text unchanged. Returns the text.
char* upcaseTextInPlace(std::span<char> text);
// 0-based position of the first occurrence of needle in text; -1 when there is
// none or the needle is longer than the text.
int findSubstring(const char* needle, const char* text);
// 1-based position of the first occurrence at or after the 1-based start; 0
// when there is none, the needle is empty or start is below 1.
int findTextFrom(const char* text, const char* needle, int start);
// In place: q, the text with every q doubled, q. Refused when the result would
// pass kMaxQuotedText characters or the buffer.
[[nodiscard]] bool quoteString(std::span<char> text, char q);
[[nodiscard]] bool quoteStdString(std::string& text, char q);
// Fewer than 5 characters, all digits (the empty text included).
bool isShortDigitString(const char* text);
// Seven characters: n in decimal, left-aligned, then blanks (cut to seven
// characters for numbers outside 0..9999).
void formatSmallNumberField(int n, std::span<char, 7> out);

}  // namespace engine
