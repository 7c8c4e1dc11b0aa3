// The label commands of mated flaps.
#include "fold/mates/mate_labels.h"

#include <cmath>
#include <cstdio>

#include "engine/base/item.h"
#include "engine/command_params/param_report.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/layers/part_handles.h"
#include "engine/sections/section_tree.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/scene_services.h"

namespace fold {
namespace {

using engine::Point2D;

// kOnLine bounds how far an item's ends may stand off the fold line sideways. kBeyondEnd is the
// looser slack along the line, and also the distance at which an item still counts as holding an
// end of the line.
constexpr float kOnLine = 0.025f;
constexpr float kBeyondEnd = 0.1f;
constexpr float kLabelSizeFactor = 1.8f;
constexpr float kFlapSizeFactor = 2.0f;

// Each "%s" takes the next field in order, and one left over when the fields run out stays as
// text. Inserted fields are not scanned again, so a reference that is itself "%s" comes through
// whole; the deferred texts keep their placeholders that way.
std::string fill(const char* format, std::initializer_list<std::string_view> fields) {
  std::string out;
  auto field = fields.begin();
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's' && field != fields.end()) {
      out.append(*field++);
      ++p;
    } else {
      out.push_back(*p);
    }
  }
  return out;
}

// The second reference: the first with the number after its ',' one
// higher, ")" closing it.
std::string nextReference(const std::string& first) {
  // The last comma is taken because the path in front may be of any form. The old ")" is dropped
  // along with the digits and written anew: "(P:A,41)" gives "(P:A,42)". A text without a comma
  // comes back as it is.
  const size_t comma = first.rfind(',');
  if (comma == std::string::npos) return first;
  const long number = std::strtol(first.c_str() + comma + 1, nullptr, 10);
  return first.substr(0, comma + 1) + std::to_string(number + 1) + ")";
}

bool allSafe(std::initializer_list<std::string_view> fields) {
  for (std::string_view f : fields)
    if (!isCommandFieldSafe(f)) return false;
  return true;
}

// A placeholder of a deferred record goes in as it is.
void appendReference(Mate* mate, std::string reference) {
  // The second mate of a pair may be missing; its reference is then dropped.
  if (!mate) return;
  if (reference != "%s") normaliseItemRef(&reference);
  appendTextElement(reference.c_str(), &mate->labelItems);
}

// One label's commands in the order they run. trans stays empty for kind 4, whose copy gets its
// final position from DUP already.
struct LabelTexts {
  std::string mate, dup, trans, update;
};

// Runs the texts in order as logged geometry commands, stopping at the first
// failure; records the workspace in the scene's newest undo step.
bool runLabelCommands(engine::EngineContext* sceneWorkspace, LabelWorkspace& target, const LabelTexts& texts,
                      bool withTrans, bool* undoOpened) {
  if (!target.run) return false;
  // The flag belongs to the caller and outlives this call, so several labels made with the same
  // flag share one undo group. A null flag opens none.
  if (undoOpened && !*undoOpened) {
    if (target.beginUndo) target.beginUndo();
    *undoOpened = true;
  }
  bool ok = true;
  // The order matters: DUP names the label that MATE made, and trans and the update name the copy
  // that DUP made. A failure therefore ends the run, since later commands would refer to an item
  // that may not exist.
  for (const std::string* text : {&texts.mate, &texts.dup, &texts.trans, &texts.update}) {
    if (text == &texts.trans && !withTrans) continue;
    if (!(ok = target.run(loggedCommandLine(*text)))) break;
  }
  // Reached after a failure as well, because commands before the failing one may already have
  // altered the workspace.
  recordStepWorkspace(sceneWorkspace, target.workspace, target.view, texts.mate.c_str());
  target.changed = true;
  return ok;
}

void keepDeferred(DeferredLabelCommands* deferred, int32_t kind, const LabelTexts& texts, const Mate* first,
                  const Mate* second) {
  deferred->kind = kind;
  deferred->texts = {texts.mate, texts.dup, texts.trans, texts.update};
  // Each text is cut to 255 characters, the length the header promises for handed-back texts.
  for (std::string& t : deferred->texts)
    if (t.size() >= kLabelCommandLength) t.resize(kLabelCommandLength - 1);
  // The record may have been filled before, so its old chains are freed before the pointers are
  // overwritten. The new ones are copies, the closed chain preferred to the plain items, and the
  // record frees them itself.
  engine::freeItemList(&deferred->firstChain);
  engine::freeItemList(&deferred->secondChain);
  deferred->firstChain = first ? engine::copyItemList(first->closedChain ? first->closedChain : first->items) : nullptr;
  deferred->secondChain =
      second ? engine::copyItemList(second->closedChain ? second->closedChain : second->items) : nullptr;
}

