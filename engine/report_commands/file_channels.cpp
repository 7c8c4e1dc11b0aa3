// The interpreter's file channels over the platform's file units.
#include "engine/base/engine_status.h"
#include "engine/report_commands/file_channels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/command_params/param_report.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"
#include "platform/win_files.h"

namespace engine {
namespace {

constexpr CommandCode kOpenCommand = 254;
constexpr CommandCode kCloseCommand = 44;
// The two default channels lie below the range that is handed out, so a statement without FILe and
// one with it do not compete for a channel.
constexpr int kDefaultInputChannel = 1;
constexpr int kDefaultOutputChannel = 2;

bool blank(const EngineGlobals& g) { return g.statusCode.isBlank(); }

// A status the file layer left in a word of its own becomes the engine's.
bool takeStatus(EngineGlobals& g, const platform::StatusWord& status) {
  // A blank status is not copied, so an error already in the engine's word survives. The answer
  // follows the engine's word: an earlier error gives false even when the file operation went
  // well.
  if (!status.isBlank()) g.statusCode = status;
  return blank(g);
}

// The file name of an option's first text (at most 132 characters, else
// "UITBUF").
bool fileNameOption(EngineGlobals& g, int option, std::string& name) {
  name.clear();
  return getShortTextParamAsString(g, option, name);
}

}  // namespace

// The engine's status must be blank on entry, because the unit is kept only if that word is blank
// at the end. Opening is tried only after the name was accepted, and either failure deletes the
// unit.
platform::FileUnit* openNamedFileUnit(EngineGlobals& g, const std::string& name, bool read, bool append) {
  platform::FileUnit* unit = nullptr;
  platform::newFileUnit(unit);
  if (unit == nullptr) {
    g.statusCode.set(status::UIFSPA);
    return nullptr;
  }
  platform::StatusWord status;
  // A program's name rooted without a drive stays under the drive root.
  if (platform::setFileUnitName(platform::onCurrentDrive(name), *unit, status) == 0)
    platform::openFileUnit(read, !read, false, append, *unit, status);
  if (!takeStatus(g, status)) platform::deleteFileUnit(unit);
  return unit;
}

namespace {

// The pointer is taken by reference, so it is the table's own entry that is deleted. A null unit
// is passed over, which makes closing twice harmless, and the unit is deleted even when closing
// reports an error.
void closeUnit(EngineGlobals& g, platform::FileUnit*& unit) {
  if (unit == nullptr) return;
  platform::StatusWord status;
  platform::closeFileUnit(*unit, status);
  platform::deleteFileUnit(unit);
  takeStatus(g, status);
}

// "Open out " / "Open input ", the name, " channel" and the number or
// " error", on the trace file when one is open, else the text window.
void traceOpen(EngineGlobals& g, std::string_view what, const std::string& name, int channel, bool ok) {
  if (!g.interpreter.trace.traceCommands || !g.interpreter.trace.tracedCommands.test(kOpenCommand)) return;
  TextOutput& out = g.output;
  // Waiting text is flushed before the switch so that it reaches its own destination, and the
  // trace line is flushed again before the old destination is restored. Without either flush,
  // lines would end up in the wrong file.
  flushTextOutput(out);
  platform::FileUnit* const savedChannel = out.outputChannel;
  const uint8_t savedRedirected = out.outputRedirected;
  if (out.traceChannel) {
    out.outputChannel = out.traceChannel;
    out.outputRedirected = 1;
  }
  writeStdString(out, what);
  writeStdString(out, name);
  writeText(out, " channel");
  if (ok) writeValueOrBig(out, static_cast<float>(channel), 1.0f);
  else writeText(out, " error");
  writeNewLine(out);
  flushTextOutput(out);
  out.outputChannel = savedChannel;
  out.outputRedirected = savedRedirected;
}

// A channel of 3..8 handed out is stored in the statement's variable (the
// first collected name); the file is closed again when that fails.
bool storeChannelNumber(EngineGlobals& g, platform::FileUnit*& unit, int channel) {
  // Channels 1 and 2 are fixed, so there is no number to report. From 3 on the statement must name
  // a variable, since the program could not otherwise learn which channel it got.
  if (channel < kFirstFreeChannel) return true;
  EngineContext* workspace = currentWorkspace();
  if (workspace == nullptr || g.interpreter.names.nameSlotCount < 1) {
    g.statusCode.set(status::UIDMIS);
  } else {
    setNumberVariablePath(&workspace->variables.store, engineStatus().statusCode,
                          g.interpreter.names.nameSlots[0], 0, static_cast<float>(channel));
  }
  if (blank(g)) return true;
  // Closing uses a status of its own that is then dropped, so the reason the number could not be
  // stored stays in the engine's word.
  platform::StatusWord status;
  platform::closeFileUnit(*unit, status);
  platform::deleteFileUnit(unit);
  return false;
}

// Opens a channel on the file in the direction given.
bool openChannel(EngineGlobals& g, const std::string& name, int defaultChannel, bool read, bool append,
                 std::string_view traceText) {
  int channel = 0;
  if (!allocateChannel(g, defaultChannel, channel)) {
    traceOpen(g, traceText, name, channel, false);
    return false;
  }
  // The allocated channel is not reserved yet. Its unit and state are entered only after the file
  // is open and the number stored, so each failure on the way leaves the channel closed and free.
  platform::FileUnit* unit = openNamedFileUnit(g, name, read, append);
  const bool opened = unit != nullptr && storeChannelNumber(g, unit, channel);
  traceOpen(g, traceText, name, channel, opened);
  if (!opened) return false;
  g.channels.units[static_cast<size_t>(channel)] = unit;
  g.channels.states[static_cast<size_t>(channel)] = read ? kChannelReading : kChannelWriting;
  return true;
}

// Character mode: characters up to a control character (the terminator),
// the end of the file or a full line (terminator -1).
void readChannelCharacters(EngineGlobals& g, platform::FileUnit& unit) {
  InterpreterChannels& c = g.channels;
  c.channelLineTerminator = -1;
  while (c.channelLineLength < kChannelLineSize - 1) {
    if (platform::fileUnitAtEnd(unit) || unit.errorState != platform::kUnitOk) return;
    char ch = 0;
    platform::readFileUnitChar(unit, ch);
    if (unit.errorState != platform::kUnitOk) return;
    // The comparison is made unsigned, so characters from 128 up count as text and not as control
    // characters. The terminator is consumed but not stored: "AB" followed by a tab gives length 2
    // and terminator 9, and the next read starts after the tab.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 32) {
      c.channelLineTerminator = byte;
      return;
    }
    c.channelLine[static_cast<size_t>(c.channelLineLength++)] = ch;
  }
}

// Line mode: one line of at most 4095 characters; tabs become blanks, any
// other control character is kept and answers "INVCHR".
void readChannelTextLine(EngineGlobals& g, platform::FileUnit& unit) {
  InterpreterChannels& c = g.channels;
  std::array<char, kChannelLineSize> buffer{};
  const std::int32_t length = platform::readFileUnitLineMax(unit, kChannelLineSize - 1, buffer);
  // On a read error the line length stays 0, as readChannelLine set it.
  if (!takeStatus(g, unit.status)) return;
  bool invalid = false;
  for (std::int32_t i = 0; i < length; ++i) {
    char ch = buffer[static_cast<size_t>(i)];
    if (ch == '\t') ch = ' ';
    else if (static_cast<unsigned char>(ch) < 32) invalid = true;
    c.channelLine[static_cast<size_t>(i)] = ch;
  }
  c.channelLineLength = static_cast<int16_t>(length);
  // Set last, so the whole line is already in channelLine although the caller answers false.
  if (invalid) g.statusCode.set(status::INVCHR);
}

}  // namespace

