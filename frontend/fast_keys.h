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

#include "engine/base/vectors.h"
#include "engine/session/text_screen.h"

namespace engine {

struct EngineGlobals;
struct TextOutput;
struct EngineContext;
struct EngineView;
struct EngineWindowLayer;

// Where picks and digitised points come from: the view (with its plot) of
// the workspace, read through the engine's window layer.
struct PickTarget {
  EngineWindowLayer* layer = nullptr;
  EngineContext* workspace = nullptr;
  EngineView* view = nullptr;
  bool havePlot() const;
};

// The pick mode the options of the running command ask for, tried in this
// order: BEZIERs 5 with CONstruct, else 6; LINes with CONstruct 3 when their
// values are equal, else 4; LINes 1; CONstruct 2; POIntages or POINTSEL 5;
// TEXts 10 with ARRow, 11 with DIMension, else 7; DIMension 8; ARRow 9;
// ALL, GROUP, COLOR, STROKE or FILL, or no COOrd, 15 with ALL else 14; COOrd
// alone 0. WINdow implies COOrd.
struct PickModeChoice {
  int mode = 0;
  bool coordinates = false;     // COOrd (or WINdow)
  bool pointSelection = false;  // POINTSEL
  bool window = false;          // WINdow
  bool optionsGiven = false;    // any of the item-kind options
};
PickModeChoice pickModeFromOptions(const EngineGlobals& g);

// One key, or a key with a point (design coordinates through the view's
// transform). Kind 0: a key of the text window, no point; 1: the digitiser
// (a screen event in `mode`, in mode 1 with WINdow, the band's kind 2); 2: a
// screen event in `mode` with the band's kind 0. A button gives Enter (3)
// with its point, a cancel 9.
struct PickOrKey {
  uint8_t key = 0;
  bool picked = false;
  Point2D point{};
};
PickOrKey readPickOrKey(EngineGlobals& g, const PickTarget& target, int kind, int mode);
// A point digitised at a prompt (a click, or Enter over the graphics
// window): "UIPNOC" without a plot, "ZZEXIT" for a cancel, false then; Tab
// gives false with the status blank (the end of a run of picks).
bool waitForPickAtPrompt(EngineGlobals& g, const PickTarget& target, int mode, Point2D& point);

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
// is then refused); 4 puts in a digitised point as x,y in the workspace's
// units and 11 two of them; 15 the direction from the view's current point
// in degrees; 6 picks an item and puts in its number with two decimals, 7
// its reference, 17 its reference up to its first ":", 14 it and the item
// next to it; 9 picks and keeps the text up to the next 9 on a hit, skips it
// on a miss; 16 reads a new point for the codes after it. A pick that hits
// nothing puts in "AMBIGUOUS " (once) with a bell. The point is read once
// per chunk (readPickOrKey with the level as its kind). Picking codes stop
// the expansion without a plot, and so do the point selections (5, 12, 19),
// which this edition does not pick. A text past 4,095 characters
// stops it too ("UITLNG" for a reference). False when the expansion stopped.
bool expandReferenceCodes(EngineGlobals& g, TextOutput& out, std::string& chunk, const PickTarget& target, int level);

// Reads keys until a chunk is complete: a template's expansion, or one key.
// A cancel key (9) first at a level above 0 becomes "EXIT" and Enter (Esc
// alone when the room is below 5). A key sequence no template takes, or an
// expansion that stopped, rings the bell and is dropped. Empty when the
// status is set.
std::string readLineChunk(EngineGlobals& g, TextOutput& out, const EditorKeyReader& keys, int level, bool typing,
                          int room, const PickTarget& target);

}  // namespace engine
