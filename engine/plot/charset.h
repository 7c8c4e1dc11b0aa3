#pragma once
// The engine's own 8-bit character set, used by stored workspace files, and
// Windows code page 1252, used by texts in memory. Bytes 0..127 are the same.
#include <cstddef>

namespace engine {

// Maps each byte from the engine's character set to code page 1252; input
// and output may be the same buffer.
void convertLegacyCharset(const char* text, std::size_t length, char* out);

// Maps each byte from code page 1252 to the engine's character set (bytes
// without a counterpart become "*"); input and output may be the same buffer.
void toEngineCharset(const char* text, std::size_t length, char* out);
// The engine character of one UTF-16 character: its code page 1252 byte
// ("*" when it has none) mapped with toEngineCharset.
char toEngineChar(char16_t c);

// The base letter of an accented letter of the engine's character set
// (codes 161..241: "A" for its accented capitals and so on); every other
// character is returned as it is.
int baseLetterOf(int c);

}  // namespace engine
