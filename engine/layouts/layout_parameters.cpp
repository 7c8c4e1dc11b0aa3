// The layout parameters: reading the record from "LAYP." and "LAY.", the
// nesting sheet, and writing "LAYP." back.
#include "engine/layouts/layout_parameters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/layouts/cost_centres.h"
#include "engine/layouts/layout_record_provider.h"
#include "engine/layouts/nest_records.h"
#include "engine/layouts/quantity_layouts.h"
#include "engine/variables/variable_access.h"
#include "platform/strings.h"

namespace engine {

namespace {

// Counted in bytes of the std::string. Only reading cuts a name to this size; saveLayoutParameters
// writes names as they stand in the record.
constexpr size_t kInkNameLimit = 51;

VariableStore* storeOf(EngineContext* workspace) {
  return &workspace->variables.store;
}

std::string number(int n) {
  return std::to_string(n);
}

// The variable's value and whether it exists; the status stays blank.
bool readNumber(EngineContext* workspace, const std::string& name, float& value) {
  // The value is set to 0 before the call and again on failure, so a caller that ignores the
  // result still gets 0 and not a leftover. Only a return of exactly 1 counts as found.
  value = 0.0f;
  const bool found = getNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) == 1;
  engineStatus().statusCode.clear();
  if (!found) value = 0.0f;
  return found;
}
// The fallback stands in for a missing variable only: a stored 0 comes back as 0, even when the
// fallback is 5.
float numberOr(EngineContext* workspace, const std::string& name, float fallback) {
  float value = 0.0f;
  return readNumber(workspace, name, value) ? value : fallback;
}
// The fraction is cut towards zero, so 2.9 gives 2 and -2.9 gives -2. A missing variable gives 0,
// which the caller cannot tell from a stored 0.
int wholeNumber(EngineContext* workspace, const std::string& name) {
  float value = 0.0f;
  (void)readNumber(workspace, name, value);
  return static_cast<int>(std::trunc(value));
}
// A switch that is on when missing or above 0.
uint8_t switchOn(EngineContext* workspace, const std::string& name) {
  float value = 0.0f;
  // The conditional binds last, so both tests feed it: missing gives 1, 0.5 gives 1, and 0 or -1
  // gives 0.
  return !readNumber(workspace, name, value) || value > 0.0f ? 1 : 0;
}
std::string readText(EngineContext* workspace, const std::string& name) {
  std::string text;
  (void)getStringVariableStd(storeOf(workspace), engineStatus().statusCode, name, text);
  engineStatus().statusCode.clear();
  return text;
}

// Returns a reference, not a copy: either to the static empty string, for an index out of range or
// a one-up without a design, or to the title inside the design's context. The latter holds only
// while that context lives and keeps its title.
const std::string& fileNameOf(const LayoutRecord& layout, int oneUp) {
  static const std::string kNone;
  if (oneUp < 0 || oneUp >= static_cast<int>(layout.oneUps.size())) return kNone;
  const EngineContext* design = layout.oneUps[static_cast<size_t>(oneUp)].design;
  return design ? design->fileTitle : kNone;
}

// Leaves the status as the store set it; saveLayoutParameters, which calls this many times, blanks
// it once at its end.
void setNumber(EngineContext* workspace, const std::string& name, float value) {
  (void)setNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value);
}

}  // namespace

OneUpRecord newOneUpRecord() {
  return OneUpRecord{};
}

