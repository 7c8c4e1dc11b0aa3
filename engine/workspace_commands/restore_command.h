#pragma once
// REStore: reads a workspace file into the current workspace. On a workspace
// that already holds a design only UPDate is accepted, and it renames the
// workspace to the file (the user interface sends "restore <title> update"
// after it opened a document); without UPDate the answer is "UWSCLE".
//
// A load leaves the file's folded-design section current, and settles the
// load's pending status: "NICODW" is dropped inside a running program unless
// CHECK is given; another pending status becomes "UFAINC" ("UILEXT" stays),
// except inside a running program without LAYOUT, where it is dropped.
// KEEp and QNLAYOUT, which change how the file is read, answer "UICSYS" in
// this edition.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void restoreCommand(const CommandCall& call);

// Installs REStore, DO and DIRectory into the dispatcher; engine start-up (or a test) calls it.
void installWorkspaceCommandHandlers();

}  // namespace engine
