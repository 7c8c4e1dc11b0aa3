#pragma once
// The plotting style catalogue "Plotting Style Catalog": a table of named
// plotting styles, each saying line type by line type (or, in advanced
// mode, selection by selection) which pen, width and pattern the lines of a
// design are plotted with. The application hands the catalogue to the
// engine as its list of named plotting styles.
#include <array>
#include <cstdint>
#include <functional>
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
  // The four numbers of LineAttr, read with its format: the numbers a text
  // does not hold (all four of an empty text) read as 0.
  std::array<std::int32_t, 4> Attributes() const;
  // Number `position` (0 to 3) of LineAttr; 0 outside.
  std::int32_t Attribute(int position) const;
  // Sets number `position` (0 to 3) of LineAttr, the other three written
  // again as they read now; a position outside changes nothing.
  void SetAttribute(int position, std::int32_t value);
  // Writes all four numbers of LineAttr.
  void SetAttributes(const std::array<std::int32_t, 4>& numbers);
};

// The values from which one line-type entry of a plotting style is made: the
// line type, or (named set) the line type's name as selection text, and the
// four style numbers written into "LineAttr" as "%d %d %d %d".
struct PlotStyleLineTypeSeed {
  // Line type n by number: numbers 1 4 0 0, not named.
  explicit PlotStyleLineTypeSeed(std::int32_t n = 0) : lineType(n) {}
  // A line type named by text (the advanced styles' "(Remainder)"): line
  // type 0, numbers 1 4 0 0.
  explicit PlotStyleLineTypeSeed(WText text) : name(std::move(text)), named(true) {}

  std::int32_t lineType = 0;
  WText name;
  std::array<std::int32_t, 4> numbers{1, 4, 0, 0};
  bool named = false;
};

// Gives a standard record its pen, width and third number from the standard
// line-type table of its line type (0 to 272); the fourth number becomes 0.
void ApplyStandardLineType(PlotStyleLineTypeSeed& record);
// The standard record of line type n, as ApplyStandardLineType fills it.
PlotStyleLineTypeSeed StandardLineTypeRecord(std::int32_t lineType);
// The line type an entry of line type 170 to 202 takes its values from; -1
// for any other line type.
std::int32_t InheritedLineTypeSource(std::int32_t lineType);

// The engine's list of plotting styles as the catalogue builds it, in list
// order. Whoever holds the list owns the records (engine front end).
using EngineStyleList = std::vector<engine::StyleSet*>;

// One plotting style, named by its key: IsOutputOnly, IsAdvanced,
// NumAdvanced, then its line types.
//
// Reading resets the entries once the style's own values are read: with
// IsAdvanced on and NumAdvanced above 0 to that many advanced entries (each
// selecting "(Remainder)"), else to the 273 standard entries with those of
// line types 170 to 202 marked to inherit (fourth number -1). The file's
// entries are then read over them by name (an entry the reset did not make
// is not read), and after the read every marked entry takes the selection
// and numbers of its source line type.
class CPlottingStyleTableItem : public CTableData {
 public:
  CPlottingStyleTableItem(CDefaultContainer* parentTable, const WText& name);

  // Onto itself nothing; asked first (22719) when confirm is set and the
  // target is in use, No answering 7. The target's entries are made again
  // in the source's number and names, then every child is copied from its
  // counterpart; the in-use, changed and loaded flags are the source's.
  int CopyFrom(CDefault& source, bool confirm, bool markChanged) override;
  // "Copy_of_<name>", then "Copy_of_<name>(1)", (2) ... while the table
  // has an item of the name.
  WText MakeCopyName() override;

  void RemoveLineTypes();
  // A new entry of the name with the record's line type, selection and four
  // numbers as current values (its defaults stay 0 and empty), in use,
  // appended after the others.
  CPlottingStyleLineType& AddLineType(const WText& name, const PlotStyleLineTypeSeed& record);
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

  void OnBeforeRead() override { entriesReset_ = false; }
  bool ItemNeedsCompletion() const override { return true; }
  void CompleteItemValues() override;
  void SyncInUseFlags() override;
  // A new engine plotting style of the item's name with one entry per line
  // type (and entry 99 last unless the style is advanced); the caller owns it.
  engine::StyleSet* MakeEngineStyle() const;
  // Lists the item's engine style: appended when no listed style has its
  // name (the first 32 bytes compared); in place of the listed one (which
  // is freed) when the item comes from the user's defaults; else not at all.
  void AddToEngine(EngineStyleList& list) const;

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

  // Every style of the catalogue into the list, in catalogue order (nested
  // tables in place), each as AddToEngine lists it.
  void AddStylesToEngine(EngineStyleList& list) const;
  // The catalogue's styles as AddStylesToEngine lists them from an empty list.
  EngineStyleList PlottingStyleList() const;
};

// Called for a listed engine style before it leaves the engine's list, with
// the catalogue style that takes its place (null when none does): the views
// and documents that draw with it move off it.
using StyleReleaseHook = std::function<void(const engine::StyleSet* leaving, engine::StyleSet* replacement)>;

// Brings the engine's list of plotting styles in step with the catalogue:
// listed styles the catalogue lacks (by name, case ignored) leave it unless
// they are built in; then each catalogue style is listed in place of a
// listed one of its name, or at the front, and becomes the current style.
// Every style that leaves the list goes through release first and is freed.
void SyncEnginePlottingStyles(const CPlottingStyleTable& catalogue, const StyleReleaseHook& release);
// The catalogue loaded alone from the shared and then the user's defaults,
// handed to the engine as SyncEnginePlottingStyles does. False when the load
// failed; the styles that were read are listed all the same.
[[nodiscard]] bool LoadPlottingStylesIntoEngine(const StyleReleaseHook& release);

}  // namespace defaults
