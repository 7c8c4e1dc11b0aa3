#pragma once
// Layers (overlays) of a workspace: the main design "S" and up to 250
// further drawing layers "O<n>", each a named section directly in the root
// section. The layer number is the digit part of the section name; the
// drawing order is the item number of the section in the root. The count
// lives in "ZNOL" (up to 100) and "ZNOL2" (above 100, with "ZNOL" held at
// 100 for readers that know only the first), the name of layer n in
// "O<n>N$", the current layer in "CUROL" and the workspace's currentLayer.
//
// Lookups that fail leave the status word blank and answer null or false.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemFilter;
struct ItemTreeNode;
struct ItemWalk;
struct SectionCursor;

constexpr int kMaxLayers = 250;
constexpr int kLayerSlots = kMaxLayers + 1;  // layers 0..250
constexpr int kLayerNameSize = 132;          // names are cut to 131 characters
constexpr int16_t kHiddenLayerClass = 99;
// Overlay slots of a sheet layout beyond its overlays: the named layout
// layers "L1", "SHEET", ... "STATNUM".
constexpr int kLayoutLayerCount = 23;
constexpr int kLayoutLockSlots = 123;

// The layer table exchanged with the user interface (workspace kinds 0, 1
// and 4 only).
struct LayerTable {
  std::array<std::string, kLayerSlots> names;  // [0] "S"; [n] the text of "O<n>N$"
  int32_t count = 0;                            // layers 1..count exist
  std::array<int32_t, kLayerSlots> classes{};   // class of each layer's section
  std::array<uint8_t, kLayerSlots> shown{};     // the view filter selects the layer
};

// --- counting, names and paths ---
// "ZNOL2" when defined, else "ZNOL", truncated and clamped to 0..250; 0
// without a workspace.
int layerCount(const EngineContext* workspace);
void setLayerCount(EngineContext* workspace, int n);
// ":O<n>", or ":S:U" (the main design's user section) for 0.
void layerPathName(int n, char out[16]);
// ":O<n>", or ":S" for 0.
void layerSectionName(int n, char out[16]);
// The section of layer n, resolved from the root; null when missing.
ItemTreeNode* findLayerSection(EngineContext* workspace, int n);
// The section of layerPathName(n), resolved from the root.
ItemTreeNode* findLayerWorkSection(EngineContext* workspace, int n);
// 23 overlay slots beyond the overlays themselves in a sheet layout.
int extraLayerSlots();
// Name i (0..22) of the layout layers, without ':'; null above.
const char* layoutLayerName(int i);
// The overlay index of a section of the workspace root: 0 for "S", n for
// "O<n>"; in a sheet layout (mode 3) the layout layers 0..22 and "L1O<n>" as
// n + 22. Negative for any other section.
int layerIndexOfSection(EngineContext* workspace, const ItemTreeNode* node);
// The lock slot of the top-level section holding the node: in a sheet
// layout (mode 3) the layout layers 0..22 ("L1 ..." is 0, the other names as
// prefixes, the last match winning) and "L1O<n>" as n + 22, -1 for any other
// section; elsewhere the number after a leading "O", 0 for other names. -1
// without a top-level section.
int layoutLayerSlot(EngineContext* workspace, ItemTreeNode* node);
// 1 and n when the name (an optional ':' first) is "O<n>"; 1 and 0 when it
// is "S" followed by a blank or ':' (or nothing); else 0.
int parseLayerSectionName(const char* name, int* n);
// The top-level section that holds the node (the ancestor directly in the
// root section; the node itself when it is one); null at the root.
ItemTreeNode* topLevelSection(ItemTreeNode* node);
// The layer number of the top-level section holding the node ("O<n>" gives
// n, any other name 0).
int layerNumberOfNode(ItemTreeNode* node);
// The cursor with its section replaced by the top-level section holding it.
void cursorToLinkedSection(const SectionCursor& cursor, SectionCursor* out);
// That section's class; 0 at the root.
int linkedSectionClass(const SectionCursor& cursor);
// The name text of layer n ("O<n>N$"); empty when it has none.
std::string layerName(EngineContext* workspace, int n);
// Whether some "O<i>N$" of layers 1..count equals the name, case-insensitively.
bool layerNameExists(EngineContext* workspace, const std::string& name);
// Drops a "(<digits>)" suffix and makes the name "<name> (2)", "(3)" ... the
// first that neither workspace knows.
void makeUniqueLayerName(EngineContext* workspace, EngineContext* other, std::string& name);
// numbers[0..count] = the layer numbers in drawing order (item numbers of
// their sections); returns count, 0 when there are no layers or a layer
// section is missing.
int getLayerNumbers(EngineContext* workspace, int* numbers);
// numbers[n] = the item number of layer n's section, for the layers found
// among the root's items up to 251.00; other entries are not written.
void getLayerItemNumbers(EngineContext* workspace, int16_t* numbers);
// Sets flags[n] for every blank-separated number 0..count-1 of the text;
// other tokens and negative numbers are ignored.
void readLayerNumberList(const std::string& text, uint8_t* flags, int count);