// Walks the stored entries, numbered from 1, and notes for each record element the 0-based entry
// that fits it. Both vectors are sized to the record first, so they can be indexed by one-up and
// by order item. When two entries fit the same element, the later one wins: with FN1$ and FN2$
// both "A", a one-up titled "A" gets 1.
int matchLayoutParameterItems(EngineContext* workspace, std::vector<int>& oneUpEntries,
                              std::vector<int>& itemEntries) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  oneUpEntries.assign(layout ? layout->oneUps.size() : 0, -1);
  itemEntries.assign(layout ? layout->orderItems.size() : 0, -1);
  // Without a record both vectors are empty and the result is the same as for a mismatch.
  if (!layout) return 1;
  const int oneUpCount = wholeNumber(workspace, "LAYP.N1UPS");
  const int itemCount = wholeNumber(workspace, "LAYP.NITEMS");
  for (int c = 1; c <= oneUpCount; ++c) {
    const std::string name = readText(workspace, "LAYP.AROT.FN" + number(c) + "$");
    // One-up titles must be equal to the letter here, while the order items below are compared
    // without regard to case.
    for (size_t d = 0; d < layout->oneUps.size(); ++d)
      if (fileNameOf(*layout, static_cast<int>(d)) == name) oneUpEntries[d] = c - 1;
  }
  for (int c = 1; c <= itemCount; ++c) {
    const std::string prefix = "LAYP.ORD.I" + number(c) + ".";
    const std::string name = readText(workspace, prefix + "FN$");
    const int id = wholeNumber(workspace, prefix + "ID");
    for (size_t i = 0; i < layout->orderItems.size(); ++i) {
      const OrderItem& item = layout->orderItems[i];
      if (platform::compareUtf8NoCase(fileNameOf(*layout, item.oneUp).c_str(), name.c_str()) != 0) continue;
      // An entry with a positive ID fits only the item with that copyId; an entry whose ID is
      // missing or 0 fits items with copyId 1 or lower. So ID 2 finds copy 2 alone, and no ID
      // finds copy 0 or 1 of the same design.
      if (id > 0 ? item.copyId == id : item.copyId <= 1) itemEntries[i] = c - 1;
    }
  }
  // The counts are compared as well as the matches, since a surplus entry leaves no -1 behind: 3
  // stored entries for 2 matched items still give 1, which makes loadLayoutRecord write the
  // variables again.
  if (itemCount != static_cast<int>(layout->orderItems.size())) return 1;
  return std::find(itemEntries.begin(), itemEntries.end(), -1) != itemEntries.end() ? 1 : 0;
}

void readLayoutOrderSettings(EngineContext* workspace, const std::vector<int>& oneUpEntries,
                             const std::vector<int>& itemEntries) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  for (size_t d = 0; d < layout->oneUps.size(); ++d) {
    // Adding 1 turns the 0-based entry into the number used in the variable names, and the -1 of
    // an unmatched element into 0. An index beyond a short vector counts as unmatched too; entryOf
    // below follows the same rule.
    const int n = d < oneUpEntries.size() ? oneUpEntries[d] + 1 : 0;
    layout->oneUps[d].autoRotate = n < 1 ? 1 : switchOn(workspace, "LAYP.AROT.D" + number(n));
  }
  const auto entryOf = [&](size_t i) { return i < itemEntries.size() ? itemEntries[i] + 1 : 0; };
  for (size_t i = 0; i < layout->orderItems.size(); ++i) {
    OrderItem& item = layout->orderItems[i];
    const int n = entryOf(i);
    // An unmatched item keeps the ordered and previous amounts already in the record; only its
    // switch and its overruns fall back to defaults. Its target below is therefore still worked
    // out from its own ordered amount.
    if (n < 1) {
      item.on = 1;
      item.overrun = layout->defaultOverrun;
      item.maxOverrun = layout->defaultMaxOverrun;
    } else {
      const std::string prefix = "LAYP.ORD.I" + number(n) + ".";
      item.previous = wholeNumber(workspace, prefix + "PREV");
      item.on = switchOn(workspace, prefix + "ON");
      item.ordered = wholeNumber(workspace, prefix + "ORD");
      item.overrun = numberOr(workspace, prefix + "OVPC", 0.0f);
      item.maxOverrun = numberOr(workspace, prefix + "MAXOV", 0.0f);
      // Keeps the maximum from falling below the overrun: OVPC 10 with MAXOV 5 ends as 10 and 10.
      // The negated test also catches a comparison that fails because a value is not a number.
      if (!(item.overrun < item.maxOverrun)) item.maxOverrun = item.overrun;
    }
    item.spare = 0;
    // The overrun is a percentage: 1000 ordered with an overrun of 5 gives a target of 1050. An
    // item that is switched off, or whose target is below the tolerance, gets 0.
    const float target = static_cast<float>(item.ordered) * (1.0f + item.overrun / 100.0f);
    item.target = item.on && !(target < kPointTolerance) ? target : 0.0f;
    item.currentTarget = 0.0f;
    item.secondTarget = 0.0f;
    item.ups = 0;
    const size_t partners = layout->orderItems.size();
    // The partner tables get all kItemSlots places whatever the item count, and are filled with
    // defaults before the stored values are read. Partners without an entry, and all partners of
    // an unmatched item, keep these defaults.
    item.allowed.assign(kItemSlots, 1);
    item.bleedX.assign(kItemSlots, layout->defaultBleedX);
    item.bleedY.assign(kItemSlots, layout->defaultBleedY);
    if (n < 1) continue;
    for (size_t k = 0; k < partners && k < static_cast<size_t>(kItemSlots); ++k) {
      // The tables are indexed by position in the record, but the variables are named by entry
      // number, and the two can differ. If this item is entry 3 and the partner at position 1 is
      // entry 2, allowed[1] comes from "LAYP.AP.I3.A2".
      const int m = entryOf(k);
      if (m < 1) continue;
      const std::string pair = number(n) + ".";
      item.allowed[k] = switchOn(workspace, "LAYP.AP.I" + pair + "A" + number(m));
      item.bleedX[k] = numberOr(workspace, "LAYP.BLD.I" + pair + "BX" + number(m), layout->defaultBleedX);
      item.bleedY[k] = numberOr(workspace, "LAYP.BLD.I" + pair + "BY" + number(m), layout->defaultBleedY);
    }
  }
}