bool channelForOperation(EngineGlobals& g, int direction, int& channel) {
  channel = direction == kReadDirection ? kDefaultInputChannel : kDefaultOutputChannel;
  if (optionPresent(g, kOptionFile)) {
    float value = 0.0f;
    getIntParam(g, kOptionFile, value);
    // Rounds to the nearest whole number, halves upward: 2.5 gives channel 3, 0.4 gives 0 and 8.5
    // gives 9, the last two being refused. The range is tested before the conversion to int, so a
    // huge value cannot overflow it.
    const double whole = std::floor(static_cast<double>(value) + 0.5);
    channel = whole >= kFirstChannel && whole <= kLastChannel ? static_cast<int>(whole) : 0;
    // Channel 0 marks a number out of range, while a channel open in the wrong direction keeps its
    // number. writeChannelLine tells the two cases apart by this.
    if (channel == 0) {
      describeFailedParam(g, kOptionFile, 1.0f);
      g.statusCode.set(status::UIDVAL);
      return false;
    }
  }
  const int16_t wanted = direction == kReadDirection ? kChannelReading : kChannelWriting;
  if (g.channels.states[static_cast<size_t>(channel)] == wanted) return true;
  g.statusCode.set(direction == kReadDirection ? status::UFROPN : status::UFWOPN);
  return false;
}

