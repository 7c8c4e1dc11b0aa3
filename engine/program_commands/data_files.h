#pragma once
// Data files exchanged with cutting-table and punching systems, read into
// group variables of a workspace:
//  - the text data file: a header line ("TREVAN": every later line is
//    scrambled with its line number as key; "DDES2" otherwise), a units line
//    ("M" millimetres, "N" inches), "\DATA" lines, column lines beginning with
//    "\" and records announced by a "*" line; scanDataFile files each record
//    as G.F<i>. with NAM$, C1$, C2$ ... and NC, and G.N1UPS and G.TREVAN;
//  - the die-layout exchange file framed by "$BOF": scanCf2Parts lists its
//    parts as G.F<i>. with NAM$ and NC = 0, and G.N1UPS;
//  - the "\DATA" lines the punch driver writes from the current workspace's
//    variables (nextDataFileLine).
// Lines are read through a file unit in pieces of at most 132 characters. A
// record keeps at most 100 column lines of at most 132 characters: a longer
// column line is cut, and lines past the hundredth take the hundredth's place.
// Every operation reports through the engine's status.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/variables/variable_name.h"
#include "platform/file_unit.h"

namespace engine {

struct EngineContext;

inline constexpr std::size_t kDataLineBuffer = 4096;
inline constexpr std::size_t kMaxColumnLines = 100;
inline constexpr std::size_t kColumnLineLength = 132;

// The reading state of one data file or die-layout file.
struct DataFileReader {
  platform::FileUnit unit;
  float unitFactor = 1.0f;     // 1 for millimetres, 25.4 for inches
  std::uint8_t tagged = 0;     // the header line begins with "TREVAN"
  std::int32_t version = 0;    // of a die-layout file: 0, 1 or 2
  float scale = 1.0f;
  float extent[2] = {1e10f, -1e10f};
  std::int32_t lineCounter = 0;  // the number of the line read last (1: the header)
};

// Reads the data file into the group G (which must exist: "UIVUND"): G is
// emptied first. "DDNOUN" without a units line.
void scanDataFile(EngineContext* workspace, std::string_view fileName, const VariableName& group);
void readDataFile(EngineContext* workspace, std::string_view fileName, const VariableName& group);
// Names and opens the unit, reads the header line and the units line; the
// status of a failed open, or "DDNOUN" (the file closed again).
void openDataFile(std::string_view fileName, DataFileReader& reader);
// The next non-empty line (joined from its pieces, cut at a CR or LF, at most
// kDataLineBuffer - 1 characters, unscrambled in a tagged file); false at the
// end of the file.
bool readDataLine(DataFileReader& reader, std::string& line);
// Files one record as G.F<i>. with its name, column lines and their count.
void storeDataRecord(EngineContext* workspace, const VariableName& group, std::string_view recordLine, int record,
                     const std::vector<std::string>& columns);

// The next "\DATA" line of the current workspace's data-file fields: a call
// with a buffer starts at the first field and builds the lines in it, a call
// with null goes on; null after the last field (and without a buffer). Fields
// without a value are left out, but for today's date and the workspace's file
// name. The status is blank after every call.
const char* nextDataFileLine(std::string* buffer);

// Lists the parts of a die-layout file into G: with layout clear the
// sub-parts ("SUB," lines), with it set the parts placed in the main part
// ("C," lines between "MAIN" and "END"), each once. "UIFEOF" without "$BOF".
void scanCf2Parts(EngineContext* workspace, std::string_view fileName, const VariableName& group, bool layout);
void readDataFileParts(EngineContext* workspace, std::string_view fileName, const VariableName& group,
                       bool layout);
// Names and opens the unit and reads up to the version line (or an "END"
// line) after "$BOF".
void openCf2File(std::string_view fileName, DataFileReader& reader);
void storeCf2Part(EngineContext* workspace, const VariableName& group, std::string_view partName, int part);

}  // namespace engine
