#pragma once
// The canvas part a geometry command works on. The front end runs the
// command once with ITEMREF pointing at a fresh user group ("U<n>") in the
// view's section, copies the items it made there, removes the group again
// and reports the part those items lie on.
//
// Because the command really runs, only the command words of the drafting
// and geometry commands on a fixed list (and the implied drawing statements)
// are run: never a command that runs a program, saves, deletes or reads
// files. A text with more than one statement (";"), a line end or control
// characters is refused as well.
#include <string_view>

namespace engine {

struct EngineContext;
struct EngineView;

// Whether the text is one statement whose command word is on the list.
bool isPartProbeCommand(std::string_view text);

// A part number; 0 when the workspace has no parts, the command is refused
// ("UICCON" in the last-error buffer), fails or makes nothing; -1 when its
// lines and arcs lie on no single live part. The workspace is left as before
// (no new section) and the view's position, angle, target section and next
// item number are put back. Takes the engine lock.
int commandTargetPart(EngineContext* workspace, EngineView* view, std::string_view text);

}  // namespace engine
