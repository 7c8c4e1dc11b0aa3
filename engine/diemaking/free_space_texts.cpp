/*
 * Rewraps referenced texts so that they fill the free space around them and shifts them back
 * inside it. The list is resolved into owned copies and sorted by position; then, for each text,
 * four rays are shortened by the surrounding lines, and for horizontal texts by other texts too.
 * The ray lengths give the box the words are wrapped to, and the wrapped copy replaces the entry
 * in the section tree. Each text is finished before the next is measured, so the sorting decides
 * which one claims space first.
 */
#include "engine/diemaking/free_space_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/scan/item_reference_readers.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr int16_t kFirstRangeNumber = 100;    // 1.00
constexpr int16_t kLastRangeNumber = 25100;   // 251.00
constexpr const char* kLineBreak = "{nl}";

// The workspace's current section while a reference is resolved within
// another one.
class CurrentSectionScope {
 public:
  // The destructor puts the saved cursor back on every way out, including the early return in
  // resolveText.
  CurrentSectionScope(EngineContext* workspace, const SectionCursor& cursor)
      : workspace_(workspace), saved_(workspace->currentSection) {
    workspace_->currentSection = cursor;
    if (!workspace_->currentSection.workspace) workspace_->currentSection.workspace = workspace;
  }
  ~CurrentSectionScope() { workspace_->currentSection = saved_; }
  CurrentSectionScope(const CurrentSectionScope&) = delete;
  CurrentSectionScope& operator=(const CurrentSectionScope&) = delete;

 private:
  EngineContext* workspace_;
  SectionCursor saved_;
};

// Where a reference leads: the section holding the text entry and a copy
// of the text (owned by the caller), or nothing.
struct ResolvedText {
  ItemTreeNode* holder = nullptr;
  TextItem* text = nullptr;
};

// A reference that leads to a text gives that item itself to the caller. One that leads to a
// section gives a copy of the text in its first entry, and the section item read on the way is
// freed. A null holder means nothing was found.
ResolvedText resolveText(EngineContext* workspace, const SectionCursor& cursor, const std::string& reference) {
  ResolvedText out;
  Item* item = nullptr;
  SectionCursor found;
  {
    CurrentSectionScope scope(workspace, cursor);
    if (!parseItemReference(workspace, nullptr, reference, &found, &item) || !item) return out;
  }
  if (TextItem* text = asText(item)) {
    out.holder = found.section;
    out.text = text;
    return out;
  }
  if (asSection(item) && found.section) {
    // A section whose first entry is a text.
    if (ItemTreeNode* sub = findSectionNode(found.section, item->number)) {
      forEachEntry(sub, [&](const SectionEntry& entry) {
        if (const TextItem* first = asText(entry.item)) {
          out.holder = sub;
          out.text = static_cast<TextItem*>(copyItem(first));
        }
        // Ends the walk after the first entry, so a text further down the section is not picked
        // up.
        return false;
      });
    }
  }
  freeItem(&item);
  return out;
}

Point2D along(Point2D p, Point2D direction, float distance) {
  return {p.x + direction.x * distance, p.y + direction.y * distance};
}

// Shortens each ray that the segment crosses to the nearest crossing.
void stopRays(const SegmentGeom& segment, Point2D origin, const Point2D directions[4], FreeSpaceRays& rays) {
  // Each ray is rebuilt at its present length, so it can only get shorter and the order of the
  // segments does not matter: a ray of 50 crossed at 30 and 12 ends at 12. A ray already at zero
  // is passed over.
  for (int r = 0; r < 4; ++r) {
    if (!(rays.lengths[r] > 0.0f)) continue;
    const SegmentGeom ray = straightSegment(origin, along(origin, directions[r], rays.lengths[r]));
    Point2D hits[2];
    const int count = intersectSegments(ray, segment, hits[0], hits[1]);
    for (int h = 0; h < count && h < 2; ++h) {
      const float distance = hypotLength(hits[h] - origin);
      if (distance < rays.lengths[r]) rays.lengths[r] = distance;
    }
  }
}

