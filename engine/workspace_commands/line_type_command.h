#pragma once
// NEWLTYPE: a new line type of the workspace (a die rule or a drawing style)
// defined from one line of words: name, description, rule kind and the
// dimension lists, handed to the line-type table (engine/drawing).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/dispatch/dispatcher.h"

namespace engine {

// The code of a rule kind word (compared exactly): a standard line type
// (positive) or a built-in pattern (negative); 0 for any other word.
int16_t ruleKindCode(std::string_view word);

// Words of a definition text: characters below '!' are skipped; a word in
// single or double quotes runs to its closing quote, a doubled quote
// standing for one (answer 2); any other word runs to the next character
// below '!' (answer 1); 0 at the end. position moves past the word.
int nextQuotedWord(std::string_view text, size_t& position, std::string& word);

// Each blank-separated word upper-cased; a word holding a letter is
// evaluated as an expression and, when that succeeds, replaced by its value
// ("%8.6f"). When any word was replaced the text becomes the words joined by
// single blanks, else it stays as it was. Evaluation errors are not reported.
void expressionsToNumbers(std::string& text);

// NEWLTYPE TYPe n 'definition'.
void newLineTypeCommand(const CommandCall& call);

// Adds NEWLTYPE to the command handlers.
void addLineTypeCommandHandler(CommandHandlers& table);

}  // namespace engine
