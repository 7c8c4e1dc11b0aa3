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

// The values of one line-type entry: the line type, the selection text and
// the four numbers of LineAttr.
struct LineTypeRecord {
  std::int32_t lineType = 0;
  WText selection;
  std::array<std::int32_t, 4> numbers{1, 4, 0, 0};
};

// The standard record of line type n (0 to 272): its pen, width and third
// number from the standard line-type table, fourth number 0.
LineTypeRecord StandardLineTypeRecord(std::int32_t lineType);
// The line type an entry of line type 170 to 202 takes its values from; -1
// for any other line type.
std::int32_t InheritedLineTypeSource(std::int32_t lineType);

// One plotting style, named by its key: IsOutputOnly, IsAdvanced,
// NumAdvanced, then its line types.
//
// Reading resets the entries once the style's own values are read: with
// IsAdvanced on and NumAdvanced above 0 to that many advanced entries (each
// selecting "(Remainder)"), else to the 273 standard entries with those of
// line types 170 to 202 marked to inherit (fourth number -1). The file's
// entries are then read over them by name, and after the read every marked
// entry takes the selection and numbers of its source line type.
class CPlottingStyleTableItem : public CTableData {
 public:
  CPlottingStyleTableItem(CDefaultContainer* parentTable, const WText& name);
  // A stored line-type entry the item does not have yet is made as it is read.
  CDefault* FindChild(const WText& name, std::int32_t originKind) override;

  void RemoveLineTypes();
  void AddLineType(const WText& name, const LineTypeRecord& record);
  // The 273 standard entries, "LineType0" to "LineType272".
  void InitStandardLineTypes();
  void SetAdvancedLineTypes(std::int32_t count);
  void MarkInheritedLineTypes();
  void CreateCountedEntries();
  // Resolves the entries marked to inherit (unless the style is advanced).
  void ResolveInheritedLineTypes();
  // The four numbers of the first entry of the line type; false (numbers
  // unchanged) when no entry has it.
  bool LookupLineType(std::int32_t lineType, std::array<std::int32_t, 4>& numbers) const;

  void BeforeRead() override { entriesReset_ = false; }
  bool NeedsPostReadFixup() const override { return true; }
  void PostReadFixup() override;
  void AfterRead() override;
  // A new engine plotting style of the item's name with one entry per line
  // type; the caller owns it (engine front end).
  engine::StyleSet* MakeEngineStyle() const;

 private:
  bool entriesReset_ = false;
};

class CPlottingStyleTable : public CTableDefaults {
 public:
  explicit CPlottingStyleTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Plotting Style Catalog") : key; }
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  // A new style holds the 273 standard line types.
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;

  // The catalogue as engine plotting styles, in catalogue order (nested
  // tables in place): a style of a name already listed replaces the listed
  // one when it comes from the user's defaults, and is dropped otherwise.
  // The caller owns the records.
  std::vector<engine::StyleSet*> PlottingStyleList() const;
};

}  // namespace defaults
