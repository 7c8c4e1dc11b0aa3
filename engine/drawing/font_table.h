#pragma once
// The fonts a workspace's texts name by number, and their character metrics.
//
// Font i (1, 2, ...) of a workspace is the variable group "TYPES.F<i>." with
// TCODE (its number), NAME$ (a face name, or a name given with a stroke font)
// and WNAME$ (its source: a stroke-font file, or "TTF R", "TTF I", "TTF B",
// "TTF BI" for a system face). The workspace keeps the list built from those
// groups; the metrics of each distinct font are kept once for the process and
// never freed, so entries and callers may hold them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/plot/font_metrics.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;

// The metrics of the workspace's font of that number, building the font list
// first when the workspace has none; the entry records the outcome. Null when
// no font has the number or its metrics cannot be had. The number 32767 only
// builds the list. The status is left blank.
const FontMetrics* getFontTable(EngineContext* workspace, int number);
// The list of the workspace's font groups, in order, up to the first missing
// group; not stored in the workspace. The reads report into the status word
// given, which is left blank.
std::vector<FontEntry> buildFontList(EngineContext* workspace, platform::StatusWord& status);
// Builds the workspace's font list again; the status word given is left blank.
void reloadFontTable(EngineContext* workspace, platform::StatusWord& status);

// The workspace's font of that source and name, added after the last font
// (number 40 + its position, written to "TYPES.F<i>.") when there is none;
// its metrics are loaded. A stroke font matches by source alone, a system
// face ("TTF ...") by source and name, and an empty source by name.
// The source "NONE" gives no font. True when a font was added; entry points
// into the workspace's list (valid until the list is rebuilt).
bool findOrAddFont(EngineContext* workspace, std::string_view source, std::string_view name, FontEntry*& entry);
// The metrics of the font of that source and name (found or added), its
// number recorded in them; null for an empty name or a font without
// metrics. number is the font's, or the fallback 20 without metrics.
const FontMetrics* fontByName(EngineContext* workspace, std::string_view source, std::string_view name,
                              int& number);
// Writes font i's group "TYPES.F<i>." with TCODE, NAME$ and WNAME$ from the
// entry; nothing when the status word given is set on entry.
void writeFontDefinition(EngineContext* workspace, int i, const FontEntry& entry, platform::StatusWord& status);
// Sets text member of a group under "TYPES." ("F3.", "NAME$"), creating the
// group and member as needed; the writes report into the status word given.
void setTypesMemberString(EngineContext* workspace, std::string_view member, std::string_view group,
                          std::string_view text, platform::StatusWord& status);

// --- colours: group "TYPES.C<n>." with CYAN, MAGNTA, YELLOW, BLACK, NAME$ ---

// The group name "C<n>." of a colour code, n = code % 1000.
std::string colourGroupName(int code);
// The four percentages of the workspace's colour "TYPES.C<code>."; all four
// -1 when the workspace, the group or a member is missing. Status blank.
void colourCmyk(EngineContext* workspace, int code, int& cyan, int& magenta, int& yellow, int& black);

}  // namespace engine