// The two item references: placeholders with a deferred record, else the
// next free item of the part and the one after it.
bool itemReferences(const LabelWorkspace& target, const DeferredLabelCommands* deferred, std::string* first,
                    std::string* second) {
  if (deferred) {
    *first = *second = "%s";
    return true;
  }
  if (!target.nextItemReference) return false;
  *first = target.nextItemReference();
  // An empty reference means no item number can be had, and the label is given up before any
  // command is built.
  if (first->empty()) return false;
  *second = nextReference(*first);
  return true;
}

constexpr int16_t kHardwareSectionClass = 907;

bool isHardwareSection(const engine::ItemTreeNode* node) {
  return node && node->record && node->record->sectionClass == kHardwareSectionClass;
}

// The node's record is read without a test, so callers check it first. Trailing blanks and NULs
// are stripped, as they would otherwise end up inside the reference.
std::string trimmedName(const engine::ItemTreeNode* node) {
  std::string name(node->record->name.data(), node->record->name.size());
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

// An item number in hundredths as references write it: 12 for 1200, 12.50
// for 1250.
std::string itemNumberText(int16_t number) {
  char text[32];
  if (number % 100 == 0)
    std::snprintf(text, sizeof text, "%d", number / 100);
  else
    std::snprintf(text, sizeof text, "%4.2f", number * 0.01);
  return text;
}

}  // namespace

void resolveHardwareLabelRef(engine::EngineContext* workspace, std::string* reference) {
  // The shortest usable reference, "(,1)", has four characters.
  if (!workspace || !reference || reference->size() < 4) return;
  engine::ItemTreeNode* group = resolveItemKey(workspace, *reference);
  if (!group || !group->record || isHardwareSection(group)) return;
  engine::SectionEntry first;
  // Returning false ends the walk after the first entry, the only one that counts here.
  engine::forEachEntry(group, [&](const engine::SectionEntry& entry) {
    first = entry;
    return false;
  });
  if (!isHardwareSection(first.section)) return;
  // The path lies between "(" and the first comma. With group BOX and first entry 1250, "(P:A,3)"
  // becomes "(P:A:BOX,12.50)". A path already ending in ':' gets no second one, and an empty path
  // gets none at all.
  const size_t comma = reference->find(',', 1);
  if (comma == std::string::npos) return;
  std::string path = reference->substr(1, comma - 1);
  if (!path.empty() && path.back() != ':') path += ':';
  *reference = "(" + path + trimmedName(group) + "," + itemNumberText(first.number()) + ")";
}

namespace {

std::string hardwareReference(LabelWorkspace& target, std::string reference) {
  if (target.resolveHardwareReference) return target.resolveHardwareReference(reference);
  resolveHardwareLabelRef(target.workspace, &reference);
  return reference;
}

}  // namespace

DeferredLabelCommands::~DeferredLabelCommands() {
  engine::freeItemList(&firstChain);
  engine::freeItemList(&secondChain);
}

// The bytes are read as unsigned: with a signed char, those above 0x7F would be negative and be
// refused as control codes.
bool isCommandFieldSafe(std::string_view text) {
  for (unsigned char c : text)
    if (c == '\'' || c == '"' || c == ';' || c < 0x20 || c == 0x7F) return false;
  return true;
}

