#pragma once
// The item commands' place in the dispatcher: copying ("COPy", "DUPlicate",
// and through them "KERf" and "DIMension"), transforming in place
// ("TRAnsform"), moving end points and lasso selections ("MOVEPOINT",
// "TRANSPT", "MOVELASSO"), moving to groups and parts ("MOVELAYER",
// "MOVEPART"), paste entries ("COPYC", "COPYD", "PASTE", "PASTED"), grouping
// by reference ("GROUP" with "ITEMREF") and deleting ("DL", "DELete",
// "DELETEH", "DS"). The start-up routine adds them to the services record it
// builds.

namespace engine {

struct CommandHandlers;

void addItemCommandHandlers(CommandHandlers& table);

}  // namespace engine
