#pragma once
// Recording the references of a stored command line: parts of a canvas and
// generated geometry keep the line that made them, and copying or moving
// them rewrites the item references and points in it. The line is compiled
// again with recording on (reference_recording.h); the compiler's pages are
// put back as they were, so nothing the compiler was writing is disturbed.
//
// Uses the engine's compiler and global block, under the engine lock.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct IcodeCompiler;

// Compiles the line in recording mode and answers the recorded result (-1
// when the compilation recorded none). Errors stay in the status word; the
// page state is restored in any case. Clauses the scanner noted in brackets
// are recorded as COPY clauses (recordCopyClauses) afterwards.
int32_t recordCommandReferences(IcodeCompiler& c, std::string_view line);

// Each noted bracketed clause compiled as " COPY <clause>" in recording
// mode; its item-reference spans are moved back to stand in the stored line,
// which is then put back into the command-line buffer and compiled again.
// pageWord and pagePosition are the compiler's page number and position
// restored after each compilation.
void recordCopyClauses(IcodeCompiler& c, std::string_view line, int32_t pageWord, int32_t pagePosition);

// Every item-reference span and then every point span as a start (recorded
// start - 2) and a length (recorded end - that start), sorted by start with
// equal starts in their order; answers the count.
int listReferenceSpans(std::vector<int16_t>& starts, std::vector<int16_t>& lengths);

}  // namespace engine
