#pragma once
// Items and sections a command names in its parameters: an item reference is
// a section text (a name, or a path of names separated by ":", beginning with
// ":" for the root or "^" for the parent) and an item number; the text may end
// in ".VN", which asks for the item offset by its line type. An item list
// option gives, per value, a section text and a first and last item number.
//
// Every item handed out is a new copy that belongs to the caller (freeItem),
// also when the getter then fails with "UILDAT" or "UISWRT". Each getter
// stops at the first non-blank status and leaves it for the command handler:
// "UWSCUR" (no current workspace, or one without a design), "UISWRT" (a
// writing command on a section reached through a placement inside another
// section), "UILINV" (bad item number), "UILNEX" (no such item), "UILDAT"
// (not a line or arc) and "USNNOT" and the other statuses of the section
// lookups.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/context/cursor.h"
#include "engine/scan/item_refs.h"
#include "engine/session/engine_globals.h"

namespace engine {

struct ItemTreeNode;

// The text before the first ".VN" that does not stand at the very start of the
// reference text (the whole text when there is none), and whether it was cut.
std::string_view referenceSectionText(std::string_view text, bool& offsetAsked);

// A copy of item `number` (number entry) of the section named by the text
// entry, from the current view's section, in the section's coordinates; a
// SECTION node yields a new SECTION item describing it. getLineItemParam also
// demands a line or arc ("UILDAT").
[[nodiscard]] bool getItemParam(EngineGlobals& g, int numberEntry, int textEntry, bool forWriting, Item*& out,
                                SectionCursor& cursor);
[[nodiscard]] bool getLineItemParam(EngineGlobals& g, int numberEntry, int textEntry, bool forWriting, Item*& out,
                                    SectionCursor& cursor);
// A copy of a line, arc or construction item brought into the coordinates the
// cursor's transform leads to, with the ".VN" offset applied.
[[nodiscard]] bool getLineOrConItemCopy(EngineGlobals& g, int numberEntry, int textEntry, bool forWriting,
                                        SectionCursor& cursor, Item*& out);
// The geometry of a referenced line or arc, or of a construction item when
// allowed (isConstruction then set); the cursor is the section it lies in.
[[nodiscard]] bool getLineOrArcParam(EngineGlobals& g, int numberEntry, int textEntry, bool allowConstruction,
                                     SegmentGeom& out, bool& isConstruction, SectionCursor& cursor);
// The same through resolveItemReference.
[[nodiscard]] bool getItemSegmentParam(EngineGlobals& g, int numberEntry, int textEntry, SegmentGeom& out,
                                       bool& isConstruction);
// resolveItemReference on the text entry and item number entry.
[[nodiscard]] bool getItemReferenceParam(EngineGlobals& g, int numberEntry, int textEntry, Item*& out);

// A copy of the referenced item, or null with the status set ("UILNEX" when
// nothing was found). With fallback, a missing item in an existing section is
// replaced by the nearest lower one. A name not found from the current section
// is tried again from the parent. cursor (optional) receives the section the
// item was found in.
[[nodiscard]] bool resolveItemReference(EngineGlobals& g, std::string_view text, int16_t number, bool fallback,
                                        Item*& out, SectionCursor* cursor = nullptr);

// An offset copy of a line or arc whose line type asks for one (a V-notch type
// with its side flag set, or the bevel types 268 and 270), the offset taken
// from the calliper of the part the reference's path names; null when the
// type asks for none or the offset leaves nothing.
Item* offsetReferencedItem(EngineContext* workspace, std::string_view referenceText, const Item* item);

// The item list of an option after skipping that many values: per value a
// section text (a lone "*" repeats the previous value's section) looked up
// from the base cursor and a first and last item number (0 allowed, 30001 for
// none). Consecutive values naming the same section share one entry whose
// ranges keep their order. Null with the status set on any failure (null also
// when the option has no values). The caller frees it with releaseItemList.
ItemListEntry* getItemListParam(EngineGlobals& g, int option, int skip, const SectionCursor& base);

// The leading item list of a command, compiled as one text (the section
// path) and one number per reference, a single item repeating its number
// and an open upper end giving 1e11; a range "3..5" is two references that
// share one pair of numbers. The numbers therefore come in pairs (first,
// last) and a range carries one text more than its pair needs.
// One item reference of the leading list.
struct LeadingReference {
  int pathText = 0;  // text entry of its section path (1-based)
  int16_t first = 0;
  int16_t last = 0;  // 30001 for an open upper end
};

// The references of the leading argument in the order written; false with
// "UILINV" for a number that is not an item number.
[[nodiscard]] bool leadingReferences(EngineGlobals& g, std::vector<LeadingReference>& out);
// The leading references as an item list: references to the same section
// share its entry, in the order met; an empty path is the base section, any
// other path is resolved from it. Null when there are none. False with the
// status of the path lookup.
[[nodiscard]] bool leadingItemList(EngineGlobals& g, const SectionCursor& base, ItemListEntry** out);

// The sections LAYERs names, resolved from the workspace's root (a text that
// fails is skipped and its status cleared); without LAYERs the root alone.
int getLayerSections(EngineGlobals& g, EngineContext* workspace, std::vector<ItemTreeNode*>& out);

// The canvas part a reference path names after its layer (":3:P2:U1",
// ":S:U:P2"), 0 when it names none; the layer's path goes to layer when the
// text begins with one.
int referencedPartNumber(const std::string& text, std::string* layer);
// The part of the ITEMREF option's reference; 0 without one.
int partNumberParam();

}  // namespace engine
