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

#include <string>

namespace engine {

struct FileLayer;

// detectFileKind of the file's first page, read through the file layer; a
// file shorter than a page is padded with zeros (its end-of-file status is
// cleared). 0 when the file cannot be opened or read; the open or read
// failure is then left in the status word.
int detectFileKindOfFile(FileLayer& fl, const std::string& name, bool dwgReader = false);

// The kind of a foreign 3D model file from its extension, compared without
// regard to case: 31 ".WRL" ... 79 ".gltf"; numbered versions of ".prt" and
// ".asm" files (BOX.ASM.12) are 44. 0 for anything else, a name without
// extension (a leading dot is not one) or no name.
int foreign3DFileKind(const char* name);

}  // namespace engine