MaskItem windowOver(const BoundingBox& box) {
  MaskItem window;
  window.kind = ItemKind::Mask;
  window.position = {(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
  window.direction = {1.0f, 0.0f};
  window.width = box.xmax - box.xmin;
  window.length = box.ymax - box.ymin;
  return window;
}

bool skippedSectionClass(int16_t sectionClass) {
  return sectionClass == 11 || sectionClass == 13 || sectionClass == 99;
}

// Walks the section's items within the box (copies in the section's
// coordinates) and hands each to visit, leaving out the sections of the
// skipped classes.
template <typename Visit>
void walkWindow(EngineContext* workspace, ItemTreeNode* section, const BoundingBox& box, bool wholeRange,
                Visit&& visit) {
  // Each item is freed right after visit returns, so a visitor must not keep a pointer to it. The
  // walk handle is tested before each use because the walk calls take its address and may clear
  // it.
  SectionCursor start;
  start.workspace = workspace;
  start.section = section;
  ItemFilter filter;
  initItemFilter(&filter);
  if (wholeRange) {
    RangeNode* range = newRangeNode();
    range->category = kCatItems;
    range->low = kFirstRangeNumber;
    range->high = kLastRangeNumber;
    filter.categories = range;
  }
  const MaskItem window = windowOver(box);
  ItemWalk* walk = nullptr;
  startItemWalk(start, &window, kPointTolerance, &filter, wholeRange, identityTransform(), true, &walk);
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    if (const SectionItem* sub = asSection(item)) {
      if (skippedSectionClass(sub->typeCode) && walk) walkSkipCurrent(walk);
    } else {
      visit(*item);
    }
    freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  resetItemFilter(&filter);
}

// The extent of the text in the model's font, size and width factor; an
// empty text measures nothing.
TextPlacement measured(EngineContext* workspace, const TextItem& model, const std::string& text) {
  // Measures a temporary text, so the model keeps its own string and placement while many trial
  // lines are tried. The probe's string is released by hand once its placement has been copied
  // out.
  TextPlacement extent = model.placement;
  extent.width = extent.height = 0.0f;
  if (text.empty()) return extent;
  TextItem probe;
  probe.kind = ItemKind::Text;
  probe.typeCode = model.typeCode;
  probe.fileNumber = model.fileNumber;
  probe.placement = model.placement;
  probe.expand = model.expand;
  probe.widthScale = model.widthScale;
  replaceStringStd(&probe.text, text);
  measureTextAttributes(workspace, probe);
  extent = probe.placement;
  freeString(&probe.text);
  return extent;
}

float measuredWidth(EngineContext* workspace, const TextItem& model, const std::string& line) {
  return measured(workspace, model, line).width;
}

float measuredHeight(EngineContext* workspace, const TextItem& model, const std::string& text) {
  return measured(workspace, model, text).height;
}

// The byte length of the UTF-8 sequence starting with this byte.
size_t sequenceLength(unsigned char lead) {
  // A stray continuation byte counts as length 1, so a loop stepping by this value moves forward
  // on any input.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The start of the last whole character of the text.
size_t lastCharacterStart(const std::string& text) {
  // Steps back over continuation bytes (binary 10xxxxxx). For the three bytes 61 C3 A9, an a and
  // an accented e, it answers 1, so erasing from there removes the whole accented letter.
  size_t i = text.size();
  while (i > 0) {
    --i;
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return i;
  }
  return 0;
}

void freeText(TextItem** text) {
  Item* item = *text;
  freeItem(&item);
  *text = nullptr;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += kLineBreak;
    out += lines[i];
  }
  return out;
}

}  // namespace

// Fills lines greedily, word by word, and writes to the text only at the end; when not even one
// line fits it answers 0 and the text is untouched.
int wrapTextToBox(EngineContext* workspace, float width, float height, TextItem& text) {
  const float e = text.placement.size;
  // The width is taken slightly narrower than given and the height slightly taller. For size 10 in
  // a box of 100 by 50, lines may be 97.7 wide and the block 56.6 high.
  const float available = 0.997f * width - 0.2f * e;
  const float tallest = height + 0.66f * e;
  const std::vector<std::string> words = wordsOf(stringToStd(text.text));

  std::vector<std::string> lines;
  bool stopped = false;
  // Adds a line unless the text would become too tall; false when it was not added.
  auto addLine = [&](const std::string& line) {
    // The whole block is measured with the new line added, so line spacing is included. On failure
    // the accepted lines stay as they were and stopped ends the loops outside.
    std::vector<std::string> trial = lines;
    trial.push_back(line);
    if (measuredHeight(workspace, text, joined(trial)) > tallest) {
      stopped = true;
      return false;
    }
    lines = std::move(trial);
    return true;
  };

  std::string current;
  for (size_t w = 0; w < words.size() && !stopped; ++w) {
    const std::string candidate = current.empty() ? words[w] : current + " " + words[w];
    if (measuredWidth(workspace, text, candidate) <= available) {
      current = candidate;
      continue;
    }
    if (!current.empty()) {
      if (!addLine(current)) break;
      current.clear();
    }
    // The word starts a line of its own; one too long for any line is broken
    // after its last character that fits.
    std::string rest = words[w];
    while (!stopped && measuredWidth(workspace, text, rest) > available) {
      size_t cut = 0;
      for (size_t i = 0; i < rest.size();) {
        const size_t next = std::min(rest.size(), i + sequenceLength(static_cast<unsigned char>(rest[i])));
        if (measuredWidth(workspace, text, rest.substr(0, next)) > available) break;
        cut = next;
        i = next;
      }
      // At least one character is taken even if it alone is too wide; otherwise the rest would
      // never get shorter and the loop would not end.
      if (cut == 0) cut = std::min(rest.size(), sequenceLength(static_cast<unsigned char>(rest[0])));
      // What remains is a single character, which stays as the current line although it is too
      // wide.
      if (cut >= rest.size()) break;
      if (!addLine(rest.substr(0, cut))) break;
      rest.erase(0, cut);
    }
    // The tail of a broken word is not added yet, so the next word can still join it on the same
    // line.
    if (!stopped) current = rest;
  }
  if (!stopped && !current.empty()) addLine(current);
  if (lines.empty()) return 0;

  std::string& last = lines.back();
  // An asterisk marks a text that was cut off or whose last line is too wide. Whole characters are
  // dropped from the line's end until the asterisk fits, but the first character stays.
  if (stopped || measuredWidth(workspace, text, last) > available) {
    while (measuredWidth(workspace, text, last + "*") > available && last.size() > 1) {
      const size_t start = lastCharacterStart(last);
      if (start == 0) break;
      last.erase(start);
    }
    last += "*";
  }
  replaceStringStd(&text.text, joined(lines));
  measureTextAttributes(workspace, text);
  return 1;
}

// On success the tree entry is replaced and entry.text is set to null; on failure the caller still
// owns the copy, which may already have been rewrapped and moved.
bool fitTextIntoSpace(EngineContext* workspace, const SectionCursor& cursor, FreeSpaceText& entry, float rayLength,
                      bool wholeRange, FreeSpaceRays* raysOut) {
  if (!workspace || !entry.text) return false;
  // Only the section holding the entry is needed here, so the second copy of the text is released
  // at once.
  ResolvedText held = resolveText(workspace, cursor, entry.reference);
  if (held.text) freeText(&held.text);
  if (!held.holder) return false;
  TextItem& text = *entry.text;
  // A reference, not a copy: after wrapTextToBox it shows the newly measured placement, while h
  // keeps the size read here.
  const TextPlacement& block = text.placement;
  const float h = block.size;
  const Point2D d{std::cos(block.angle), std::sin(block.angle)};
  const Point2D n{-d.y, d.x};

  Point2D corners[4];
  textBlockCorners(block, text.justification, corners);
  const Point2D diagonal = corners[2] - corners[0];
  const Point2D anti = corners[3] - corners[1];
  // Both diagonals are projected on the text direction and the larger is taken, giving the length
  // of the block along its line.
  const float t = std::max(std::fabs(dot(diagonal, d)), std::fabs(dot(anti, d)));
  // The ray origin moves from the anchor towards the block's centre. With h 4 and t 40, u is 0.2;
  // for an anchor at one end of the text the centre is 20 away, so the origin shifts by 4, one
  // text size. Texts up to 5 sizes long use 0.3.
  const float u = t > 5.0f * h ? 2.0f * h / t : 0.3f;
  const int row = text.justification / 3;
  // Shifts the origin across the text by justification row: -0.4 h for row 0, nothing for row 1,
  // 0.4 h for row 2.
  const float v = 0.4f * h * static_cast<float>(row - 1);
  const Point2D centre{(corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4.0f,
                       (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4.0f};
  const Point2D origin{(1.0f - u) * block.position.x + u * centre.x + v * n.x,
                       (1.0f - u) * block.position.y + u * centre.y + v * n.y};

  BoundingBox window;
  textItemBox(block, text.justification, true, &window);
  window.xmin -= 2.5f * h;
  window.xmax += 2.5f * h;
  window.ymin -= 2.5f * h;
  window.ymax += 2.5f * h;
  // The longer the text, the further the search window reaches to both sides of its line. With t
  // 40 and h 2, c is -3, so the window extends at least 4 h, or 8, either way from the anchor.
  const float c = h > 0.0f ? std::trunc(t / (-6.0f * h)) : 0.0f;
  for (float side : {1.0f, -1.0f}) addPointToBox(along(block.position, n, side * (1.0f - c) * h), &window);

  // This order is the index order of the ray lengths used below: 0 along n, 1 against n, 2 against
  // the text direction, 3 along it.
  const Point2D directions[4] = {n, {-n.x, -n.y}, {-d.x, -d.y}, d};
  FreeSpaceRays rays;
  for (float& length : rays.lengths) length = rayLength;
  // Only items reached by the window can stop a ray; a ray that meets none keeps its full length.
  walkWindow(workspace, cursor.section, window, wholeRange, [&](const Item& item) {
    if (const LineItem* line = asLine(&item)) stopRays(line->geometry, origin, directions, rays);
  });

  // The cosine bound admits angles up to about 2.5 degrees. The area below is built straight from
  // the ray lengths along x and y, which holds only for a text lying this close to horizontal.
  if (std::cos(block.angle) > 0.999f) {
    // A horizontal text keeps clear of the other texts too.
    const BoundingBox area{origin.x - rays.lengths[2], origin.x + rays.lengths[3], origin.y - rays.lengths[1],
                           origin.y + rays.lengths[0]};
    walkWindow(workspace, cursor.section, area, wholeRange, [&](const Item& item) {
      const TextItem* other = asText(&item);
      if (!other) return;
      // A text at the same position is taken to be the one being fitted, whose old entry is still
      // in the tree; without this test it would block its own rays.
      if (std::fabs(other->placement.position.x - block.position.x) <= kPointTolerance &&
          std::fabs(other->placement.position.y - block.position.y) <= kPointTolerance)
        return;
      BoundingBox box;
      textItemBox(other->placement, other->justification, true, &box);
      // The other text's box is drawn in by 0.4 of its size on each side, 2 for size 5, so a
      // slight touch at its border does not count as an obstacle.
      const float shrink = 0.4f * other->placement.size;
      box.xmin += shrink;
      box.xmax -= shrink;
      box.ymin += shrink;
      box.ymax -= shrink;
      if (!boxesOverlap(box, area)) return;
      const Point2D p[4] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax}, {box.xmin, box.ymax}};
      for (int k = 0; k < 4; ++k) stopRays(straightSegment(p[k], p[(k + 1) % 4]), origin, directions, rays);
    });
  }
  // The rays are reported even if the wrapping or the replacement below fails.
  if (raysOut) *raysOut = rays;

  if (!wrapTextToBox(workspace, rays.width(), rays.height(), text)) return false;

  // Into the frame of the rays: the origin at (0, 0), the text along x.
  TextPlacement local = text.placement;
  // Block shows the placement after wrapping here, so the offset belongs to the new block and not
  // to the one the rays were cast from.
  const Point2D offset = block.position - origin;
  local.position = {dot(offset, d), dot(offset, n)};
  local.angle = 0.0f;
  BoundingBox box;
  textItemBox(local, text.justification, true, &box);
  const float left = box.xmin, right = box.xmax;
  const float bottom = box.ymin + 0.3f * h, top = box.ymax - 0.3f * h;
  // Half the spare width, capped at 0.6 h; it turns negative when the block is wider than the
  // space.
  const float q = std::min((rays.width() - (right - left)) / 2.0f, 0.6f * h);
  float dx = 0.0f, dy = 0.0f;
  // A block that is too wide overhangs equally on both sides: with 100 of space and a width of
  // 110, q is -5 and each edge ends 5 beyond its ray. If it fits, an overrun on the left is moved
  // flush to the ray's end, and one on the right stops q short of it.
  if (left < -rays.lengths[2]) {
    dx = -rays.lengths[2] - left + (q > 0.0f ? 0.0f : q);
  } else if (right > rays.lengths[3]) {
    dx = rays.lengths[3] - right - q;
  }
  // The upper limit is tested first, so a block overrunning at both top and bottom is aligned to
  // the top.
  if (top > rays.lengths[0]) {
    dy = rays.lengths[0] - top;
  } else if (bottom < -rays.lengths[1]) {
    dy = -rays.lengths[1] - bottom;
  }
  const Point2D moved{local.position.x + dx, local.position.y + dy};
  text.placement.position = {origin.x + moved.x * d.x + moved.y * n.x, origin.y + moved.x * d.y + moved.y * n.y};
  if (!replaceItemEntry(workspace, held.holder, &text)) return false;
  entry.text = nullptr;
  return true;
}

void fitReferencedTexts(EngineContext* workspace, ItemTreeNode* section, const std::vector<std::string>& references) {
  if (!workspace) return;
  if (!section) section = workspace->root;
  if (!section) return;
  SectionCursor cursor;
  cursor.workspace = workspace;
  cursor.section = section;
  // The longer side of the section's box serves as the starting length of the rays.
  const float rayLength = std::max(section->box.xmax - section->box.xmin, section->box.ymax - section->box.ymin);

  std::vector<FreeSpaceText> work;
  for (const std::string& reference : references) {
    // References that lead to no text are left out. One given twice yields two copies, and the
    // text is fitted twice.
    ResolvedText found = resolveText(workspace, cursor, reference);
    if (found.text) work.push_back({found.text, reference});
  }
  // In order of position: x ascending, the upper first where x agree within
  // the tolerance (an insertion sort: the tolerance makes no strict order).
  auto before = [](const TextItem* a, const TextItem* b) {
    const float ax = a->placement.position.x, bx = b->placement.position.x;
    if (std::fabs(ax - bx) <= kPointTolerance) return a->placement.position.y > b->placement.position.y;
    return ax < bx;
  };
  for (size_t i = 1; i < work.size(); ++i)
    for (size_t j = i; j > 0 && before(work[j].text, work[j - 1].text); --j) std::swap(work[j], work[j - 1]);

  for (FreeSpaceText& entry : work) {
    (void)fitTextIntoSpace(workspace, cursor, entry, rayLength, false);
    // A text that was not fitted stays as it was; its copy goes.
    if (entry.text) freeText(&entry.text);
  }
}

}  // namespace engine
