// The bounded lists of the reference recording.
#include "engine/session/reference_recording.h"

#include <algorithm>

namespace engine {
namespace {

// Both columns are narrowed to 16 bits without a check, so callers must pass values that fit.
ColumnSpan columns(int start, int end) { return {static_cast<int16_t>(start), static_cast<int16_t>(end)}; }

template <size_t N>
bool startListed(const std::array<ColumnSpan, N>& list, int count, int start) {
  // The count is clamped to the array size, so the scan cannot run past the list whatever count it
  // is given.
  const auto last = list.begin() + std::clamp<int>(count, 0, static_cast<int>(N));
  return std::any_of(list.begin(), last, [&](const ColumnSpan& s) { return s.start == start; });
}

}  // namespace

void clearReferenceRecording(ReferenceRecording& r) {
  const int16_t level = r.level;
  const uint8_t items = r.itemReferences;
  // Assigning a fresh record resets each field by its default, new fields included; what has to
  // survive is therefore saved before and put back after.
  r = ReferenceRecording{};
  r.level = level;
  r.itemReferences = items;
}

ReferenceSpan* appendReferenceSpan(ReferenceRecording& r, int code, int start, int end) {
  // The level is tested here but not in the note functions below, whose callers decide whether
  // recording is on.
  if (r.level <= 0 || r.spanCount >= kReferenceSpanCapacity) return nullptr;
  ReferenceSpan& s = r.spans[static_cast<size_t>(r.spanCount++)];
  // A slot may still hold an entry from before, so it returns to the defaults (part 1, no
  // direction, flag 0). The caller may then adjust them through the returned pointer.
  s = ReferenceSpan{};
  s.start = static_cast<int16_t>(start);
  s.end = static_cast<int16_t>(end);
  s.code = static_cast<int16_t>(code);
  return &s;
}

void notePointSpan(ReferenceRecording& r, int start, int end) {
  constexpr int kStored = 2;
  // The count may exceed the two stored spans, so the comparison is limited to those two. Starts
  // 5, 9, 5, 14 give a count of 3 with 5 and 9 stored.
  const int stored = std::min(r.pointSpanCount, kStored);
  if (startListed(r.pointSpans, stored, start) || r.pointSpanCount >= kPointSpanCapacity) return;
  if (r.pointSpanCount < kStored) r.pointSpans[static_cast<size_t>(r.pointSpanCount)] = columns(start, end);
  ++r.pointSpanCount;
}

void noteHandleSpan(ReferenceRecording& r, int start, int end) {
  if (r.handleSpanCount >= kHandleSpanCapacity || startListed(r.handleSpans, r.handleSpanCount, start)) return;
  r.handleSpans[static_cast<size_t>(r.handleSpanCount++)] = columns(start, end);
}

void noteObjectReference(ReferenceRecording& r, const ObjectReference& reference) {
  if (r.objectReferences.size() >= static_cast<size_t>(kObjectReferenceCapacity)) return;
  for (const ObjectReference& o : r.objectReferences)
    if (o.start == reference.start) return;
  r.objectReferences.push_back(reference);
}

void noteItemReferenceSpan(ReferenceRecording& r, int start, int end) {
  // Unlike the other note functions, this one keeps repeated starts.
  if (r.itemSpanCount >= kItemReferenceSpanCapacity) return;
  r.itemSpans[static_cast<size_t>(r.itemSpanCount++)] = columns(start, end);
}

}  // namespace engine
