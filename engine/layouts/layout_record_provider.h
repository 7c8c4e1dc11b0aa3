#pragma once
// The layout record of a manufacturing workspace made on first demand: its
// one-ups and order items built from the designs chained behind the layout,
// its variables loaded before every costing.
namespace engine {

struct EngineContext;

// Makes sure the workspace has a record with its one-ups and order items
// built, and reads the sheet parameters. 3 when building passed a limit
// (more than 32 one-ups or 250 order items); else, without remembered cost
// centres, 1 when the sheet parameters are complete and 0 when not; with
// them, 2 when the items are built, else the sheet-parameter result.
int provideLayoutRecord(EngineContext* layout);
// provideLayoutRecord, then on 1 or 2 the record loaded (options 1, every
// default 0) and its result; 0 otherwise. The evaluation stacks are kept, so
// that a built-in function may call it while it evaluates.
int ensureLayoutRecordLoaded(EngineContext* layout);
// Rebuilds the one-ups and order items from the designs of the layout's
// chain, in chain order: one item per item type of a design, one for a
// design without; then the item types. 1, or 2 when a limit was passed.
int buildLayoutItems(EngineContext* layout);
// The use-bleeds switch "LAY.USEBLD" (0 when missing) and the use-gutters
// switch "LAY.USEGUT" (1 when missing); gutters switched off clear the
// default bleed x.
void readLayoutBleedSwitches(EngineContext* layout);

}  // namespace engine
