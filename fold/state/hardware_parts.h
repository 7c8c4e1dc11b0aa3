#pragma once
// Hardware parts of a canvas: every hardware design used in a fit on a
// canvas's designs is listed as a part of type 5, named after the hardware,
// pointing to its file, read-only, with a copy count equal to the pieces
// the designs use.
#include <string>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

// The result of addHardwarePart when the canvas has 250 parts already.
inline constexpr int kHardwarePartsFull = 251;

// The hardware part of the file: an existing one (found by file name and
// name) only has its copies changed; otherwise a new type-5 part named so,
// its file name, read-only, the description and the proxy (with handle
// reference -1) set, the current part kept. Copies above 0 set the copy
// count; a new part otherwise gets 1. *added tells whether a part was made.
// -1 when the workspace, view, name or file name is missing, the workspace
// has no parts, or the file does not open as a hardware file; 251 when a
// new part is needed on a canvas of 250.
int addHardwarePart(engine::EngineContext* workspace, engine::EngineView* view, const std::string& name,
                    const std::string& fileName, const std::string& description, const std::string& proxy,
                    int copies, bool* added);

// Sets the copy count of a hardware part: false, nothing done, when it is
// already that count and not 0. A count below 1 is taken from the pieces
// its pasted mates use (countHardwarePieces); with none left the part is
// deleted, its picture group with it ("DELETE (path,1..) GROUP", logged).
// Otherwise the old count is kept for undo ("OLDVAR", logged) and the new
// one set.
bool setHardwareCopies(engine::EngineContext* workspace, engine::EngineView* view, int part, int count);

// The number of hardware pieces a type-5 part stands for: over the HWMATE
// groups of the workspace (locked ones included) whose file name is the
// part's "STDR.P<n>.FNAME$" exactly, the '1' characters of each copy mask,
// or the copy count of the group's own part when the mask is empty. 0 for
// any other part or a part without a file name.
int countHardwarePieces(engine::EngineContext* workspace, int part);

}  // namespace fold