bool allocateChannel(EngineGlobals& g, int defaultChannel, int& channel) {
  channel = 0;
  // FILe names the receiving variable here, so its value is not read as a number. With 3 and 4
  // open the search gives 5. Nothing is marked as taken; openChannel does that.
  if (optionPresent(g, kOptionFile)) {
    for (int k = kFirstFreeChannel; k <= kLastChannel; ++k) {
      if (g.channels.states[static_cast<size_t>(k)] != kChannelClosed) continue;
      channel = k;
      return true;
    }
    g.statusCode.set(status::UFCFUL);
    return false;
  }
  if (g.channels.states[static_cast<size_t>(defaultChannel)] != kChannelClosed) {
    g.statusCode.set(status::UIFOPN);
    return false;
  }
  channel = defaultChannel;
  return true;
}

bool openOutputChannel(EngineGlobals& g, CommandCode command) {
  const bool append = optionPresent(g, kOptionAppend);
  std::string name;
  if (!fileNameOption(g, append ? kOptionAppend : kOptionOutput, name)) return false;
  // Text still waiting belongs to the old destination and must go out before a redirection changes
  // it.
  flushTextOutput(g.output);
  if (command == kOpenCommand) return openChannel(g, name, kDefaultOutputChannel, false, append, "Open out ");
  return openListingRedirection(g, name, append);
}

bool openInputChannel(EngineGlobals& g) {
  std::string name;
  if (!fileNameOption(g, kOptionGet, name)) return false;
  return openChannel(g, name, kDefaultInputChannel, true, false, "Open input ");
}

bool readChannelLine(EngineGlobals& g) {
  // Cleared before any check, so a failed read does not leave the previous line looking like a new
  // one.
  g.channels.channelLineLength = 0;
  int channel = 0;
  if (!channelForOperation(g, kReadDirection, channel)) return false;
  // The state check above stands in for a null test: openChannel enters unit and state together,
  // and closeChannel resets both.
  platform::FileUnit& unit = *g.channels.units[static_cast<size_t>(channel)];
  if (platform::fileUnitAtEnd(unit)) {
    g.statusCode.set(status::UIFEOF);
    return false;
  }
  if (optionPresent(g, kOptionDn)) readChannelCharacters(g, unit);
  else readChannelTextLine(g, unit);
  return blank(g);
}

