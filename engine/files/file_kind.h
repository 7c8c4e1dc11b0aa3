#pragma once
// The kind of a file from its first kilobyte: 1 native workspace or compiled
// program, 0 unknown, 2..14 the older and foreign formats the engine reads.
#include <cstdint>

namespace engine {

inline constexpr int kFileKindBytes = 1024;

// buffer: the first 1024 bytes of a file (a shorter file padded with zeros);
// the test uses it as scratch. dwgReader: DXF files go to the DWG/DXF reader
// (kind 14) rather than the engine's own (kind 4).
int detectFileKind(std::uint8_t* buffer, bool dwgReader = false);

}  // namespace engine
