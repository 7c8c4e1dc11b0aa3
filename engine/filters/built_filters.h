#pragma once
// The engine's fixed item filters: cutting rules, section classes, generic
// line types and the like, built from range-list texts. A builder that fills a
// filter frees what the filter held before and leaves level 0, no window
// criteria and partMode 0. "Line kinds" below means straightLines, arcs and
// beziers set and every other flag clear.
#include <cstdint>
#include <string>

#include "engine/base/item_filter.h"

namespace engine {

struct EngineContext;

// Class texts of the builders.
inline constexpr const char* kDefaultClasses = "0..2,100..";
inline constexpr const char* kCuttingClasses = "0..2,1000..";
inline constexpr const char* kRuleClasses = "0..98,100..899,1000..";
inline constexpr const char* kNoConstructionClasses = "0..10,12,14..98,100..";
inline constexpr const char* kCuttingLineTypes = "1,99,268,270";
inline constexpr const char* kRuleGenericTypes = "1..9,13,15,16,223..224,251..256,261,267..270";

// Line kinds; CLAsses from the class text (null: the default classes), then
// GENTYPEs from the type text when given; classMode 2.
void initRangeFilter(const char* classText, const char* genTypeText, ItemFilter* filter);
// Line kinds; CLAsses (null: default), then TYPes; classMode 0.
void initTypeRangeFilter(const char* classText, const char* typeText, ItemFilter* filter);
// initRangeFilter, then the current view's item numbers in front.
void initViewRangeFilter(const char* classText, const char* genTypeText, ItemFilter* filter);
// GENTYPEs 1..n (with extra also 99, and 223..224 when n is 2), then the
// default classes (with extra 0..2, 100..899, 1000..); classMode 2.
void makeGenTypeFilter(int16_t n, bool extra, ItemFilter* filter);
// The GENTYPEs text of the line types 0..272 that qualify: every run a..b as
// " a..b", runs joined by a blank; a run still open at 272 is written when it
// does not start at 0.
std::string lineTypeRunsText(const bool qualifies[273]);
// The runs text of the built-in line types of class 1 (wider: 1 to 5).
std::string lineTypeClassText(bool wider);
// Line kinds; cutting classes "0..2,1000.."; GENTYPEs of the built-in types of
// class 1 (wider: classes 1 to 5) as lineTypeRunsText writes them; classMode 2.
void filterFromLineTypes(bool wider, ItemFilter* filter);
// Line kinds; cutting classes; TYPes "1,99,268,270" with the codes of the
// workspace's own line types that cut (its line-type table is reloaded).
void makeCuttingTypeFilter(EngineContext* workspace, ItemFilter* filter);
// The range texts of the structural lines (written as lineTypeRunsText
// writes runs): classes 0 to 2, 7, 10, 14 to 16, 18 and 1000 and above (the
// last as "  1000.."); generic line types 0 to 272 but 17, 23, 24, 31 to 34
// and 215.
void structuralFilterTexts(std::string& classText, std::string& genTypeText);
// initRangeFilter from the two structural texts.
void makeStructuralItemFilter(ItemFilter* filter);
// The filter's item numbers survive; line kinds, cutting classes and the
// generic types of rule work; classMode 2.
void makeRuleFilterKeepingItems(ItemFilter* filter);
// Line kinds; TYPes 100..111 (narrow: 103..104); classMode 2.
void makeLineTypeSpanFilter(bool narrow, ItemFilter* filter);
// Every kind but construction and masks; classes but 11, 13 and 99.
void initNoConstructionFilter(ItemFilter* filter);
// Line kinds and classes 0..0 and 1000.. appended (CLAsses made at the end
// when absent); 99 joins a TYPes category that holds 1; classMode 2,
// partMode 0. The other categories stay.
void restrictToLineWork(ItemFilter* filter);
// A new CLAsses category in front: 0..2 and 100.. (default); 0..2, 5..10,
// 12..98 and 100.. (standard).
void addDefaultClassCategory(ItemFilter* filter);
void addStandardClassCategory(ItemFilter* filter);
// Destination = copy of the source (may be null or the destination), then the
// rule classes in front.
void addRuleClassCategory(const ItemFilter* source, ItemFilter* destination);
// TYPes 184, 185, 177, 178 and 179 excluded.
void excludeSpecialLineTypes(ItemFilter* filter);
// TYPes without 0, 84 and 183..194, with 184 back unless mode 2 (185 too
// with mode 3), and with 180 and 181 unless mode 1.
void restrictToMeasureTypes(ItemFilter* filter, int mode);
// Excludes LINTYPE 104 when the category is absent or holds 103.
void excludeLinType104(ItemFilter* filter);
// out: the filter's flags without the line kinds and construction, with
// fileWindows; it shares the filter's lists (reset only the owner).
void filterViewWithoutLines(const ItemFilter* filter, ItemFilter* out);
// resetItemFilter when mode is 5 and the filter is given.
void resetFilterWhenMode5(int mode, ItemFilter* filter);

}  // namespace engine
