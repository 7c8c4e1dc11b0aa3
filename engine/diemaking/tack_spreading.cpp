/*
 * Holds the lines of a run in pending_ until a tack lands on or after them or the run ends, then
 * moves them to finished_ in input order. addLine tacks a long line at once and calls place as
 * short ones pile up; endRun closes the gap across the ends and resets the run state, and take
 * hands the results over. carry_ and before_ hold the distances these choices rest on, so they
 * have to follow each tack.
 */
#include "engine/diemaking/tack_spreading.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr int16_t kMaxTacksPerLine = 100;
}  // namespace

void TackSpreader::addLine(float length, int16_t lineType) {
  TackEntry line;
  line.length = length;
  line.lineType = lineType;
  line.source = next_++;
  pending_.push_back(line);
  const float step = s_.step;
  if (length >= 1.5f * step) {
    // Rounds to the nearest number of steps: with step 10, a length of 26 gives 3 tacks on pieces
    // of 8.67 and leaves carry_ at 4.33, half a piece.
    const auto count = static_cast<int16_t>(std::min<float>(kMaxTacksPerLine, std::floor(length / step + 0.5f)));
    finishBefore(pending_.size() - 1);
    TackEntry entry = pending_.back();
    pending_.clear();
    carry_ = length / (2.0f * float(count));
    if (!hasTack_) before_ += carry_;
    hasTack_ = true;
    entry.lineType = s_.tackType;
    if (s_.countMode) {
      entry.count = count;
      finished_.push_back(entry);
    } else {
      entry.count = 1;
      entry.length = length / float(count);
      entry.pieces = count;
      for (int16_t k = 0; k < count; ++k) {
        entry.piece = k;
        finished_.push_back(entry);
      }
    }
    return;
  }
  float g = carry_ + pendingLength();
  if (!hasTack_) {
    if (g >= 2.0f / 3.0f * step) {
      before_ = 0.0f;
      place(step / 2.0f);
    } else {
      before_ = g;
    }
  }
  // Measured again because place may have changed carry_ and pending_. If no pending line was long
  // enough, place did nothing and the next line tries again.
  g = carry_ + pendingLength();
  if (g >= 2.0f * step && !pending_.empty()) place(step);
}

void TackSpreader::endRun() {
  const float step = s_.step;
  if (hasTack_) {
    // The run counts as closed, so the stretches before its first tack and after its last form one
    // gap. With step 10, 4 before and 12 after make 16, which reaches 15 and calls for another
    // tack.
    for (int i = 0; i < 2; ++i)
      if (before_ + carry_ + pendingLength() >= 1.5f * step) place(step);
  } else if (!pending_.empty()) {
    place((carry_ + pendingLength()) / 2.0f);
  }
  finished_.insert(finished_.end(), pending_.begin(), pending_.end());
  pending_.clear();
  carry_ = 0.0f;
  before_ = 0.0f;
  hasTack_ = false;
}

std::vector<TackEntry> TackSpreader::take() {
  std::vector<TackEntry> out;
  out.swap(finished_);
  return out;
}

float TackSpreader::pendingLength() const {
  float sum = 0.0f;
  for (const TackEntry& e : pending_) sum += e.length;
  return sum;
}

// The pending lines before index i finish unmarked.
void TackSpreader::finishBefore(size_t i) {
  for (size_t k = 0; k < i; ++k) {
    if (!hasTack_) before_ += pending_[k].length;
    finished_.push_back(pending_[k]);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
}

// One tack at the target distance from the carried offset, on the line that
// scores best; none when no pending line is long enough.
void TackSpreader::place(float target) {
  float running = carry_;
  int best = -1;
  float bestScore = 0.0f;
  for (size_t i = 0; i < pending_.size(); ++i) {
    const float l = pending_[i].length;
    running += l;
    if (l < s_.shortest) continue;
    const float miss = std::fabs(running - l / 2.0f - target);
    // Both formulas give 4 times preferred where they meet, so the score has no jump. Beyond that,
    // extra length counts an eighth as much and nearness to the target weighs more.
    const float score = l < s_.preferred ? 4.0f * l - miss : 3.5f * s_.preferred + 0.5f * l - miss;
    if (best < 0 || score >= bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  if (best < 0) return;
  // Has to run before hasTack_ is set, since it adds to before_ only until the first tack. It
  // leaves the chosen line at the front.
  finishBefore(size_t(best));
  TackEntry entry = pending_.front();
  pending_.erase(pending_.begin());
  entry.lineType = s_.tackType;
  entry.count = 1;
  carry_ = entry.length / 2.0f;
  if (!hasTack_) before_ += entry.length / 2.0f;
  hasTack_ = true;
  finished_.push_back(entry);
}

// Source numbers run on from one run to the next, as endRun leaves next_ alone.
std::vector<TackEntry> spreadTacks(const TackSpread& spread, const std::vector<std::vector<TackEntry>>& runs) {
  TackSpreader spreader(spread);
  for (const auto& run : runs) {
    for (const TackEntry& line : run) spreader.addLine(line.length, line.lineType);
    spreader.endRun();
  }
  return spreader.take();
}

}  // namespace engine