void readLayoutQuantitiesAndInks(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  layout->quantityCount = wholeNumber(workspace, "LAYP.NQUANT");
  // At least one quantity is kept, so a missing, zero or negative count acts as a single quantity,
  // for which loading and saving skip the quantity layouts.
  if (layout->quantityCount <= 0) layout->quantityCount = 1;
  float value = 0.0f;
  // This option and the next two are replaced only when their variable exists; otherwise the
  // defaults stored by loadLayoutRecord stay in force.
  if (readNumber(workspace, "LAYP.NUPOPT", value)) layout->upCountOption = static_cast<int32_t>(std::trunc(value));
  if (readNumber(workspace, "LAYP.OPTMAX", value))
    layout->optimiseMaxOverrun = static_cast<int32_t>(std::trunc(value));
  if (readNumber(workspace, "LAYP.NCOLOR", value)) layout->colourCount = static_cast<int32_t>(std::trunc(value));
  // The ink table has ten slots: further inks are not read.
  layout->inkCount = std::clamp(wholeNumber(workspace, "LAYP.INK.NINKS"), 0, kLayoutInkSlots);
  // Has to come before the loop, because each ink without a weight of its own takes this one.
  if (readNumber(workspace, "LAYP.INK.INKWTP", value)) layout->defaultInkWeight = value;
  for (int i = 1; i <= layout->inkCount; ++i) {
    const std::string prefix = "LAYP.INK.I" + number(i) + ".";
    InkEntry& ink = layout->inks[static_cast<size_t>(i - 1)];
    ink.name = readText(workspace, prefix + "NAME$");
    if (ink.name.size() > kInkNameLimit) ink.name.resize(kInkNameLimit);
    ink.cost = numberOr(workspace, prefix + "COST", 0.0f);
    ink.coverage = numberOr(workspace, prefix + "COVER", 0.0f);
    ink.weight = numberOr(workspace, prefix + "INKWTP", layout->defaultInkWeight);
  }
}