// Gathers references and positions, builds the four texts, then either runs them or stores them in
// the deferred record. Every check that can refuse the label comes before that point, so a refusal
// leaves both workspace and record untouched.
int32_t makeMateLabels(engine::EngineContext* sceneWorkspace, LabelWorkspace& target, int32_t wside, Mate* first,
                       Mate* second, const FoldLine* firstLine, const FoldLine* secondLine, const LabelStyle* style,
                       DeferredLabelCommands* deferred, int32_t kind, bool* undoOpened) {
  const bool twoLines = kind == kLabelReflected || kind == kLabelBetweenLines;
  // Only the two-line kinds can do without a style; they then use size 3.0.
  if (!first || (!style && !twoLines)) return 0;
  if (!target.workspace || !target.view) return 0;
  if (!target.lineItemReference || !target.positionText) return 0;
  const float size = style ? style->size : 3.0f;
  std::string firstRef, secondRef;
  if (!itemReferences(target, deferred, &firstRef, &secondRef)) return 0;
  // Both lengths follow from the style size: size 3 gives an offset of 3 and a text size of 5.4,
  // before the unit factor is applied.
  const std::string offset = formatCopyLength(size, target.unitFactor);
  const std::string sizeText = formatCopyLength(kLabelSizeFactor * size, target.unitFactor);
  if (!firstLine || !secondLine) return 0;
  const std::string firstLineRef = target.lineItemReference(*firstLine);
  const std::string secondLineRef = target.lineItemReference(*secondLine);
  if (firstLineRef.empty() || secondLineRef.empty()) return 0;
  const std::string position = target.positionText(first->anchor);
  // By default DUP reflects the copy about the first line, and trans later reflects it about the
  // second. Kind 4 replaces this with a group position.
  std::string group = fill("group aboutline %s HORIZ", {firstLineRef});
  std::string positionText;
  int keep = style ? style->keep : 0;
  if (twoLines) {
    if (!second) return 0;
    const std::string secondPosition = target.positionText(second->anchor);
    if (kind == kLabelReflected) {
      // The second line is named before the first here, the reverse of the order in which DUP and
      // trans use them.
      positionText = fill("POS %s %s ABOUTLINE %s %s", {position, secondPosition, secondLineRef, firstLineRef});
    } else {
      std::string between, groupPosition;
      if (!target.placeBetweenLines ||
          !target.placeBetweenLines(first->anchor, second->anchor, *firstLine, *secondLine, &between, &groupPosition))
        return 0;
      positionText = fill("POS %s %s %s", {position, secondPosition, between});
      group = fill("group POS %s", {groupPosition});
    }
    // Both two-line kinds keep the label whatever the style says.
    keep = 1;
  } else {
    positionText = fill("POS %s", {position});
  }
  const std::string_view name(first->name.data());
  // positionText and group are checked after assembly, which also covers what the placement
  // callback returned. The "%s" placeholders pass, since '%' is allowed.
  if (!allSafe({name, target.fontName, firstRef, secondRef, firstLineRef, secondLineRef, positionText, group}))
    return 0;
  LabelTexts texts;
  texts.mate = fill("MATE %s LN 2 FONT 'TTF R' '%s' SIZE %s OFFSET %s", {positionText, target.fontName, sizeText, offset}) +
               " WSIDE " + std::to_string(wside) + " KEEP " + std::to_string(keep) + " 0 DESC '" + std::string(name) + "'";
  texts.dup = fill("DUP %s %s", {firstRef, group});
  // When run directly, the items are given the references reserved above, so the following
  // commands can name them. Deferred texts carry no ITEMREF.
  if (!deferred) {
    texts.mate += " ITEMREF " + firstRef;
    texts.dup += " ITEMREF " + secondRef;
  }
  if (kind != kLabelBetweenLines) texts.trans = fill("trans %s group aboutline %s HORIZ", {secondRef, secondLineRef});
  // 3 - wside swaps sides 1 and 2: a label on side 1 has its copy updated for side 2.
  texts.update = fill("MATE %s UPDATE LN 3 WSIDE ", {secondRef}) + std::to_string(3 - wside);
  int32_t result = 1;
  if (deferred) {
    keepDeferred(deferred, kind, texts, first, second);
  } else if (!runLabelCommands(sceneWorkspace, target, texts, kind != kLabelBetweenLines, undoOpened)) {
    result = 0;
  }
  appendReference(first, firstRef);
  // The hardware section is looked up only after the commands have run, when the copy can exist; a
  // placeholder is left alone.
  appendReference(second, deferred ? secondRef : hardwareReference(target, secondRef));
  return result;
}

