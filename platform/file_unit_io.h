#pragma once
// Buffered input and output of a file unit. Output collects in the unit's
// 1024-byte buffer and is written in one transfer when it holds 1023 bytes, at
// each line end and at each flush; input is read in blocks of 1024 bytes.
// Text lines end at CR, LF, CR LF or LF CR alike.
//
// A unit does nothing on a read or a write while its error state, or its
// linked unit's, is not 0; reads then give an empty result. Failures become
// the unit's status word; nothing throws.
#include <array>
#include <cstdint>
#include <span>

#include "platform/file_unit.h"

namespace platform {

inline constexpr std::int32_t kUnitLineLength = 132;
using LineField = std::array<char, kUnitLineLength>;

// Appends one byte; a buffer of more than 1022 bytes is then written out.
void putFileUnitChar(FileUnit& unit, char c);
// Appends count bytes (same rule), then writes the buffer out.
void writeFileUnitChars(FileUnit& unit, const char* text, std::int64_t count);
// Appends count bytes, then ends the line.
void writeFileUnitLine(FileUnit& unit, const char* text, std::int16_t count);
// CR LF and a flush, for units of class 3 or more; nothing for others.
void endFileUnitLine(FileUnit& unit);
void flushFileUnit(FileUnit& unit);

// Reads one line of at most 132 characters into the blank-filled field (a NUL
// after it when shorter). A longer line sets "OVRFLW" and error state 3; the
// next read clears them and goes on with the rest of the line. At the end of
// the input: length 0, atEnd set and "UIFEOF".
void readFileUnitLine(FileUnit& unit, LineField& field, std::int16_t& length);
// The same with a maximum of its own; buffer holds at least maxLength + 1
// bytes (a smaller buffer lowers the maximum). A NUL always follows the line.
// Returns the length.
std::int32_t readFileUnitLineMax(FileUnit& unit, std::int32_t maxLength, std::span<char> buffer);
// Reads up to length bytes (at most 132 with limit set), line ends included,
// into the zero-filled buffer (a NUL after them when there is room).
void readFileUnitBytes(FileUnit& unit, std::int16_t length, std::span<char> buffer, std::int16_t& count,
                       bool limit);
// Reads one byte (0 when there is none).
char readFileUnitChar(FileUnit& unit, char& out);
// Whether the input of a unit open for reading is at its end.
bool fileUnitAtEnd(FileUnit& unit);
// Moves a disk file, cloud document or callback stream to a byte offset from
// its start; 0, or -1 with the unit's status set.
int seekFileUnit(FileUnit& unit, std::int32_t offset);
// Moves a disk file back to its start.
void rewindFileUnit(FileUnit& unit);
std::int32_t fileUnitPosition(const FileUnit& unit);
// Writes the buffer out, then waits (units that carry a channel only).
void pauseFileUnit(FileUnit& unit, std::uint32_t milliseconds);

// Channel steps that opening and closing use. flushChannel writes the buffer
// out whatever the error state and returns whether the status is blank after;
// seekChannel returns 0 or a negative error code.
bool flushChannel(FileUnit& unit);
std::int32_t seekChannel(FileUnit& unit, std::int32_t offset);
// The system's last error after a failure; a failure that left none still
// counts as one (an input-output fault), so that it never reads as success.
std::int64_t lastSystemError();
// Error state 1 and the status of the system's last error.
void failWithLastError(FileUnit& unit);

}  // namespace platform
