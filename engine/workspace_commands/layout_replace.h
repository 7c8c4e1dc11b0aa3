#pragma once
// LREPLACE: chosen entries of a layout's main layer ":L1" show another design
// file, or a copy of the design they show, optionally aligned with the old
// one on the sheet.
//
// "LREPLACE <entries> FILe name [SPLIT] [POSTYPE p]": the file is read first,
// into a workspace of its own; only when that succeeds does it take the place
// of the layout file of that name (every entry showing that file shows the
// new design) or join the layout's files, so a failed read leaves the layout
// as it was, with the reader's status. With SPLIT the entries get a copy of
// the design they show under the new name instead. POSTYPE p aligns the new
// design with the old one: p % 3 horizontally (0 left edges, 1 centres, 2
// right edges), p / 3 vertically (0 top edges, 1 centres, 2 bottom edges),
// mirrored in x first when the two designs' "SIDE" differ. A layout file that
// no entry shows any more is freed, and the order and auto-rotation entries
// of the layout parameters that named it name the new file. Without FILe
// nothing happens; without ":L1" its lookup's status stands.
namespace engine {

struct CommandCall;
struct EngineContext;

void layoutReplaceCommand(const CommandCall& call);

}  // namespace engine
