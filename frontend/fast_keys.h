#pragma once
// Fast keys: the chunks the line editor reads. A chunk starts as one key;
// the fast-key templates of the input level and read kind (the key-map lists
// MAP loads, engine/program_commands/pull_down_statements.h) can turn a
// short key sequence into a longer text, whose reference codes then ask for
// points and items.
//
// A template node is 60 characters of packed records: a length byte 32 + n,
// n pattern characters, a length byte 32 + m, m expansion characters; a
// blank at a record's start ends the node. In a pattern "|/" is Enter, "|D"
// Backspace, "|L" left, "|R" right and "|?xy" any key from x to y (the key
// is remembered); any other character after the bar stands for itself. In
// an expansion a bar and a letter give a control code ("|/" 3, "|T" 1 ...)
// and "|?xy" the remembered key plus y - x; an unknown letter gives "?".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/session/text_screen.h"

namespace engine {

struct EngineGlobals;
struct TextOutput;

enum class TemplateMatch { kMatched, kIncomplete, kNoMatch };

// Matches the chunk against the template list, record by record: the first
// record whose pattern the chunk equals replaces it by its expansion, the
// first one it only begins leaves it incomplete. No list, or a first key of 9, 10, 20..26, 29..31 or 128
// and above, matches with the chunk unchanged.
TemplateMatch matchKeyTemplate(const std::vector<KeyMapLine>* templates, std::string& chunk);

// The template list of an input level (0..3) and read kind.
const std::vector<KeyMapLine>* keyTemplates(const TextScreen& screen, int level, bool typing);

// One key of the line editor's input.
using EditorKeyReader = std::function<uint8_t()>;
// The keys the engine's text window gives (TextOutput::waitForKey).
EditorKeyReader textWindowKeys(TextOutput& out);

// Replaces the chunk's reference codes: 0 is dropped, 18 stops (the chunk
// is then refused), codes that pick a point or an item stop the expansion
// while no pick can be made (no current plot), every other byte stays. A
// text past 4,095 characters stops it too. False when the expansion stopped.
bool expandReferenceCodes(EngineGlobals& g, std::string& chunk, bool havePlot);

// Reads keys until a chunk is complete: a template's expansion, or one key.
// A cancel key (9) first at a level above 0 becomes "EXIT" and Enter (Esc
// alone when the room is below 5). A key sequence no template takes, or an
// expansion that stopped, rings the bell and is dropped. Empty when the
// status is set.
std::string readLineChunk(EngineGlobals& g, TextOutput& out, const EditorKeyReader& keys, int level, bool typing,
                          int room, bool havePlot);

}  // namespace engine
