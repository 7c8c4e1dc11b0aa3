/*
 * Keeps plotting styles as a tree of defaults and turns them into the engine's style records. A
 * style holds three settings followed by its line type entries, each with an identifier, a
 * selection text and four numbers stored as one text. While a style is loaded, its entries are
 * first reset to a standard or an advanced set, and afterwards the entries still marked as
 * inheriting take their values from another entry. Loading into the engine builds a temporary
 * catalogue, flattens its folders into a list of new engine records, removes engine styles the
 * catalogue lacks and inserts the rest, telling a release hook before an old record goes away.
 */
#include "defaults/plotting_style_table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "defaults/defaults_strings.h"
#include "defaults/property_groups.h"
#include "defaults/startup_app_groups.h"
#include "engine/plot_output/style_sets.h"
#include "frontend/plot_option_entries.h"
#include "platform/strings.h"

namespace defaults {

namespace {
constexpr std::int32_t kLabel = 22614;  // "Default"

// The two names are the same in their first 32 bytes.
bool sameStyleName(const std::string& a, const std::string& b) { return a.compare(0, 32, b, 0, 32) == 0; }

// The sizes are compared first because std::equal reads as many characters of b as a has. The cast
// to unsigned char is needed since tolower is undefined for negative values other than EOF.
bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Four 32-bit numbers take at most 11 characters each, so with three blanks and the terminator 48
// bytes are enough. The result is plain ASCII, which is why it can be widened character by
// character.
WText attributeText(const std::array<std::int32_t, 4>& n) {
  char text[64];
  std::snprintf(text, sizeof text, "%d %d %d %d", n[0], n[1], n[2], n[3]);
  const std::string narrow = text;
  return WText(narrow.begin(), narrow.end());
}

void setAttributeText(CPlottingStyleLineType& entry, const std::array<std::int32_t, 4>& numbers) {
  static_cast<CTextDefault&>(*entry.children[2]).valueText = attributeText(numbers);
}
}  // namespace

// Other code reaches these by position: 0 is the identifier, 1 the selection and 2 the text of the
// four numbers. The unchecked casts on children[0] to children[2] depend on this order and these
// classes.
CPlottingStyleLineType::CPlottingStyleLineType(CDefaultContainer* parentItem, const WText& name)
    : CTableData(parentItem, name) {
  Add<CIntegerDefault>(u"LineTypeID", 0, std::string{}, kLabel);
  Add<CTextDefault>(u"LineSel", WText(), std::string{}, kLabel);
  Add<CTextDefault>(u"LineAttr", WText(), std::string{}, kLabel);
}

// Numbers missing from the text stay zero: "3 4" gives 3, 4, 0, 0.
std::array<std::int32_t, 4> CPlottingStyleLineType::Attributes() const {
  std::array<std::int32_t, 4> numbers{};
  const std::string text = platform::wstringToUtf8(TextAt(*this, 2));
  // The numbers read before the text ends or stops matching stand.
  (void)std::sscanf(text.c_str(), "%d %d %d %d", &numbers[0], &numbers[1], &numbers[2], &numbers[3]);
  return numbers;
}

// A position outside 0 to 3 gives 0, the same as a stored zero. Each call parses the whole text
// again, so use Attributes() when several numbers are needed.
std::int32_t CPlottingStyleLineType::Attribute(int position) const {
  return position >= 0 && position < 4 ? Attributes()[static_cast<size_t>(position)] : 0;
}

// The four numbers share one text, so changing one means reading all, replacing one and writing
// all back. A short text is thereby filled up: setting position 3 to -1 in "4 4" leaves "4 4 0
// -1".
void CPlottingStyleLineType::SetAttribute(int position, std::int32_t value) {
  if (position < 0 || position >= 4) return;
  std::array<std::int32_t, 4> numbers = Attributes();
  numbers[static_cast<size_t>(position)] = value;
  setAttributeText(*this, numbers);
}

void CPlottingStyleLineType::SetAttributes(const std::array<std::int32_t, 4>& numbers) { setAttributeText(*this, numbers); }

// Positions 0 to 2 belong to these settings; the line type entries are appended behind them in the
// same list of children.
CPlottingStyleTableItem::CPlottingStyleTableItem(CDefaultContainer* parentTable, const WText& name)
    : CTableData(parentTable, name) {
  Add<CBooleanDefault>(u"IsOutputOnly", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"IsAdvanced", false, std::string{}, kLabel);
  Add<CIntegerDefault>(u"NumAdvanced", 0, std::string{}, kLabel);
}

// A source of another class goes to the general copy. For a style, the user is asked only if this
// one is in use, and a refusal leaves it untouched because the question comes before any entry is
// removed.
int CPlottingStyleTableItem::CopyFrom(CDefault& source, bool confirm, bool markChanged) {
  // Without this test, copying a style onto itself would delete the very entries that are about to
  // be copied.
  if (&source == this) return kCopyContainer;
  auto* from = dynamic_cast<CPlottingStyleTableItem*>(&source);
  if (from == nullptr) return CTableData::CopyFrom(source, confirm, markChanged);
  if (confirm && inUse && !askYesNo(fillMessage(LoadResourceWString(kStrOverwriteItem), GetDisplayText(*this))))
    return kCopyRefused;
  // The entries in the source's number and names, so that each has its
  // counterpart (an advanced source of two entries onto a standard style, or
  // a standard one onto an advanced style, loses none).
  RemoveLineTypes();
  for (const auto& child : from->children)
    if (const auto* entry = dynamic_cast<const CPlottingStyleLineType*>(child.get())) Add<CPlottingStyleLineType>(entry->GetName());
  CopyChildren(*from, false, markChanged);
  // The three flags end up as the source has them, whatever the copying of the children did to
  // them.
  inUse = from->inUse;
  changed = from->changed;
  loaded = from->loaded;
  return kCopyContainer;
}

// Tries the unnumbered copy name first, then the numbered form from 1 upwards until the parent has
// no child of that name. A style without a parent gets the unnumbered name at once.
WText CPlottingStyleTableItem::MakeCopyName() {
  const WText display = GetDisplayText(*this);
  WText name = fillMessage(LoadResourceWString(kStrStyleCopyOf), display);
  for (int number = 1; parent && parent->FindChild(name, kOriginSharedThenUser); ++number)
    name = fillMessage(LoadResourceWString(kStrStyleCopyOfNumbered), display, &number);
  return name;
}

namespace {

// These become the first three of an entry's four numbers, in this order.
struct StandardAttributes {
  std::int32_t pen, width, third;
};

// The first matching line wins and the last return covers every number not listed. Line type 45
// falls in the range 41 to 79 and gives 1, 4, 0; line type 170 matches nothing and gives 4, 4, 2.
StandardAttributes standardAttributes(std::int32_t n) {
  auto in = [n](std::initializer_list<std::int32_t> list) {
    for (std::int32_t v : list)
      if (v == n) return true;
    return false;
  };
  auto range = [n](std::int32_t low, std::int32_t high) { return n >= low && n <= high; };
  if (in({1, 13, 23, 25, 27, 29, 120, 144}) || range(41, 79)) return {1, 4, 0};
  if (in({2, 98, 122})) return {2, 4, 2};
  if (n == 3) return {3, 4, 10};
  if (n == 4) return {2, 4, 30};
  if (n == 5) return {2, 4, 10};
  if (in({6, 10, 97})) return {3, 4, 2};
  if (n == 7) return {3, 4, 50};
  if (n == 8) return {2, 4, 20};
  if (n == 9) return {2, 4, 40};
  if (in({12, 82, 125})) return {4, 4, 0};
  if (in({14, 83, 132})) return {5, 4, 0};
  if (in({15, 130, 131, 151})) return {9, 4, 0};
  if (n == 16) return {10, 4, 0};
  if (n == 19) return {7, 4, 0};
  if (in({20, 81, 124, 142})) return {3, 4, 0};
  if (in({24, 26, 28, 30, 80, 150})) return {2, 4, 0};
  if (n == 31) return {6, 4, 2};
  if (in({32, 33, 36, 37})) return {5, 4, 3};
  if (in({34, 38})) return {6, 4, 3};
  if (n == 35) return {23, 4, 1};
  if (n == 84) return {6, 4, 0};
  if (range(90, 96)) return {5, 4, 2};
  if (n == 99) return {0, 4, 0};
  if (n == 100) return {11, 4, 0};
  if (n == 101) return {12, 4, 0};
  if (in({102, 141, 143})) return {13, 4, 0};
  if (in({103, 127, 153})) return {14, 4, 0};
  if (n == 104) return {15, 4, 0};
  if (in({105, 129, 140})) return {16, 4, 0};
  if (n == 106) return {17, 4, 0};
  if (n == 107) return {18, 4, 0};
  if (n == 108) return {19, 4, 0};
  if (in({109, 123, 128, 152})) return {20, 4, 0};
  if (n == 112) return {14, 4, 2};
  if (n == 113) return {15, 4, 2};
  if (n == 121) return {1, 4, 3};
  if (in({126, 145})) return {8, 4, 0};
  if (n == 146) return {1, 8, 0};
  if (n == 147) return {8, 8, 0};
  if (n == 148) return {1, 12, 0};
  if (n == 149) return {8, 12, 0};
  if (n == 154) return {20, 8, 0};
  if (n == 155) return {14, 8, 0};
  return {4, 4, 2};
}

// Sources of the inheriting line types 170 to 202, in order.
constexpr std::int32_t kInheritedSources[33] = {12, 12, 12, 12, 12, 95, 95, 95, 18, 12, 95, 95, 95, 92, 92, 92, 1,
                                                92, 0,  0,  0,  92, 92, 18, 12, 95, 95, 18, 92, 92, 92, 18, 12};

// The entries are numbered from 0, so the last standard line type is 272.
constexpr std::int32_t kStandardLineTypes = 273;

WText entryName(std::int32_t index) {
  const std::string text = "LineType" + std::to_string(index);
  return WText(text.begin(), text.end());
}

// Both conditions count: a style marked advanced with a count of 0 is given the standard entries.
bool isAdvancedWithEntries(const CDefaultContainer& item) { return BoolAt(item, 1) && IntAt(item, 2) > 0; }

}  // namespace

// The record's line type must be set beforehand, as it selects the numbers. The fourth number is
// reset to 0, meaning that nothing is inherited.
void ApplyStandardLineType(PlotStyleLineTypeSeed& record) {
  const StandardAttributes a = standardAttributes(record.lineType);
  record.numbers = {a.pen, a.width, a.third, 0};
}

PlotStyleLineTypeSeed StandardLineTypeRecord(std::int32_t lineType) {
  PlotStyleLineTypeSeed record(lineType);
  ApplyStandardLineType(record);
  return record;
}

// The result for "no source" is -1 because 0 is a valid source: line type 188 has index 18 in the
// table and inherits from 0, while 170 has index 0 and inherits from 12.
std::int32_t InheritedLineTypeSource(std::int32_t lineType) {
  return lineType >= 170 && lineType <= 202 ? kInheritedSources[lineType - 170] : -1;
}

// Only the entries go; the three settings stay at positions 0 to 2, where the rest of the class
// reads them. References returned earlier by AddLineType are invalid afterwards.
void CPlottingStyleTableItem::RemoveLineTypes() {
  std::erase_if(children, [](const std::unique_ptr<CDefault>& child) {
    return dynamic_cast<const CPlottingStyleLineType*>(child.get()) != nullptr;
  });
}

// The entry is appended and owned by the style. The fixed casts work because the entry's
// constructor has just made its three children.
CPlottingStyleLineType& CPlottingStyleTableItem::AddLineType(const WText& name, const PlotStyleLineTypeSeed& record) {
  auto& entry = Add<CPlottingStyleLineType>(name);
  static_cast<CNumDefault&>(*entry.children[0]).valueWord = static_cast<std::uint32_t>(record.lineType);
  static_cast<CTextDefault&>(*entry.children[1]).valueText = record.name;
  entry.SetAttributes(record.numbers);
  entry.inUse = true;
  return entry;
}

void CPlottingStyleTableItem::InitStandardLineTypes() {
  RemoveLineTypes();
  for (std::int32_t n = 0; n < kStandardLineTypes; ++n) AddLineType(entryName(n), StandardLineTypeRecord(n));
}

// The entries are named from LineType0 up to count - 1 and start out alike. A count of zero or
// less leaves the style with no entries.
void CPlottingStyleTableItem::SetAdvancedLineTypes(std::int32_t count) {
  RemoveLineTypes();
  const PlotStyleLineTypeSeed record(WText(u"(Remainder)"));
  for (std::int32_t i = 0; i < count; ++i) AddLineType(entryName(i), record);
}

// Puts -1 in the fourth number as a mark for ResolveInheritedLineTypes. Line type 170 changes from
// "4 4 2 0" to "4 4 2 -1"; an entry whose text is later replaced by one without the mark keeps its
// own values.
void CPlottingStyleTableItem::MarkInheritedLineTypes() {
  for (auto& child : children) {
    auto* entry = dynamic_cast<CPlottingStyleLineType*>(child.get());
    if (entry == nullptr || InheritedLineTypeSource(IntAt(*entry, 0)) < 0) continue;
    entry->SetAttribute(3, -1);
  }
}

// The settings at 1 and 2 must hold their final values by now, since they choose the set and its
// size. Existing entries are discarded in both branches.
void CPlottingStyleTableItem::CreateCountedEntries() {
  if (isAdvancedWithEntries(*this)) {
    SetAdvancedLineTypes(IntAt(*this, 2));
  } else {
    InitStandardLineTypes();
    MarkInheritedLineTypes();
  }
}

// The flag records that the entries were already rebuilt, so that SyncInUseFlags does not rebuild
// them and lose values set in between.
void CPlottingStyleTableItem::CompleteItemValues() {
  CreateCountedEntries();
  entriesReset_ = true;
}

void CPlottingStyleTableItem::SyncInUseFlags() {
  // A section without entries may end before the reset ran.
  if (!entriesReset_) CreateCountedEntries();
  // Cleared so that the next load starts with a reset of its own. Resolving comes last, when the
  // entries have their final values to hand on.
  entriesReset_ = false;
  ResolveInheritedLineTypes();
}

// Advanced styles with a count are left alone, as their entries do not stand for the standard line
// types. For the others one pass is enough: no source in the table lies between 170 and 202, so no
// chain of inheritance arises.
void CPlottingStyleTableItem::ResolveInheritedLineTypes() {
  if (BoolAt(*this, 1) && IntAt(*this, 2) != 0) return;
  for (auto& child : children) {
    auto* entry = dynamic_cast<CPlottingStyleLineType*>(child.get());
    if (entry == nullptr) continue;
    std::array<std::int32_t, 4> numbers = entry->Attributes();
    if (numbers[3] != -1) continue;
    const std::int32_t source = InheritedLineTypeSource(IntAt(*entry, 0));
    // A mark on a line type that has no source is turned back into 0 and the entry's other numbers
    // stay.
    if (source < 0) {
      entry->SetAttribute(3, 0);
      continue;
    }
    // The first entry with the source's identifier supplies the selection and all four numbers,
    // which also overwrites the mark. With standard values, 170 takes over "4 4 0 0" from 12.
    for (const auto& other : children) {
      const auto* from = dynamic_cast<const CPlottingStyleLineType*>(other.get());
      if (from == nullptr || IntAt(*from, 0) != source) continue;
      static_cast<CTextDefault&>(*entry->children[1]).valueText = TextAt(*from, 1);
      setAttributeText(*entry, from->Attributes());
      break;
    }
  }
}

// When several entries share the identifier, the first one counts. If none matches, numbers is
// left as the caller passed it.
bool CPlottingStyleTableItem::LookupLineType(std::int32_t lineType, std::array<std::int32_t, 4>& numbers) const {
  for (const auto& child : children) {
    const auto* entry = dynamic_cast<const CPlottingStyleLineType*>(child.get());
    if (entry != nullptr && IntAt(*entry, 0) == lineType) {
      numbers = entry->Attributes();
      return true;
    }
  }
  return false;
}

// Builds a new engine record on each call; the caller has to hand it on or free it. Rows follow
// the order of the entries.
engine::StyleSet* CPlottingStyleTableItem::MakeEngineStyle() const {
  engine::StyleSet* style = engine::engineNewLegendList(platform::wstringToUtf8(GetName()), BoolAt(*this, 0));
  for (const auto& child : children) {
    const auto* line = dynamic_cast<const CPlottingStyleLineType*>(child.get());
    if (line == nullptr) continue;
    const std::array<std::int32_t, 4> a = line->Attributes();
    std::string selection = platform::wstringToUtf8(TextAt(*line, 1));
    if (selection == "(Remainder)") selection = "TYPE 0..";
    // The width counts quarters of 1/100 inch.
    const float width = static_cast<float>(a[1] * 0.25) * 0.254f;
    // The third number goes before the width here, unlike the order in the stored text.
    engine::engineAddLegendRow(style, selection, IntAt(*line, 0), a[0], a[2], width, a[3]);
  }
  // A style that is not advanced gets one more row at the end, for line type 99 with zeros
  // throughout and no selection.
  if (!BoolAt(*this, 1)) engine::engineAddLegendRow(style, {}, 99, 0, 0, 0.0f, 0);
  return style;
}

// Names are matched on their first 32 bytes, so two styles that differ only after that share one
// place in the list.
void CPlottingStyleTableItem::AddToEngine(EngineStyleList& list) const {
  const std::string name = platform::wstringToUtf8(GetName());
  auto listed = std::find_if(list.begin(), list.end(),
                             [&](const engine::StyleSet* style) { return sameStyleName(style->name, name); });
  if (listed == list.end()) {
    list.push_back(MakeEngineStyle());
    return;
  }
  // A style of the shared level does not displace one listed before it.
  if (originKind != kOriginUser) return;
  // The old record is freed before its slot is filled again, so the list keeps its length and
  // order and holds no pointer to freed memory.
  engine::engineFreePlottingStyle(*listed);
  *listed = MakeEngineStyle();
}

CPlottingStyleTable::CPlottingStyleTable(CDefaultContainer* parent, const WText& key) : CTableDefaults(parent, key) {
  labelId = kStrPlottingStyleCatalog;
}

std::unique_ptr<CTableDefaults> CPlottingStyleTable::CreateSubTable(const WText& name) {
  return std::make_unique<CPlottingStyleTable>(this, name);
}

// A new style starts as a standard one with its 273 entries, which agrees with the "IsAdvanced"
// default of false.
std::unique_ptr<CDefaultContainer> CPlottingStyleTable::CreateItem(const WText& name) {
  auto item = std::make_unique<CPlottingStyleTableItem>(this, name);
  item->InitStandardLineTypes();
  return item;
}

// Folders are walked depth first in the order of the children and leave no trace in the list. The
// order matters, since a later style of the user level replaces an earlier one of the same name.
void CPlottingStyleTable::AddStylesToEngine(EngineStyleList& list) const {
  for (const auto& child : children) {
    if (const auto* nested = dynamic_cast<const CPlottingStyleTable*>(child.get()))
      nested->AddStylesToEngine(list);
    else if (const auto* item = dynamic_cast<const CPlottingStyleTableItem*>(child.get()))
      item->AddToEngine(list);
  }
}

// The list holds plain pointers to new records and does not free them; whoever receives it takes
// over that duty.
EngineStyleList CPlottingStyleTable::PlottingStyleList() const {
  EngineStyleList list;
  AddStylesToEngine(list);
  return list;
}

// Removal runs before insertion, while the new records are still apart from the engine's own list.
// Names are compared in full and without regard to case here, unlike the 32-byte match used to
// build the list.
void SyncEnginePlottingStyles(const CPlottingStyleTable& catalogue, const StyleReleaseHook& release) {
  const EngineStyleList records = catalogue.PlottingStyleList();
  auto inCatalogue = [&](const std::string& name) {
    return std::any_of(records.begin(), records.end(),
                       [&](const engine::StyleSet* record) { return sameNameIgnoringCase(record->name, name); });
  };
  // Styles the catalogue no longer has leave the list; the scan starts
  // again from the head after each removal.
  for (bool removed = true; removed;) {
    removed = false;
    for (engine::StyleSet* style = engine::enginePlottingStyles(); style != nullptr; style = style->next) {
      // Built-in styles stay even when the catalogue has no style of their name.
      if (style->builtIn || inCatalogue(style->name)) continue;
      // The hook may be empty. It runs while the old style still exists, and null tells it that
      // there is no replacement.
      if (release) release(style, nullptr);
      engine::engineRemovePlottingStyle(style);
      removed = true;
      break;
    }
  }
  for (engine::StyleSet* record : records) {
    // Insertion passes the record to the engine and returns the style it displaced, or null if
    // there was none.
    engine::StyleSet* replaced = engine::engineInsertPlottingStyle(record);
    if (replaced == nullptr) continue;
    if (release) release(replaced, record);
    // Freed only after the hook has seen both the old and the new style, so that users of the old
    // one can be moved over first.
    engine::engineFreePlottingStyle(replaced);
  }
}

// The engine is synchronised whatever the load reports, and the result tells only whether the load
// was complete. The catalogue can go out of scope at the end because the engine holds separate
// records, not the items of the tree.
bool LoadPlottingStylesIntoEngine(const StyleReleaseHook& release) {
  CPlottingStyleTable catalogue;
  const bool loaded = catalogue.Load(kOriginSharedThenUser, 1) == kLoadDone;
  SyncEnginePlottingStyles(catalogue, release);
  return loaded;
}

}  // namespace defaults
