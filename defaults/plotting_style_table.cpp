#include "defaults/plotting_style_table.h"

#include <cstdio>

#include "defaults/startup_app_groups.h"
#include "defaults/property_groups.h"
#include "engine/frontend/plot_option_entries.h"
#include "engine/walks/style_sets.h"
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
  return std::make_unique<CPlottingStyleTableItem>(this, name);
}

std::vector<engine::StyleSet*> CPlottingStyleTable::PlottingStyleList() const {
  std::vector<engine::StyleSet*> list;
  collect(*this, list);
  return list;
}

}  // namespace defaults
