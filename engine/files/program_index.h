#pragma once
// Programs inside a compiled program file. A compiled file names its programs
// in its program directory (page-1 entry 6: a name and the position of that
// program's address table per record); a single program has one record, a
// library one per program. Looking a program up by name goes through an
// index built once per file code: the names packed into four numbers and
// sorted, in blocks of 31 (ProgramIndexBlock, kept with the file code and
// freed with it).
//
// Failures leave the file layer's status: "UFANAM" for a name with a
// character outside blank, "_", ".", digits and letters; "NICODE" for a file
// without a program directory; "UFANEX" for a program the file does not hold.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/files/file_layer.h"

namespace engine {

using PackedProgramName = std::array<std::int32_t, 4>;

// The first 19 characters of the name (blank-filled) in four groups of 5, 5,
// 5 and 4, each read in base 40 (blank 0, "_" 1, "." 2, digits 3..12, letters
// of either case 13..38). A character outside these sets "UFANAM" in status
// and adds nothing to its group. Packed names compare as their sequence.
void packProgramName(std::string_view name, PackedProgramName& out, platform::StatusWord& status);

// Sorts a name index in place, its entries addressed by position across the
// blocks: one pass per Fibonacci gap from the largest g with g <= n < g +
// its predecessor down to 1, each comparing entry p with entry p + g (keys
// word by word, signed) and exchanging keys and values when p's is the
// greater; passes with gap 1 go on until one exchanges nothing. The gaps
// used go to gaps when given.
void sortNameIndex(ProgramIndexBlock* first, std::vector<int>* gaps = nullptr);

// Builds the program index of the file code from its program directory,
// once; nothing when the code already has one.
void buildProgramIndex(FileLayer& fl, int code);

// The table position of the program of that name in the file (0 with
// "UFANEX", the name being the file layer's name in error, when absent). The
// name is the part after its last "/", ":", "\" or "]".
std::int32_t findProgramInFile(FileLayer& fl, std::string_view name, int code);

// The stored name and table position of a file's first (for a single
// program, its only) program; false with the status when the file has no
// program directory.
bool readProgramHeader(FileLayer& fl, int code, std::string& name, std::int32_t& position);

}  // namespace engine