// Turns the sheet so that its length is the nesting direction: alignment 0 or 1 takes the sheet's
// width as length, a higher one its height. With a sheet 1000 wide and 700 high, alignment 2 gives
// length 700, width 1000 and direction 3. The margins and minimum sizes have to be swapped
// together with the sides.
void deriveNestingSheet(LayoutRecord& layout) {
  NestingSheet& s = layout.nestingSheet;
  const float w = layout.maxWidth + (layout.useExtraWidth ? layout.extraWidth : 0.0f);
  const float h = layout.maxHeight + (layout.useExtraHeight ? layout.extraHeight : 0.0f);
  s.aligned = layout.alignment == 1 || layout.alignment == 3 ? 1 : 0;
  if (layout.alignment <= 1) {
    s.direction = 1;
    s.length = w;
    s.width = h;
    // The start margins are left and bottom here, but top and left in the other branch, so the
    // height is measured from opposite edges in the two cases.
    s.lengthStartMargin = layout.marginLeft;
    s.lengthEndMargin = layout.marginRight;
    s.widthStartMargin = layout.marginBottom;
    s.widthEndMargin = layout.marginTop;
    s.minimumLength = layout.minWidth;
    s.minimumWidth = layout.minHeight;
  } else {
    s.direction = 3;
    s.length = h;
    s.width = w;
    s.lengthStartMargin = layout.marginTop;
    s.lengthEndMargin = layout.marginBottom;
    s.widthStartMargin = layout.marginLeft;
    s.widthEndMargin = layout.marginRight;
    s.minimumLength = layout.minHeight;
    s.minimumWidth = layout.minWidth;
  }
  // Only the usable sizes leave out the margins: length 1000 with margins 10 and 15 leaves 975.
  // The area below is that of the full sheet.
  s.usableLength = s.length - s.lengthStartMargin - s.lengthEndMargin;
  s.usableWidth = s.width - s.widthStartMargin - s.widthEndMargin;
  s.area = s.length * s.width;
}

int readLayoutSheetParameters(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return 0;
  engineStatus().statusCode.clear();
  // readNumber has already set the missing width to 0. Height and run are cleared with it, so the
  // record does not keep half of an earlier sheet; the other fields are left as they were.
  if (!readNumber(workspace, "LAYP.SHT.MAXW", layout->maxWidth)) {
    layout->maxHeight = 0.0f;
    layout->run = 0;
    return 0;
  }
  if (!readNumber(workspace, "LAYP.SHT.MAXH", layout->maxHeight)) {
    layout->run = 0;
    return 0;
  }
  layout->minWidth = numberOr(workspace, "LAYP.SHT.MINW", 0.0f);
  layout->minHeight = numberOr(workspace, "LAYP.SHT.MINH", 0.0f);
  layout->extraWidth = numberOr(workspace, "LAYP.SHT.ORUNW", 0.0f);
  layout->extraHeight = numberOr(workspace, "LAYP.SHT.ORUNH", 0.0f);
  layout->useExtraWidth = wholeNumber(workspace, "LAYP.SHT.IUSEW");
  layout->useExtraHeight = wholeNumber(workspace, "LAYP.SHT.IUSEH");
  // The "LAY." margins are multiplied by the unit factor, while the "LAYP." limits above are taken
  // as stored. With factor 10 a margin of 2 becomes 20; a factor of 0 counts as 1 so that it does
  // not wipe out the margins.
  const float scale = workspace->unitFactor != 0.0f ? workspace->unitFactor : 1.0f;
  layout->marginLeft = numberOr(workspace, "LAY.SHT1.LEFT", 0.0f) * scale;
  layout->marginRight = numberOr(workspace, "LAY.SHT1.RIGHT", 0.0f) * scale;
  layout->marginTop = numberOr(workspace, "LAY.SHT1.TOP", 0.0f) * scale;
  layout->marginBottom = numberOr(workspace, "LAY.SHT1.BOTTOM", 0.0f) * scale;
  layout->run = wholeNumber(workspace, "LAY.RUN");
  layout->alignment = wholeNumber(workspace, "LAYP.ALIGN");
  // The rates are read as a chain: once one is missing, it is set to 0 and the later ones are not
  // read and keep their former values. The expression text in between is read in either case.
  const bool perLength = readNumber(workspace, "LAYP.DIE.CMM", layout->dieCostPerLength);
  const bool perArea = perLength && readNumber(workspace, "LAYP.DIE.CSQM", layout->dieCostPerArea);
  layout->dieCostExpression.text = readText(workspace, "LAYP.DIE.EXP$");
  layout->dieExpressionRead = 1;
  const bool board = perLength && perArea && readNumber(workspace, "LAYP.BRDC", layout->boardCostRate);
  if (board) deriveNestingSheet(*layout);
  return board ? 1 : 0;
}

