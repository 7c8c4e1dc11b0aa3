#pragma once
// Small scanners of the command-line buffer that the argument compilers and
// the reference recording share: brackets outside quoted texts, UTF-8 steps
// backwards, comma-separated argument spans, ordinate calls, trailing full
// stops and object references. Positions are 1-based columns of the command
// line of the global block; none of these allocates.
//
// Only trimTrailingDot touches the status word (it reads a number and clears
// the status again when that fails); the others answer through their results.
#include <cstdint>
#include <string_view>

#include "engine/expressions/expression_tree.h"

namespace engine {

// The next "[" of from..to outside quoted texts. A single or double quote
// opens a quoted text, and so does a backquote unless it follows a digit or
// ":" (there it is part of a number in units and sixteenths). Position 0 and
// false when there is none.
bool findBracketStart(int from, int to, int& position);

// Start of the UTF-8 character that ends just before `position` in the text
// (position p is text[p - 1]); never below `from`.
int previousCharStart(std::string_view text, int from, int position);

// The next argument of from..to: blanks and commas are skipped, then the
// argument runs to the first blank, control character or comma outside
// parentheses. False (start past to) when only blanks and commas are left.
bool nextArgumentSpan(int from, int to, int& start, int& end);

// Whether the text at position starts an XORD( or YORD( call (any case):
// 0 when it does not; 2 when its closing parenthesis comes before end, with
// position moved two past that parenthesis; 1 when it does not close in time.
int ordinateCallEnd(int& position, int end);

// The comma-delimited argument that holds the node: limit is the column of
// the "(" that opens the call's arguments; the arguments are split at commas
// outside inner parentheses and quoted texts, and the one in which the node
// starts is answered: its start, and its end in end (before the comma or the
// call's ")").
int argumentSpanAround(int limit, const ExprNode& node, int& end);

// Drops a trailing "." from start..end and reads the rest as a whole number.
// When that fails a leading "(" is stepped over and the status is cleared;
// the answer is then false and number 0.
bool trimTrailingDot(int& start, int& end, int32_t& number);

// An object named in a section part: an optional ":" (moving position by
// one), then "O" and a decimal number (that number) or "S" and ":" (0).
// position is a 0-based index into the text, expected in upper case. True
// when one of these forms was found; position then ends after it.
bool parseObjectRefText(std::string_view text, int& position, int32_t& number);

}  // namespace engine
