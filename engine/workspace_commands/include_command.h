#pragma once
// INClude places another design file into the view's section as external
// SECTION items: one item, or a grid of TIMes columns x rows stepped by STEp
// (x, then y; one number serves both when the grid is a single row or
// column). The file is opened once as an external workspace of the chain and
// shared by every item; nothing of it is copied. Each item is named after
// SECtion, else after the file name's trailing run of capitals, digits and
// dots (its last dot dropped, an "S" in front when it begins with a digit),
// with the column and then the row number appended in as many digits as the
// counts need (none for a count of 1, one below 10, two below 100, else
// three); a name already in the section gets its last character changed
// through 1..9 and A..Z. CLAss gives the items' class; the position options
// place the first item.
//
// "UWSLEV" 54 or more section levels deep; "UIISTP" a grid without the
// steps it needs; "UILSIZ" a grid wider or taller than 1,000,000; "USNLNG"
// a SECtion name too long for its digits; "UFANAM" no name from the file
// name; "USNDEF" no free name. Items made before a failure stay.
//
// SAVe and PUNch: this edition writes no design files; both answer
// "UICSYS" and do nothing else.
#include <string>
#include <string_view>

#include "engine/dispatch/dispatcher.h"
#include "platform/status_word.h"

namespace engine {

void includeCommand(const CommandCall& call);
void saveCommand(const CommandCall& call);

// The base name of the included sections from the file name, cut so that it
// and `digits` index digits take at most 9 characters; empty with "UFANAM"
// in `status` when the name gives none.
std::string includeBaseName(std::string_view fileName, int digits, platform::StatusWord& status);

// Adds INClude, SAVe and PUNch to the command handlers.
void addIncludeCommandHandlers(CommandHandlers& table);

}  // namespace engine