bool writeChannelLine(EngineGlobals& g, std::string_view line) {
  // Tested before the channel, so an overlong line fails even with FILe 0. It also keeps the
  // length at 4095 or less, which fits the 16-bit count passed to the file layer.
  if (line.size() >= static_cast<size_t>(kChannelLineSize)) {
    g.statusCode.set(status::UITBUF);
    return false;
  }
  int channel = 0;
  if (!channelForOperation(g, kWriteDirection, channel)) {
    // PUT names a channel not open for output with a code of its own.
    if (g.statusCode == status::UFWOPN) g.statusCode.set(status::UIWOPN);
    if (channel != 0 || !(g.statusCode == status::UIDVAL)) return false;
    // FILe 0 asks for nothing to be written.
    float value = 0.0f;
    // The value is read again with the same rounding, because channelForOperation answers 0 for
    // every number out of range. FILe 0.3 rounds to 0 and succeeds; FILe 9 keeps "UIDVAL".
    getIntParam(g, kOptionFile, value);
    if (std::floor(static_cast<double>(value) + 0.5) != 0.0) return false;
    g.statusCode.clear();
    return true;
  }
  platform::FileUnit& unit = *g.channels.units[static_cast<size_t>(channel)];
  platform::writeFileUnitLine(unit, line.data(), static_cast<std::int16_t>(line.size()));
  return takeStatus(g, unit.status);
}

bool closeOutputChannel(EngineGlobals& g, CommandCode command) {
  if (command == kCloseCommand) {
    int channel = 0;
    if (!channelForOperation(g, kWriteDirection, channel)) return false;
    closeChannel(g, channel);
    return blank(g);
  }
  closeListingRedirection(g);
  return blank(g);
}

bool closeInputChannel(EngineGlobals& g) {
  int channel = 0;
  if (!channelForOperation(g, kReadDirection, channel)) return false;
  closeChannel(g, channel);
  return blank(g);
}

void closeChannel(EngineGlobals& g, int channel) {
  if (channel < kFirstChannel || channel > kLastChannel) return;
  closeUnit(g, g.channels.units[static_cast<size_t>(channel)]);
  // Marked closed even when closing the file failed, since the unit is gone by then; the error
  // stays in the status word and the channel can be used again.
  g.channels.states[static_cast<size_t>(channel)] = kChannelClosed;
  // A command log written to this channel has nowhere to go any more.
  EngineContext* workspace = currentWorkspace();
  if (workspace != nullptr && workspace->logChannel == channel) workspace->logChannel = 0;
}

void closeAllChannels(EngineGlobals& g) {
  // A failure does not stop the loop. A later error replaces an earlier one, so if channels 3 and
  // 5 both fail, the status of 5 is what remains, unless the listing fails too.
  for (int k = kFirstChannel; k <= kLastChannel; ++k) closeChannel(g, k);
  closeListingRedirection(g);
}

bool openListingRedirection(EngineGlobals& g, std::string_view name, bool append) {
  TextOutput& out = g.output;
  // A listing still open is finished first, so that no unit is lost.
  closeListingRedirection(g);
  // An error from finishing the old listing, or one already present, stops here before the new
  // file is opened or replaced.
  if (!blank(g)) return false;
  g.channels.listingUnit = openNamedFileUnit(g, std::string(name), false, append);
  if (g.channels.listingUnit == nullptr) {
    out.outputRedirected = 0;
    return false;
  }
  out.outputChannel = g.channels.listingUnit;
  out.outputRedirected = 1;
  return true;
}

void closeListingRedirection(EngineGlobals& g) {
  TextOutput& out = g.output;
  if (g.channels.listingUnit == nullptr) return;
  // The output is detached only if it still goes to this listing; another destination set
  // meanwhile is left alone. The pending line must be flushed while the unit is still open and
  // attached.
  if (out.outputChannel == g.channels.listingUnit) {
    flushOutputLine(out);
    out.outputChannel = nullptr;
    out.outputRedirected = 0;
  }
  closeUnit(g, g.channels.listingUnit);
}

}  // namespace engine
