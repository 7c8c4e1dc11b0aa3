#pragma once
// The interpreter's file channels: eight numbered channels through which
// command-language programs read and write plain text files, and the line
// the last read left. The operations live in engine/report_commands/file_channels;
// this record is declared here because the engine's global block holds it.
//
// Channel 1 is the default input channel, channel 2 the default output
// channel; 3..8 are handed out to programs that ask for a free one. Each open
// channel owns its file unit (closed and deleted by closeChannel).
#include <array>
#include <cstdint>

namespace platform {
struct FileUnit;
}

namespace engine {

inline constexpr int kFirstChannel = 1;
inline constexpr int kLastChannel = 8;
inline constexpr int kFirstFreeChannel = 3;
inline constexpr int kChannelLineSize = 4096;

// States of a channel.
inline constexpr int16_t kChannelClosed = 0;
inline constexpr int16_t kChannelReading = 1;
inline constexpr int16_t kChannelWriting = 2;

struct InterpreterChannels {
  std::array<platform::FileUnit*, kLastChannel + 1> units{};  // index 0 unused; null when closed
  std::array<int16_t, kLastChannel + 1> states{};
  // The line GET and PROmpt read, from position 0, and its length.
  std::array<char, kChannelLineSize> channelLine{};
  int16_t channelLineLength = 0;
  // In character mode: the control character that ended the read; -1 at the
  // end of the file or when the line is full.
  int16_t channelLineTerminator = -1;
  // The listing file that the text output is redirected to (LV, LISt with
  // OUTput or APPend); owned here, lent to the output line.
  platform::FileUnit* listingUnit = nullptr;
};

}  // namespace engine
