#pragma once
// Keyword search of the command language for programs: whether a word is one
// of a list of keywords, by the language's abbreviation rule (capitals mark
// the shortest accepted form: "scr" is SCRoll, "sc" is not), and the argument
// reader of the window-edge functions.
#include <string_view>

#include "engine/session/engine_globals.h"

namespace engine {

// The candidate word stands upper-cased at positions 1..lineLength of the
// command line. The position (from 1) of the first blank-separated word of
// the list that accepts it, else 0. Words longer than ten characters are
// counted but never match; a candidate longer than ten characters sets
// "UIWLNG" and gives 0. The search ends when the status is not blank.
int keywordListPosition(EngineGlobals& g, std::string_view list);
// Writes the word, upper-cased, at the start of the command line.
void setCandidateWord(EngineGlobals& g, std::string_view word);
// Pops the text and the number of WBOTtom, WLEFt, WRIGht and WTOP: the
// number, rounded, is the edge; the text must be an abbreviation of
// "SCRoll" ("UITLNG" beyond ten characters, "UICCOD" for another word).
[[nodiscard]] bool windowEdgeArguments(EngineGlobals& g, int& edge);

}  // namespace engine
