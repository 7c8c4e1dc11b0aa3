#pragma once
// Spreading tacks along runs of cutting lines: each run gets tacks about one
// step apart, placed on the segments that suit them best (long enough, near
// the wanted place). Used by the TACK command, which turns the result into
// bridge layouts, and by the "TACK" stage of item scans, which marks the
// lines it passes on.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct TackSpread {
  float step = 0.0f;
  int16_t tackType = 0;
  float preferred = 25.4f;  // segments shorter than this score by their length
  float shortest = 12.7f;   // shorter segments take no tack
  // On: a line of 1.5 steps or more keeps one entry with its tack count.
  // Off: it is cut into that many equal pieces of one tack each.
  bool countMode = true;
};

// One segment: its length, the line type field (the tack type once a tack
// sits on it), its tack count, and which input line (and which of its equal
// pieces) it is.
struct TackEntry {
  float length = 0.0f;
  int16_t lineType = 0;
  int16_t count = 0;
  int32_t source = 0;
  int16_t piece = 0;
  int16_t pieces = 1;
};

// The working state of one spreading. Entries leave in the order the lines
// came in.
class TackSpreader {
 public:
  explicit TackSpreader(const TackSpread& spread) : s_(spread) {}
  // The next line of the run (its source index is numbered here).
  void addLine(float length, int16_t lineType);
  // The run ends: the gap across its ends is covered, pending lines finish.
  void endRun();
  // The entries finished so far, taken out.
  std::vector<TackEntry> take();

 private:
  float pendingLength() const;
  void finishBefore(std::size_t i);
  void place(float target);

  TackSpread s_;
  std::vector<TackEntry> pending_;
  std::vector<TackEntry> finished_;
  float carry_ = 0.0f;   // from the last tack to the start of the first pending line
  float before_ = 0.0f;  // from the start of the run to its first tack
  bool hasTack_ = false;
  int32_t next_ = 0;
};

// The entries of runs of lines (lengths and line types), spread in count mode.
std::vector<TackEntry> spreadTacks(const TackSpread& spread, const std::vector<std::vector<TackEntry>>& runs);

}  // namespace engine
