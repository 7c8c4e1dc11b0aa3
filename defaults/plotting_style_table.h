#pragma once
// The plotting style catalogue "Plotting Style Catalog": a table of named
// plotting styles, each saying line type by line type (or, in advanced
// mode, selection by selection) which pen, width and pattern the lines of a
// design are plotted with. The application hands the catalogue to the
// engine as its list of named plotting styles.
#include <array>
#include <cstdint>
#include <vector>

#include "defaults/defaults_tree.h"

namespace engine {
struct StyleSet;
}

namespace defaults {

inline constexpr std::int32_t kStrPlottingStyleCatalog = 22831;

// "LineType%d": one line type of a style: LineTypeID, LineSel (a selection
// text; "(Remainder)" means every line no other entry selects) and LineAttr
// ("%d %d %d %d": pen, width in 1/400 inch, hundreds of the pen, pattern).
class CPlottingStyleLineType : public CTableData {
 public:
  CPlottingStyleLineType(CDefaultContainer* parentItem, const WText& name);
  // The four numbers of LineAttr; an empty or short text reads as zeros.
  std::array<std::int32_t, 4> Attributes() const;
};

// One plotting style, named by its key: IsOutputOnly, IsAdvanced,
// NumAdvanced, then its line types.
class CPlottingStyleTableItem : public CTableData {
 public:
  CPlottingStyleTableItem(CDefaultContainer* parentTable, const WText& name);
  // A stored line-type entry the item does not have yet is made as it is read.
  CDefault* FindChild(const WText& name, std::int32_t originKind) override;
  // A new engine plotting style of the item's name with one entry per line
  // type; the caller owns it (engine front end).
  engine::StyleSet* MakeEngineStyle() const;
};

class CPlottingStyleTable : public CTableDefaults {
 public:
  explicit CPlottingStyleTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Plotting Style Catalog") : key; }
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;

  // The catalogue as engine plotting styles, in catalogue order (nested
  // tables in place): a style of a name already listed replaces the listed
  // one when it comes from the user's defaults, and is dropped otherwise.
  // The caller owns the records.
  std::vector<engine::StyleSet*> PlottingStyleList() const;
};

}  // namespace defaults
