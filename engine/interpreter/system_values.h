#pragma once
// The values of the running system that programs read by "#" and a name:
// opcode 130 pushes a number (#I, #PID, #VERLS...), opcode 131 a text
// (#Date, #Error, #TMPPATH...). The selector is the name's position in the
// number or the text names of the system-value list.
#include <cstdint>
#include <string>

namespace engine {

struct EngineContext;
struct EngineGlobals;

// The release (times 100) of the program that wrote the workspace's file,
// from its file version v: below 10010 300, 10010 325, 10011 and 10012 441,
// 10013..10020 600, above that v / 10 - 400. 0 when the workspace records no
// version (v is 0).
int workspaceReleaseNumber(const EngineContext& workspace);

// The number of the selector (1..208). False when this edition gives no
// value for it (the caller reports that); a value whose source is missing is
// 0. A status the value sets (for instance "UIDPOS") is left in g with the
// value 0.
bool sheetAndBlankValue(EngineGlobals& g, int selector, float& value);

// The text of the selector (1..200); a selector without a value gives an
// empty text. False when this edition gives no text for it. "UIENON" or
// "UWSCUR" is left in g, with an empty text, where the value needs an error
// or a workspace that is not there.
bool systemInfoText(EngineGlobals& g, int selector, std::string& text);

}  // namespace engine