int loadLayoutRecord(EngineContext* workspace, int options, int defaultOptimiseMax, int defaultUpCountOption,
                     float defaultOverrun, float defaultMaxOverrun, float defaultBleedX, float defaultBleedY,
                     float defaultInkWeight, int defaultColourCount) {
  if (!workspace) return 0;
  LayoutRecord& layout = makeLayoutRecord(workspace);
  layout.defaultOverrun = defaultOverrun;
  // The same rule as for a single item: the default maximum is never below the default overrun.
  layout.defaultMaxOverrun = std::max(defaultOverrun, defaultMaxOverrun);
  layout.defaultBleedX = defaultBleedX;
  layout.defaultBleedY = defaultBleedY;
  readLayoutBleedSwitches(workspace);
  layout.options = options;
  // These defaults must be in the record before readLayoutQuantitiesAndInks runs, since it
  // overwrites them only where a variable exists.
  layout.optimiseMaxOverrun = defaultOptimiseMax;
  layout.upCountOption = defaultUpCountOption;
  layout.defaultInkWeight = defaultInkWeight;
  layout.colourCount = defaultColourCount;

  std::vector<int> oneUpEntries;
  std::vector<int> itemEntries;
  // The match comes first because its two vectors tell the later steps which stored entry belongs
  // to which one-up and order item.
  const bool mismatch = matchLayoutParameterItems(workspace, oneUpEntries, itemEntries) != 0;
  readLayoutOrderSettings(workspace, oneUpEntries, itemEntries);
  readLayoutQuantitiesAndInks(workspace);
  if (layout.quantityCount > 1) selectLoadedQuantity(workspace);
  const int result = loadCostCentres(workspace, mismatch, oneUpEntries, itemEntries);
  // The rewrite comes last: it deletes the groups that the steps above read by their old entry
  // numbers, and numbers them anew in record order.
  if (mismatch) saveLayoutParameters(workspace);
  return result;
}

