#pragma once
// A canvas part's name read together with its file name and board, for the
// canvas user interface: a named layout part (type 4) answers the
// manufacturing file it is made into ("<canvas>_<part>.MFG") in place of its
// own file name.
#include <string>

namespace engine {

struct BoardRecord;
struct EngineContext;

// "%s_%s.MFG" of the workspace's file name without its native extension and
// the name of layout part n; false (out unchanged) for a null workspace,
// n <= 0, a workspace without parts, a part of another type or without name.
bool mfgFileNameOfPart(EngineContext* workspace, int part, std::string& out);

// The file of part n: its "STDR.P<n>.FNAME$" (a named layout part: its
// manufacturing file name). With resolve a name without directory takes the
// directory of the workspace's source name in front. For n <= 0 or without a
// name, the workspace's source name. Whether the part has "STDR.P<n>.FNAME$"
// (true for n <= 0).
bool getPartFileName(EngineContext* workspace, int part, bool resolve, std::string& out);

// The name of part n ("STDR.P<n>.NAME$"), true when it has one. With file,
// its "STDR.P<n>.FNAME$", or for a named layout part its manufacturing file
// name; with board, the part's board (emptied first).
bool getPartNames(EngineContext* workspace, int part, std::string& name, BoardRecord* board, std::string* file);


}  // namespace engine
