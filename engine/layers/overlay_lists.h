#pragma once
// Overlay lists: texts of whole numbers separated by blanks or commas kept in
// workspace variables ("TYPES.I<n>.OV$" lists the layer sections of item type
// n by their whole item numbers in the root). A list too long for older
// readers continues in up to four more variables whose names replace the
// second-last character of the base name by the digits 2..5. The item-type
// counters follow the split rule of the layer count ("TYPES.NITEMS" up to
// 100, "TYPES.NITEM2" above).
#include <string>

namespace engine {

struct EngineContext;

// The joined list (base variable and its continuations, below 1200
// characters) with invalid entries dropped; false and an empty text when the
// base variable does not exist.
bool readOverlayList(EngineContext* workspace, const std::string& name, std::string& text);
// When some number is negative or above the whole part of the root's last
// item number at or below 289.00, the text is rebuilt from the valid numbers
// joined by the list's separator.
void dropInvalidOverlayEntries(EngineContext* workspace, std::string& text);
// Stores a list: numbers of up to 7 characters not above 251 are kept; a
// list with a number above 99, or of 255 characters or more, is split so that
// the base variable holds only numbers below 100 where the list starts with
// such (at most 80 of them), and every piece holds at most 83 numbers and
// about 250 characters. Continuations left over are deleted. Returns whether
// the last write succeeded.
bool writeOverlayList(EngineContext* workspace, const std::string& name, const std::string& text);
// Every number k of the item types' lists becomes map[k] (indexes 0..251);
// numbers above 251 and those mapped to 32767 are dropped.
void remapOverlayLists(EngineContext* workspace, const int* map);
// "TYPES.NITEM2", else "TYPES.NITEMS"; 0 when neither exists.
int itemTypeCount(EngineContext* workspace);
// "TYPES.CITEM2", else "TYPES.CITEM".
int currentItemType(EngineContext* workspace);
// The overlay list of item type n (1-based).
bool itemTypeOverlay(EngineContext* workspace, int n, std::string& text);
bool setItemTypeOverlay(EngineContext* workspace, int n, const std::string& text);

}  // namespace engine
