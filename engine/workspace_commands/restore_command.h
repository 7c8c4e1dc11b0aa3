#pragma once
// The workspace file commands: CREate, REStore and UNSave.
//
// CREate starts a new empty design under the file name in a workspace that
// holds none ("UWSCLE" otherwise) and puts the view on it ("  Workspace
// created." at the top level).
//
// REStore reads a workspace file into the current workspace. On a workspace
// that already holds a design only UPDate is accepted, and it renames the
// workspace to the file (the user interface sends "restore <title> update"
// after it opened a document); without UPDate the answer is "UWSCLE".
// A load leaves the file's folded-design section current, and settles the
// load's pending status: "NICODW" is dropped inside a running program unless
// CHECK is given (else the file is recorded as the status's file); another
// pending status becomes "UFAINC" ("UILEXT" stays), except inside a running
// program, where only LAYOUT keeps it (as "UFAINC"). QNLAYOUT is passed on to
// the loader; KEEp is accepted and changes nothing in the reading.
//
// UNSave deletes the named file. Only an ordinary file is deleted: a folder,
// a symbolic link or a device under the name is refused ("UIFACC") and left
// in place. Other failures answer the system error's status ("UFANEX",
// "UIFSPA", "UFAEXT", "UIOnnn"); "  File deleted." at the top level.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void createCommand(const CommandCall& call);
void restoreCommand(const CommandCall& call);
void unsaveCommand(const CommandCall& call);

// Adds the workspace commands (CREate, REStore, UNSave, NEW, SECtion,
// OLD, DO, DIRectory, the part, size, origin and plot commands) to the
// command handlers.
void addWorkspaceCommandHandlers(CommandHandlers& table);

}  // namespace engine