// --- classes ---
// The class a layer's name gives it (1 when no word matches).
int layerClassFromName(const std::string& name);
// Every layer whose section has class 0 gets the class of its name.
void assignLayerClassesByName(EngineContext* workspace);
// The first layer i of 1..count (plain "O<i>" sections or layout "L1O<i>"
// ones, resolved from the parent) whose class equals the class (empty name)
// or whose name variable equals the name; out gets its section name.
bool findLayerByClassOrName(EngineContext* workspace, ItemTreeNode* parent, bool plainLayers, int sectionClass,
                            const std::string& name, std::string* out);
// The first root section up to 289.99 of the class that is a layer section
// not locked for the part (or the workspace without parts); a locked one sets
// sawLocked. A section of the class that is no layer is the fallback.
ItemTreeNode* findUnlockedLayerOfClass(EngineContext* workspace, int part, int sectionClass, bool* sawLocked);
// Whether the section of the path is missing or empty; with currentPartOnly
// in a canvas, only the current part's section counts.
bool isLayerEmpty(EngineContext* workspace, bool currentPartOnly, const char* path);
// A current layer of class 99 (hidden) is given up for the main design.
void leaveHiddenCurrentLayer(EngineContext* workspace);
// Sets "CUROL" and the workspace's current layer.
void setCurrentLayer(EngineContext* workspace, int n);

// --- making layers and sections ---
// Takes the first name of a ":"-separated path (a leading ':' skipped) and
// leaves the rest in the path (empty when none).
void splitFirstPathName(std::string& path, std::string* name);
// Walks the path from the start section, making each missing section as a
// SECTION item (name blank-padded to 10) in the section reached so far. Its
// number: in knife mode knifeNumber for a name holding "KNIFE" (0 for
// others); else fixedNumber when above 0, 150.00 for "U1", else one above the
// section's last number. The cursor gets the last section.
void ensureSectionPath(EngineContext* workspace, ItemTreeNode* start, const std::string& path, bool knifeMode,
                       int16_t knifeNumber, int16_t fixedNumber, SectionCursor* out);
ItemTreeNode* ensureSectionPathNode(EngineContext* workspace, ItemTreeNode* start, const std::string& path,
                                    bool knifeMode, int16_t knifeNumber, int16_t fixedNumber);
// Makes layer count + 1 as "O<n>" (or "L1O<n>" in layout style) in the parent
// with the number and class, and makes it the layer count. False, with
// nothing made, when it would be the 100th layer or more.
bool newLayerSection(bool layoutStyle, EngineContext* workspace, ItemTreeNode* parent, int16_t itemNumber,
                     int16_t sectionClass, int* n, std::string* sectionName);
// The layer a spec names, found or made: "0" the main design ("S:U"); "NL"
// the layer of that name (class 1 when made); k > 0 the first layer of class
// k (named by the spec when made); k < 0 the layer of that name (class -k
// when made). 0 not possible, 1 found, 2 made.
int layerForClassOrName(EngineContext* workspace, ItemTreeNode* parent, const std::string& spec,
                        const std::string& name, std::string* sectionName);
// The overlay layer of a number text: 1 when layer n exists (its path
// "O<n>" written), 2 when it was made as the next free overlay (layer count
// + 1, its name variable "O<n>N$" set to the name, or to the number text
// without one), 0 on failure (a text that is no layer number 1..250, no
// layer left). The text "0" gives the main design's "S:U".
int findOrMakeOverlayLayer(EngineContext* workspace, ItemTreeNode* root, const std::string& number,
                           const std::string& name, std::string* path);

// --- reordering ---
// Deletes the layer drawn at the position (of getLayerNumbers) with all its
// items: the layers after it move up one drawing place, the layers numbered
// above it take the number below (section name, name text and lock flag),
// and the item types' overlay lists follow. False, with nothing changed,
// without layers or when a layer section is missing.
bool deleteLayerAtPosition(EngineContext* workspace, int position);
// Exchanges the drawing places (root item numbers) of layers a and b; the
// item types' overlay lists and the layers' "STDR.O<n>ID" follow. False,
// with nothing changed, without layers, when a section is missing or both
// share a number.
bool swapLayerOrder(EngineContext* workspace, int a, int b);
// Gives layer n the first drawing place (item number 1.00); the root items
// before it follow as 2.00, 3.00, ... and the overlay lists are remapped.
void bringLayerToFront(EngineContext* workspace, int n);

}  // namespace engine
