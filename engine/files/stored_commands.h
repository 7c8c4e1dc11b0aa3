#pragma once
// The command lines stored with a design: the lines that built it (entry 17
// of the main design's address table), which become its undo history, and
// its stored text file (entry 20, or for older files a companion text file
// named like the workspace with ".$" appended).
//
// Every line is checked by the statement parser in the engine's command-line
// buffer (its command word is looked up) and kept as text with its command
// code; nothing is ever run. The command line the engine held before is put
// back afterwards.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/native_names.h"
#include "engine/files/codepage.h"
#include "engine/files/file_layer.h"
#include "engine/files/workspace_file.h"

namespace engine {

struct EngineContext;
struct EngineGlobals;

// Results of readStoredCommands.
inline constexpr int kNoStoredCommands = 0;
inline constexpr int kStoredCommandsRead = 1;
inline constexpr int kStoredCommandDropped = 2;  // a line failed to parse
inline constexpr int kStoredCommandMended = 3;   // the first failing line was mended
inline constexpr int kStoredMenuConverted = 7;   // read, and a text-parameter menu converted
// Results of readWorkspaceTextFile.
inline constexpr int kNoTextFile = 0;
inline constexpr int kTextFileFromSection = 1;
inline constexpr int kTextFileFromCompanion = 2;
inline constexpr int kTextSectionLineFailed = 3;
inline constexpr int kCompanionLineFailed = 4;

// Longest stored line.
inline constexpr int kMaxStoredLine = 4095;

// Reads the stored command lines of the main design into the workspace's
// stored commands, replacing them: kind 1 and 3 lines start a new undo
// group, kind 4 one only when there is none yet, kind 2 marks the current
// group (starting one when there is none), other kinds join the current
// group. Each line is parsed as a command is compiled, and the code made is
// dropped. A line that fails is mended when recoverCommandLine can, else
// dropped; the first failure writes message ("<message text> - \"<line>\"",
// the line as stored) and gives kStoredCommandMended or kStoredCommandDropped.
// A missing section is an empty one. Page errors stay in the status.
[[nodiscard]] int readStoredCommands(EngineContext* workspace, FileLayer& fl, WorkspaceFile& file,
                                     std::string& message, const CodePageConverter& converter);

// Reads the stored text file into the workspace's stored text lines: from
// the main design's section, else (when the workspace name has no native
// extension) from the companion file. Comment lines ("!" first after blanks
// and control characters) are kept as they stand; other lines are kept when
// they parse. The first line that does not parse ends the reading, writes
// message and gives 3 (section) or 4 (companion file).
[[nodiscard]] int readWorkspaceTextFile(EngineContext* workspace, FileLayer& fl, WorkspaceFile& file,
                                        const std::string& name, std::string& message);

// Mends a line that failed with "UIKNAM" or "UIDSUR": from the end of the
// word at the error column less two, the words up to the next option keyword
// (a quoted text counting as one word) are cut and the line parsed again,
// for as long as it fails so and something is cut. True when it parses.
[[nodiscard]] bool recoverCommandLine(EngineGlobals& g, std::string& line);

// Parses a command line with its arguments as a command is compiled, without
// running it (the code made is dropped); the command line the engine held is
// put back. True when it parses; otherwise the parse's status stays.
[[nodiscard]] bool checkCommandLine(std::string_view text);
// The command code of the line's command word (its verb, the implied drawing
// command, or none); the command line and status are left as they were.
uint32_t commandCodeOfLine(std::string_view text);

// Whether the first character other than blanks and control characters is "!".
bool isStoredCommentLine(std::string_view line);
// The command lines of one line of a companion text file: split at ";"
// outside single or double quotation marks; a comment line stays whole.
void splitCompanionLine(std::string_view line, std::vector<std::string>& out);

}  // namespace engine
