#pragma once
// The engine's line editor: the line the interpreter reads at its prompt, the
// answer of PROmpt and the text of a menu's prompt field. It reads chunks
// (fast_keys.h), edits the line in place with the engine's key codes and
// echoes every change through the text output, moving the cursor with the
// codes 8 (left) and 28 (right); it returns when a terminator key (3, 10,
// 29, 30, 31) ends the line.
//
// Positions count from 1. A unit is one chunk of typed characters up to a
// blank, a fast-key expansion or an inserted reference; left, right and
// Backspace move and delete by units. Refused keys ring the bell while the
// echo is on; with it off nothing is written at all.
//
// A top-level line holding "==" is not run: it becomes the standing prefix,
// shown (with "> " in place of the "==") as the next prompt and as the start
// of the next line, with the cursor after it.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fast_keys.h"

namespace engine {

struct EngineGlobals;
struct TextOutput;
struct EngineContext;
struct EngineView;

inline constexpr int kCommandLineCapacity = 4095;

struct EditedLine {
  std::string text;                // the line; its size is the length
  std::vector<uint8_t> unitEnds;   // one flag per position: the last character of a unit
  int cursor = 1;                  // the position of the next character
  int start = 1;                   // text before it is fixed
  int capacity = kCommandLineCapacity;
  bool insert = false;             // insert (set) or overwrite
  int endMark = 1;                 // one past the furthest position shown
  uint8_t terminator = 0;          // the key that ended the line
};

// The standing prefix of the top level: the stored line ("> " where its last
// "==" stood) and the position after it.
struct StandingPrefix {
  std::string text;
  int position = 0;
};
StandingPrefix& standingPrefix();

struct EditorInput {
  EditorKeyReader keys;
  int level = 0;          // the pick level of references
  bool typing = true;     // the read kind of the templates
  bool fieldEdit = false; // a menu field: every position ends a unit, Tab ends the line
  bool everyPositionEndsUnit = false;  // an answer line
  bool topLevel = false;  // the interpreter's own prompt, no program running
  PickTarget picks;       // where references are picked
};

// Edits the line until a terminator or until the status is no longer blank.
void editLine(EngineGlobals& g, TextOutput& out, const EditorInput& input, EditedLine& line);

// A field edit: the line starts empty with the key as its first key; the
// width limits it. The text typed (a Tab after it when Tab ended it); the
// key that ended it in `terminator` when given.
std::string editLineWithFirstChar(EngineGlobals& g, TextOutput& out, const EditorKeyReader& keys, uint8_t first,
                                  int width, uint8_t* terminator = nullptr);

// The top-level prompt: the standing prefix, or the section path relative to
// the workspace (":" and the path, or "[n]" and its last two parts), the
// next item number with two decimals ("-" without numbering) and "> ".
std::string commandPromptText(EngineContext* workspace, EngineView* view);
void writeCommandPrompt(EngineGlobals& g, TextOutput& out, EngineContext* workspace, EngineView* view);

// Reads a line at a prompt: a status set while editing is shown, "? " is
// written and the line is edited again. False when the user stopped.
bool readCommandLine(EngineGlobals& g, TextOutput& out, const EditorInput& input, std::string& line);

}  // namespace engine
