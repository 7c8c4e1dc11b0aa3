#pragma once
// The operations of the interpreter's file channels (the record is
// engine/session/channel_table.h): OPEn for reading or writing, GET and
// PROmpt reading the next line (or characters) of an input channel, PUT
// writing a line to an output channel, CLOse, and the redirection of all text
// output to a listing file that LV and LISt open with OUTput or APPend.
//
// Every file is a file unit of the platform's file layer, opened by its name
// exactly as given: the name is a path (or a name along the search path) and
// nothing else; no shell sees it and nothing in it is expanded.
//
// The options read are those of the parsed command: FILe (the channel
// number, or when opening the variable that receives the channel handed
// out), APPend and OUTput (output file names), GET (input file name), DN
// (read characters rather than a line). Each operation leaves its six-letter
// status in the engine's status word and answers whether it is blank.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/parser/parser_state.h"
#include "engine/session/engine_globals.h"

namespace engine {

inline constexpr int kOptionAppend = 3;
inline constexpr int kOptionDn = 79;
inline constexpr int kOptionFile = 107;
inline constexpr int kOptionGet = 124;
inline constexpr int kOptionOutput = 189;

inline constexpr int kReadDirection = 1;
inline constexpr int kWriteDirection = 2;

// The channel an operation uses: FILe's value (1..8, else the option is
// described and "UIDVAL"), without FILe 1 for reading and 2 for writing. It
// must be open in that direction: "UFROPN" / "UFWOPN" otherwise.
[[nodiscard]] bool channelForOperation(EngineGlobals& g, int direction, int& channel);
// With FILe the lowest closed channel of 3..8 ("UFCFUL" when none); without
// it the default channel, which must be closed ("UIFOPN").
[[nodiscard]] bool allocateChannel(EngineGlobals& g, int defaultChannel, int& channel);

// OPEn (command code of OPEn) with OUTput or APPend: a channel open for
// writing. Any other command: the text output redirected to the file.
[[nodiscard]] bool openOutputChannel(EngineGlobals& g, CommandCode command);
// OPEn with GET: a channel open for reading.
[[nodiscard]] bool openInputChannel(EngineGlobals& g);
// GET and PROmpt: the next line (with DN: the next characters up to a
// control character) of an input channel into channelLine.
[[nodiscard]] bool readChannelLine(EngineGlobals& g);
// PUT: the characters as one line on an output channel ("UIWOPN" when it is
// not open for output, "UITBUF" for 4,096 characters or more). FILe 0 writes
// nothing and succeeds.
[[nodiscard]] bool writeChannelLine(EngineGlobals& g, std::string_view line);
// CLOse of the output channel; any other command: the end of the listing
// redirection.
[[nodiscard]] bool closeOutputChannel(EngineGlobals& g, CommandCode command);
// CLOse of the input channel.
[[nodiscard]] bool closeInputChannel(EngineGlobals& g);
// Closes the channel's file (flushing what waits), deletes its unit and marks
// the channel closed; the current workspace's command log on that channel
// ends (its log channel becomes 0).
void closeChannel(EngineGlobals& g, int channel);
// Closes every channel and the listing redirection (engine stop, BYE).
void closeAllChannels(EngineGlobals& g);

// A new file unit named as given (a plain name is looked up along the
// search path when reading; a name rooted without a drive letter is on the
// current drive, under the drive root, as a name with one is) and opened
// for reading or for writing, the file replaced or appended to; null, with
// the status set, when it cannot be.
// The caller owns the unit.
[[nodiscard]] platform::FileUnit* openNamedFileUnit(EngineGlobals& g, const std::string& name, bool read,
                                                    bool append);

// The listing redirection on its own, for the commands that send their
// report to a file: the name as given, appended to with append set.
[[nodiscard]] bool openListingRedirection(EngineGlobals& g, std::string_view name, bool append);
void closeListingRedirection(EngineGlobals& g);

}  // namespace engine
