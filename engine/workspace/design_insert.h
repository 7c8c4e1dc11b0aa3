#pragma once
// Inserting a design file into a workspace: the file is read into a scratch
// workspace, its placed section (its "FOLDED" section, else its whole root)
// is merged into the receiver's line types and colours, moved to where it
// lands and handed to the receiver's paste buffer as its next entry "P<n>",
// from where the user interface's paste takes it. The scratch workspace goes
// with the call.
//
// Where it lands: beside the receiver's current part (its left edge on the
// part's, 20 above the part's top; on the corner of a part that only has a
// stored size), else with its centre on the point when asked, else 40 to the
// right of everything on the receiver, level with the bottom of its main
// layers (at the origin on an empty receiver). The design's layers join the
// receiver's first (mergePastedLayers).
//
// Before it is placed: in a layout receiver the design's external designs are
// matched with the layout's files by name and shape (reconcileExternalDesigns);
// those not matched are added as new layout files (addOneUpWorkspace), and
// the design's external sections are re-pointed at the layout's files of the
// same name; in other receivers they are taken into the design
// (relinkEmbeddedDesigns); a design of the old format 1010 has
// its lines chained into sections (chainOldFormatLines) and its carried fold
// angles copied into the receiver's "FOLDC." group, with "FOLDC.PASTEN" naming
// the paste-buffer entry that holds it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemFilter;

// The gaps of a placement.
inline constexpr float kPasteGapAbovePart = 20.0f;
inline constexpr float kPasteGapRight = 40.0f;

// The answer of a paste whose layers would pass the layer limit: the design
// is placed with its own layer sections.
inline constexpr int kPasteTooManyLayers = 7;

// Reads the file and places its design into the receiver (see above). 0 when
// nothing was inserted (the file did not load, or its root is empty: the
// load's status is blanked), else 1. The receiver is current.
// With a keep filter whose ITEms ranges name item numbers, only the root
// elements numbered within one of them are inserted. With a folder, a
// relative file name is read from that folder (the process's own folder is
// left as it is); a folder that does not exist inserts nothing.
int insertDesignFile(EngineContext* receiver, EngineView* view, const std::string& fileName, Point2D point,
                     bool centre, const ItemFilter* keep = nullptr, const std::string& folder = {});
// The file a folder and a name stand for: the name alone without a folder or
// when it is absolute, else the two joined; empty when the folder is missing.
std::string insertedFilePath(const std::string& folder, const std::string& fileName);
// Removes from the root every element whose item number lies in none of the
// filter's ITEms ranges; a filter without such ranges keeps everything.
void keepRootElements(EngineContext* workspace, const ItemFilter& keep);
// Places the scratch design into the receiver; the scratch workspace keeps
// nothing the receiver needs. 1, or kPasteTooManyLayers.
int placePastedDesign(EngineContext* receiver, EngineContext* scratch, Point2D point, bool centre);
// The scratch design's layer sections ("LYR<k>C<c>", or "O<k>" of class 23
// in a receiver of mode 1; numbers 0.91..289.99 under its root) matched to
// the receiver's layers of the same class and name ("O<i>N$", any case; an
// overlay of class 23 takes the first free one of its class), the others
// added as new layers "O<n>" after the receiver's last; every scratch layer
// section is renamed "LYR<i>C<c>" with the receiver's layer. True, with
// nothing changed, when the receiver would have more layers than allowed.
bool mergePastedLayers(EngineContext* receiver, EngineContext* scratch);

// The external sections of a workspace (the scratch design) and the
// receiver's chain: mode 1 re-points each at the member of the receiver's
// chain with the same file name; in any other mode, and in mode 1 without such
// a member, the section is made a plain one holding copies of the linked
// design's items under its placement, their line types and colours merged.
void relinkEmbeddedDesigns(EngineContext* receiver, EngineContext* workspace, int mode);

// The gap with which the chains of an old design are smoothed.
inline constexpr float kOldChainSmoothingGap = 0.0508f;
// The numbered names an inserted external design may take in a layout:
// "<name>_<n>.xrq" for n = 2 .. 49, the name without its ".xrq".
inline constexpr int kFirstNumberedName = 2;
inline constexpr int kLastNumberedName = 49;
std::string numberedDesignName(const std::string& fileName, int n);
// At most this many external designs of one insertion become layout files.
inline constexpr size_t kMaxQueuedDesigns = 100;
// Matches the scratch design's external designs (its chain, in order) against
// a layout receiver's files (mode 3 with a chain): for each file, the
// design's own name and then its numbered names are tried against the file's
// name, ignoring case; on the first that matches, a design whose root items
// match the file's in shape takes the file's name and is reused, otherwise
// the next file is tried. The designs not reused are returned (the first
// kMaxQueuedDesigns); one whose name matched a file of another shape takes
// the first numbered name no file of the receiver carries. When all of them
// are taken nothing is returned and refused is set: the insertion must stop.
std::vector<EngineContext*> reconcileExternalDesigns(EngineContext* receiver, EngineContext* scratch,
                                                     bool* refused = nullptr);

// The format number of the old designs that insertion converts.
inline constexpr int16_t kOldFoldFormat = 1010;
// Regroups an old design's root into chains: runs of lines, arcs and curves
// whose ends coincide (within 0.005) with one line type, each made a section
// "L<n>" (numbered n); a section boundary ends a chain, other items are
// dropped. In chains of two or more items of a line type other than 2 the
// curves become arcs and the chain is smoothed (smoothItemList with
// kOldChainSmoothingGap).
void chainOldFormatLines(EngineContext* scratch);
// Copies the scratch design's carried fold angles ("FOLDC.NFOLDS" and
// "FOLDC.A<k>") into the receiver; the number of folds, 0 when there are none.
int carryOldFoldAngles(EngineContext* receiver, EngineContext* scratch);

}  // namespace engine
