#pragma once
// Folding runs of small edits in a design's history into one step. Editing
// from the user interface leaves many one-command steps: a selection moved
// several times by small amounts, or the attributes of the same items
// changed one option at a time. Consecutive one-command steps that move the
// same references with TRAnsform or MOVELASSO become one move by the summed
// amount; consecutive CHAnge commands on the same references become one
// CHAnge with the options combined. The first step of a run keeps the
// rewritten command; the later ones are freed. Running the merged history
// again gives the same design with fewer commands.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EngineContext;

// Command codes of the commands that form runs, and the code a rebuild
// record takes.
inline constexpr unsigned kMergeChangeCode = 35;       // CHAnge
inline constexpr unsigned kMergeMoveLassoCode = 214;   // MOVELASSO
inline constexpr unsigned kMergeTransformCode = 364;   // TRAnsform

struct MoveAmounts {
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;
  float length = 0.0f;
  int xPosition = -1;  // text positions, -1 when absent
  int byAnglePosition = -1;
  int byLengthPosition = -1;
};

// One option of a merged CHAnge: its number, the keyword as written (at
// most 10 characters) and its value text (at most 255).
struct ChangeOptionEntry {
  int option = 0;
  std::string keyword;
  std::string value;
};
inline constexpr int kMaxChangeEntries = 6;

// The number of runs merged (0 for an empty history). The scan starts after
// the workspace's resume mark and leaves the mark on the newest step.
int mergeRepeatedEdits(EngineContext* workspace);
// The parenthesised reference words after the command word: the key is the
// text from the first to the end of the last; the position after the last,
// 0 when there is none.
int referenceWordsAfterVerb(std::string_view text, std::string* key);
// The amounts after "BY" (x and y), "BYANGLE" and "BYLENGTH", each evaluated
// as a number expression; true when an x value after "BY", or both
// "BYANGLE" and "BYLENGTH", were read.
bool parseMoveAmounts(std::string_view text, int start, MoveAmounts* out);
// Adds the options after "TO" of one CHAnge to the list; false when the
// command cannot be merged. optionsPosition gets the position of the first
// option keyword (-1 without one).
bool mergeChangeOptions(std::string_view text, int start, std::vector<ChangeOptionEntry>* entries,
                        int* optionsPosition);

}  // namespace engine