void saveLayoutParameters(EngineContext* workspace) {
  LayoutRecord* record = layoutRecordOf(workspace);
  if (!record) return;
  LayoutRecord& layout = *record;
  VariableStore* store = storeOf(workspace);
  layout.built = 0;
  // Whole groups are deleted so that entries beyond the present counts do not survive. "LAYP."
  // itself is not in this list, because the sheet limits and the die and board rates below it are
  // not written again here.
  for (const char* group : {"CCEN.", "LAYP.AROT.", "LAYP.ORD.", "LAYP.BLD.", "LAYP.AP.", "LAYP.INK."})
    (void)deleteVariable(store, engineStatus().statusCode, group);
  // The parent "LAYP." is defined ahead of its subgroups, and all groups before the first value is
  // set in them.
  for (const char* group : {"CCEN.", "LAYP.", "LAYP.AROT.", "LAYP.ORD.", "LAYP.BLD.", "LAYP.AP.", "LAYP.INK."})
    (void)defineVariable(store, engineStatus().statusCode, group);
  // The run lives in the layout state group, which a layout has from its
  // making; a bare workspace gets it here so that the run is kept.
  if (!isVariableDefined(store, engineStatus().statusCode, "LAY."))
    (void)defineVariable(store, engineStatus().statusCode, "LAY.");
  engineStatus().statusCode.clear();
  const int oneUps = static_cast<int>(layout.oneUps.size());
  const int items = static_cast<int>(layout.orderItems.size());
  (void)setIntVariable(store, engineStatus().statusCode, "LAYP.N1UPS", oneUps);
  (void)setIntVariable(store, engineStatus().statusCode, "LAYP.NITEMS", items);
  (void)setIntVariable(store, engineStatus().statusCode, "LAY.RUN", layout.run);
  (void)setIntVariable(store, engineStatus().statusCode, "LAYP.NQUANT", layout.quantityCount);
  (void)setIntVariable(store, engineStatus().statusCode, "LAYP.NUPOPT", layout.upCountOption);
  (void)setIntVariable(store, engineStatus().statusCode, "LAYP.NCOLOR", layout.colourCount);
  (void)setIntVariable(store, engineStatus().statusCode, "LAYP.OPTMAX", layout.optimiseMaxOverrun);
  setNumber(workspace, "LAYP.INK.INKWTP", layout.defaultInkWeight);
  (void)setIntVariable(store, engineStatus().statusCode, "LAYP.INK.NINKS", layout.inkCount);
  // The second limit keeps the index inside the ink table even when the record's count is larger.
  for (int i = 1; i <= layout.inkCount && i <= kLayoutInkSlots; ++i) {
    const std::string prefix = "LAYP.INK.I" + number(i) + ".";
    const InkEntry& ink = layout.inks[static_cast<size_t>(i - 1)];
    (void)defineVariable(store, engineStatus().statusCode, prefix);
    (void)setStringVariable(store, engineStatus().statusCode, prefix + "NAME$", ink.name);
    setNumber(workspace, prefix + "COST", ink.cost);
    setNumber(workspace, prefix + "COVER", ink.coverage);
    setNumber(workspace, prefix + "INKWTP", ink.weight);
  }
  if (layout.quantityCount > 1) writeQuantityLayouts(workspace);
  writeCostCentres(workspace);
  // An entry's number is its position in the record plus 1, so one-up 0 is written as "D1" and
  // "FN1$". The title stored beside the switch is what matchLayoutParameterItems looks for at the
  // next load.
  for (int d = 1; d <= oneUps; ++d) {
    (void)setIntVariable(store, engineStatus().statusCode, "LAYP.AROT.D" + number(d),
                         layout.oneUps[static_cast<size_t>(d - 1)].autoRotate ? 1 : 0);
    (void)setStringVariable(store, engineStatus().statusCode, "LAYP.AROT.FN" + number(d) + "$",
                            fileNameOf(layout, d - 1));
  }
  for (int j = 1; j <= items; ++j) {
    const OrderItem& item = layout.orderItems[static_cast<size_t>(j - 1)];
    const std::string prefix = "LAYP.ORD.I" + number(j) + ".";
    (void)defineVariable(store, engineStatus().statusCode, prefix);
    (void)setIntVariable(store, engineStatus().statusCode, prefix + "PREV", item.previous);
    (void)setIntVariable(store, engineStatus().statusCode, prefix + "ON", item.on);
    (void)setIntVariable(store, engineStatus().statusCode, prefix + "ORD", item.ordered);
    setNumber(workspace, prefix + "OVPC", item.overrun);
    setNumber(workspace, prefix + "MAXOV", item.maxOverrun);
    (void)setStringVariable(store, engineStatus().statusCode, prefix + "FN$", fileNameOf(layout, item.oneUp));
    (void)setIntVariable(store, engineStatus().statusCode, prefix + "ID", item.copyId);
    const std::string bleeds = "LAYP.BLD.I" + number(j) + ".";
    const std::string allowed = "LAYP.AP.I" + number(j) + ".";
    (void)defineVariable(store, engineStatus().statusCode, bleeds);
    (void)defineVariable(store, engineStatus().statusCode, allowed);
    // Every pair of items is written, an item with itself included: 3 items give 9 pairs. A
    // partner beyond the end of a table is written with bleed 0 and as allowed.
    for (int k = 1; k <= items; ++k) {
      const size_t partner = static_cast<size_t>(k - 1);
      setNumber(workspace, bleeds + "BX" + number(k), partner < item.bleedX.size() ? item.bleedX[partner] : 0.0f);
      setNumber(workspace, bleeds + "BY" + number(k), partner < item.bleedY.size() ? item.bleedY[partner] : 0.0f);
      (void)setIntVariable(store, engineStatus().statusCode, allowed + "A" + number(k),
                           partner >= item.allowed.size() || item.allowed[partner] ? 1 : 0);
    }
  }
  writeNestRecords(workspace);
  // The results of the single writes are ignored and the status is blanked, so a caller does not
  // learn here of a write that failed.
  engineStatus().statusCode.clear();
}

}  // namespace engine
