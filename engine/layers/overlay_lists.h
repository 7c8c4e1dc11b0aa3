#pragma once
// Overlay lists: texts of whole numbers separated by blanks or commas kept in
// workspace variables ("TYPES.I<n>.OV$" lists the layer sections of item type
// n by their whole item numbers in the root). A list too long for older
// readers continues in up to four more variables whose names replace the
// second-last character of the base name by the digits 2..5. The item-type
// counters follow the split rule of the layer count ("TYPES.NITEMS" up to
// 100, "TYPES.NITEM2" above).
#include <cstdint>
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

// Counts for older readers: a layer count above 250 becomes 250 ("ZNOL"
// 100, "ZNOL2" the count above 100), an item-type count and the current type
// take their split form, and the lists of item types 1 up to (not including)
// the count, at most 100, are written again in their split form.
void normaliseLayerCounts(EngineContext* workspace);

// --- overlay locks ---
// The lock flags: "STATE.OVSLK$" holds the numbers of the locked layers
// (in a sheet layout the names of the layout layers "L1", "DIE", ... for
// slots 0..22 and the overlay numbers 1..100 for slots 23..122); a canvas
// part keeps its own in "STDR.P<n>.OVSLK$".
//
// Clears the 251 flags (123 with layoutSlots) and sets those the list of
// the variable names; 0 when the variable does not exist. A name beginning
// "STATE." is read as an overlay list, any other as a plain text.
int readOverlayFlags(EngineContext* workspace, bool layoutSlots, const std::string& name, uint8_t* flags);
// "STATE.OVSLK$" into the workspace's lock flags.
void loadOverlayLocks(EngineContext* workspace, bool layoutSlots);
// The indices 0..n of the set flags joined by single blanks; the count of
// set flags.
int flagsToNumberList(const uint8_t* flags, int n, std::string& text);
// values[0..layer count]: 1 sets a workspace lock, 2 leaves it, any other
// clears it; when some flag changed the locked numbers go to
// "STATE.OVSLK$" and the part times are stamped.
void storeOverlayLocks(EngineContext* workspace, const int32_t* values);
// The lock flags 0..250 of canvas part `part` when the workspace has parts,
// else a copy of the workspace's own.
void getOverlayLocks(EngineContext* workspace, int part, uint8_t* flags);
// values[0..n] (n the layer count, at most 250): the workspace's flag, or 2
// where a canvas part that is not deleted differs from it. Answers n.
int getCombinedOverlayLocks(EngineContext* workspace, int32_t* values);
// Part 0: storeOverlayLocks. Part p: its flags become values[0..n] (a 2
// keeps the part's own flag, flags above n are cleared); when one changed
// (set or not set), "STDR.P<p>.OVSLK$" is written and the part stamped.
// Answers n, the layer count.
int setPartOverlayLocks(EngineContext* workspace, const int32_t* values, int part);
// storeOverlayLocks, then every canvas part takes the values as
// setPartOverlayLocks gives them (a 2 keeps each part's own flag).
int setAllOverlayLocks(EngineContext* workspace, const int32_t* values);

}  // namespace engine
