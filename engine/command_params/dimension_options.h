#pragma once
// The current command's options that lay a dimension out (POSition, EXTend,
// AT, SIZe, FORmat, TOLerance and the others), read and converted for the
// dimension layout, and the installation of that reader.
#include <cstdint>
#include <string>

#include "engine/dimensions/dimension_layout.h"

namespace engine {

struct EngineContext;

// Reads the options given to the current command: points and lengths times
// the workspace's unit factor, angles in radians. False with the getter's
// status ("UILSIZ", "UIDVAL", "UIDINT", "UITBUF") when one is out of range.
bool readDimensionOptions(EngineContext* workspace, DimensionLayoutOptions& out);

// The FORmat option of BDEfault and DIMension: 32767 gives "U" with 99
// decimals (the unit's own format); otherwise the packed format's letter
// and decimals (the width dropped). False with "UIDINV" for more than 6
// decimals, or with the getter's status.
bool readDimensionFormat(char* letter, int16_t* decimals);

// The TrueType style of the FONt option: 1 "TTF R", 2 "TTF B", 3 "TTF I",
// 4 "TTF BI" (exactly), 0 otherwise or without FONt; text receives the
// option's text when it is at most 6 characters long. A status from reading
// the option is cleared and gives 0.
int trueTypeStyleCode(std::string* text);

}  // namespace engine
