#include "defaults/plotting_style_table.h"

#include <cstdio>
#include <string>

#include "defaults/startup_app_groups.h"
#include "defaults/property_groups.h"
#include "frontend/plot_option_entries.h"
#include "engine/plot_output/style_sets.h"
#include "platform/strings.h"

namespace defaults {

namespace {
constexpr std::int32_t kLabel = 22614;  // "Default"

// The two names are the same in their first 32 bytes.
bool sameStyleName(const std::string& a, const std::string& b) { return a.compare(0, 32, b, 0, 32) == 0; }

void collect(const CTableDefaults& table, std::vector<engine::StyleSet*>& list) {
  for (const auto& child : table.children) {
    if (const auto* nested = dynamic_cast<const CTableDefaults*>(child.get())) {
      collect(*nested, list);
      continue;
    }
    const auto* item = dynamic_cast<const CPlottingStyleTableItem*>(child.get());
    if (item == nullptr) continue;
    const std::string name = platform::wstringToUtf8(item->GetName());
    auto listed = list.begin();
    while (listed != list.end() && !sameStyleName((*listed)->name, name)) ++listed;
    if (listed != list.end() && item->originKind != kOriginUser) continue;  // the listed one stays
    engine::StyleSet* style = item->MakeEngineStyle();
    if (listed == list.end()) {
      list.push_back(style);
    } else {
      engine::engineFreePlottingStyle(*listed);
      *listed = style;
    }
  }
}
}  // namespace

CPlottingStyleLineType::CPlottingStyleLineType(CDefaultContainer* parentItem, const WText& name)
    : CTableData(parentItem, name) {
  Add<CIntegerDefault>(u"LineTypeID", 0, std::string{}, kLabel);
  Add<CTextDefault>(u"LineSel", WText(), std::string{}, kLabel);
  Add<CTextDefault>(u"LineAttr", WText(), std::string{}, kLabel);
}

std::array<std::int32_t, 4> CPlottingStyleLineType::Attributes() const {
  std::array<std::int32_t, 4> numbers{};
  const std::string text = platform::wstringToUtf8(TextAt(*this, 2));
  if (std::sscanf(text.c_str(), "%d %d %d %d", &numbers[0], &numbers[1], &numbers[2], &numbers[3]) != 4)
    numbers = {};
  return numbers;
}

CPlottingStyleTableItem::CPlottingStyleTableItem(CDefaultContainer* parentTable, const WText& name)
    : CTableData(parentTable, name) {
  Add<CBooleanDefault>(u"IsOutputOnly", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"IsAdvanced", false, std::string{}, kLabel);
  Add<CIntegerDefault>(u"NumAdvanced", 0, std::string{}, kLabel);
}

CDefault* CPlottingStyleTableItem::FindChild(const WText& name, std::int32_t originKind) {
  if (CDefault* found = CTableData::FindChild(name, originKind)) return found;
  if (!name.starts_with(u"LineType")) return nullptr;
  return &Add<CPlottingStyleLineType>(name);
}

namespace {

struct StandardAttributes {
  std::int32_t pen, width, third;
};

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

constexpr std::int32_t kStandardLineTypes = 273;

WText entryName(std::int32_t index) {
  const std::string text = "LineType" + std::to_string(index);
  return WText(text.begin(), text.end());
}

WText attributeText(const std::array<std::int32_t, 4>& n) {
  char text[64];
  std::snprintf(text, sizeof text, "%d %d %d %d", n[0], n[1], n[2], n[3]);
  const std::string narrow = text;
  return WText(narrow.begin(), narrow.end());
}

bool isAdvancedWithEntries(const CDefaultContainer& item) { return BoolAt(item, 1) && IntAt(item, 2) > 0; }

}  // namespace

LineTypeRecord StandardLineTypeRecord(std::int32_t lineType) {
  const StandardAttributes a = standardAttributes(lineType);
  LineTypeRecord record;
  record.lineType = lineType;
  record.numbers = {a.pen, a.width, a.third, 0};
  return record;
}

std::int32_t InheritedLineTypeSource(std::int32_t lineType) {
  return lineType >= 170 && lineType <= 202 ? kInheritedSources[lineType - 170] : -1;
}

void CPlottingStyleTableItem::RemoveLineTypes() {
  std::erase_if(children, [](const std::unique_ptr<CDefault>& child) {
    return dynamic_cast<const CPlottingStyleLineType*>(child.get()) != nullptr;
  });
}

void CPlottingStyleTableItem::AddLineType(const WText& name, const LineTypeRecord& record) {
  auto& entry = Add<CPlottingStyleLineType>(name);
  static_cast<CNumDefault&>(*entry.children[0]).valueWord = static_cast<std::uint32_t>(record.lineType);
  static_cast<CTextDefault&>(*entry.children[1]).valueText = record.selection;
  static_cast<CTextDefault&>(*entry.children[2]).valueText = attributeText(record.numbers);
  entry.inUse = true;
}

void CPlottingStyleTableItem::InitStandardLineTypes() {
  RemoveLineTypes();
  for (std::int32_t n = 0; n < kStandardLineTypes; ++n) AddLineType(entryName(n), StandardLineTypeRecord(n));
}

void CPlottingStyleTableItem::SetAdvancedLineTypes(std::int32_t count) {
  RemoveLineTypes();
  LineTypeRecord record;
  record.selection = u"(Remainder)";
  for (std::int32_t i = 0; i < count; ++i) AddLineType(entryName(i), record);
}

void CPlottingStyleTableItem::MarkInheritedLineTypes() {
  for (auto& child : children) {
    auto* entry = dynamic_cast<CPlottingStyleLineType*>(child.get());
    if (entry == nullptr || InheritedLineTypeSource(IntAt(*entry, 0)) < 0) continue;
    std::array<std::int32_t, 4> numbers = entry->Attributes();
    numbers[3] = -1;
    static_cast<CTextDefault&>(*entry->children[2]).valueText = attributeText(numbers);
  }
}

void CPlottingStyleTableItem::CreateCountedEntries() {
  if (isAdvancedWithEntries(*this)) {
    SetAdvancedLineTypes(IntAt(*this, 2));
  } else {
    InitStandardLineTypes();
    MarkInheritedLineTypes();
  }
}

void CPlottingStyleTableItem::PostReadFixup() {
  CreateCountedEntries();
  entriesReset_ = true;
}

void CPlottingStyleTableItem::AfterRead() {
  // A section without entries may end before the reset ran.
  if (!entriesReset_) CreateCountedEntries();
  entriesReset_ = false;
  ResolveInheritedLineTypes();
}

void CPlottingStyleTableItem::ResolveInheritedLineTypes() {
  if (BoolAt(*this, 1) && IntAt(*this, 2) != 0) return;
  for (auto& child : children) {
    auto* entry = dynamic_cast<CPlottingStyleLineType*>(child.get());
    if (entry == nullptr) continue;
    std::array<std::int32_t, 4> numbers = entry->Attributes();
    if (numbers[3] != -1) continue;
    const std::int32_t source = InheritedLineTypeSource(IntAt(*entry, 0));
    if (source < 0) {
      numbers[3] = 0;
      static_cast<CTextDefault&>(*entry->children[2]).valueText = attributeText(numbers);
      continue;
    }
    for (const auto& other : children) {
      const auto* from = dynamic_cast<const CPlottingStyleLineType*>(other.get());
      if (from == nullptr || IntAt(*from, 0) != source) continue;
      static_cast<CTextDefault&>(*entry->children[1]).valueText = TextAt(*from, 1);
      static_cast<CTextDefault&>(*entry->children[2]).valueText = attributeText(from->Attributes());
      break;
    }
  }
}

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
    engine::engineAddLegendRow(style, selection, IntAt(*line, 0), a[0], a[2], width, a[3]);
  }
  if (!BoolAt(*this, 1)) engine::engineAddLegendRow(style, {}, 99, 0, 0, 0.0f, 0);
  return style;
}

CPlottingStyleTable::CPlottingStyleTable(CDefaultContainer* parent, const WText& key) : CTableDefaults(parent, key) {
  labelId = kStrPlottingStyleCatalog;
}

std::unique_ptr<CTableDefaults> CPlottingStyleTable::CreateSubTable(const WText& name) {
  return std::make_unique<CPlottingStyleTable>(this, name);
}

std::unique_ptr<CDefaultContainer> CPlottingStyleTable::CreateItem(const WText& name) {
  auto item = std::make_unique<CPlottingStyleTableItem>(this, name);
  item->InitStandardLineTypes();
  return item;
}

std::vector<engine::StyleSet*> CPlottingStyleTable::PlottingStyleList() const {
  std::vector<engine::StyleSet*> list;
  collect(*this, list);
  return list;
}

}  // namespace defaults
