#pragma once
// The statement reader of command-language program files. A program file is
// read line by line into the line buffer of the channel its file code is open
// on: tabs read as blanks, control bytes are reported, a line ending in "&"
// is joined with the next, and the joined line is split into statements by
// takeNextStatement, which copies each into the command line in turn.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/files/file_layer.h"
#include "engine/parser/parser_state.h"

namespace engine {

// Longest joined line of a channel.
inline constexpr int kJoinedLineLimit = 4095;

// Puts the next statement of the program file behind the code into
// commandLine and lineLength; empty physical lines are skipped. Leaves
// "UIFEOF" at the end of the file, "UITBUF" for a line too long, "INVCHR" for
// a control byte, or the file unit's own status; any failure is noted in
// failingFileCode.
void readFileStatement(FileLayer& fl, ParserState& g, int fileCode);

// Stores a physical line just read in the channel's buffer (tabs to blanks,
// "INVCHR" for control bytes, stored all the same) and joins the lines that
// follow while the buffer ends in "&" (the "&" dropped). Bytes beyond 4095
// are dropped with "UITBUF".
void storeReadLine(FileLayer& fl, int channel, std::span<const char> line);

// The next line of a program held in memory as its physical lines, read by
// the rules of storeReadLine: empty lines skipped, tabs to blanks, "INVCHR"
// for control bytes (the line kept all the same), lines ending in "&" joined
// with the next (the "&" dropped; "UIFEOF" when none follows), "UITBUF" for
// bytes beyond 4095 (dropped). linesRead counts the physical lines taken and
// firstLine gets the number of the line the result begins with. False with
// "UIFEOF" when no line is left.
bool takeProgramLine(const std::vector<std::string>& lines, std::int32_t& linesRead, std::string& out,
                     std::int32_t& firstLine, platform::StatusWord& status);

// Text constant number `number` of a compiled program file: the entry of that
// number in the file's page-1 address table gives its position, where a text
// opcode (169, or 170 for a translatable text) with its length byte and
// characters must stand, followed by the code 793 (which may begin the next
// page). Anything else reads as empty (length 0). A text longer than the
// buffer is refused with "UITBUF". Errors of the file and its table stay in
// the layer's status.
void readStoredText(FileLayer& fl, int fileCode, int number, std::span<char> out, std::int16_t& length);

}  // namespace engine