// The one-position form of makeMateLabels: the sides are fixed, 2 for the label and 1 for its
// copy, and the partner may be missing.
int32_t makeFlapLabel(engine::EngineContext* sceneWorkspace, LabelWorkspace& target, const FoldLine* firstLine,
                      const FoldLine* secondLine, Mate* mate, const LabelStyle& style, DeferredLabelCommands* deferred,
                      bool* undoOpened) {
  if (!mate || !target.workspace || !target.view || !target.lineItemReference || !target.positionText) return 0;
  Mate* partner = mate->partner;
  std::string firstRef, secondRef;
  if (!itemReferences(target, deferred, &firstRef, &secondRef)) return 0;
  const std::string offset = formatCopyLength(style.size, target.unitFactor);
  // A direct run writes the text at twice the style size, 6 for size 3, while a deferred one uses
  // secondSize as given.
  const std::string sizeText =
      formatCopyLength(deferred ? style.secondSize : kFlapSizeFactor * style.size, target.unitFactor);
  const int keep = deferred ? style.keep : 1;
  if (!firstLine) return 0;
  const std::string firstLineRef = target.lineItemReference(*firstLine);
  const std::string secondLineRef = secondLine ? target.lineItemReference(*secondLine) : std::string();
  if (firstLineRef.empty()) return 0;
  const std::string position = target.positionText(mate->anchor);
  const std::string group = fill("group aboutline %s HORIZ", {firstLineRef});
  const std::string_view name(mate->name.data());
  if (!allSafe({name, target.fontName, firstRef, secondRef, firstLineRef, secondLineRef, position})) return 0;
  LabelTexts texts;
  texts.mate = fill("MATE POS %s LN 2 FONT 'TTF R' '%s' SIZE %s OFFSET %s WSIDE 2 KEEP ",
                    {position, target.fontName, sizeText, offset}) +
               std::to_string(keep) + " 0 DESC '" + std::string(name) + "'";
  texts.dup = fill("DUP %s %s", {firstRef, group});
  if (!deferred) {
    texts.mate += " ITEMREF " + firstRef;
    texts.dup += " ITEMREF " + secondRef;
  }
  // Without a second line, or when no item lies along it, the first line's reference serves for
  // trans too.
  texts.trans = fill("trans %s group aboutline %s HORIZ", {secondRef, secondLineRef.empty() ? firstLineRef : secondLineRef});
  texts.update = fill("MATE %s UPDATE LN 3 WSIDE 1", {secondRef});
  int32_t result = 1;
  if (deferred) {
    keepDeferred(deferred, 0, texts, mate, partner);
  } else if (!runLabelCommands(sceneWorkspace, target, texts, true, undoOpened)) {
    result = 0;
  }
  appendReference(mate, firstRef);
  appendReference(partner, deferred ? secondRef : hardwareReference(target, secondRef));
  return result;
}

std::string findLineItemRef(std::span<const ReferencedItem> items, const FoldLine& line) {
  std::string found;
  const float length = engine::pointDistance(line.start, line.end);
  // Written as a negation so that a NaN length is refused along with zero, which would otherwise
  // divide the direction below.
  if (!(length > 0.0f)) return found;
  const float ux = (line.end.x - line.start.x) / length, uy = (line.end.y - line.start.y) / length;
  // along measures from the line's start in its direction, 0 to length on the line itself; off is
  // the distance sideways.
  auto along = [&](Point2D p) { return (p.x - line.start.x) * ux + (p.y - line.start.y) * uy; };
  auto off = [&](Point2D p) { return std::fabs(-(p.x - line.start.x) * uy + (p.y - line.start.y) * ux); };
  float best = 0.0f;
  for (const ReferencedItem& candidate : items) {
    const engine::Item* item = candidate.item;
    if (!engine::isPathItem(item)) continue;
    Point2D a, b;
    if (!engine::itemEndPoints(item, &a, &b)) continue;
    // Only the end points are tested, so an arc whose ends lie on the line passes too.
    if (off(a) > kOnLine || off(b) > kOnLine) continue;
    const float itemLength = engine::pointDistance(a, b);
    const bool within = along(a) >= -kBeyondEnd && along(a) <= length + kBeyondEnd && along(b) >= -kBeyondEnd &&
                        along(b) <= length + kBeyondEnd;
    bool taken = false;
    // On a line of length 10, items of 4, 9 and 6 inside it leave the 9. A later item of 10 or 12
    // reaching both ends replaces it; the 12 sticks out too far for the first test, is taken by
    // the second, and leaves best unchanged.
    if (within && itemLength > best) {
      best = itemLength;
      taken = true;
    } else {
      taken = engine::distanceToItem(line.start, *item) <= kBeyondEnd &&
              engine::distanceToItem(line.end, *item) <= kBeyondEnd;
    }
    if (taken) found = candidate.reference;
  }
  return found;
}

std::string formatCopyLength(float value, float unitFactor) {
  return engine::formatSignedLength(value, unitFactor, false);
}

}  // namespace fold
