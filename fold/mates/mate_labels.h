#pragma once
// Mate labels in the 2D designs: when two flaps of designs in the 3D scene
// are mated, matching labels are written into the 2D design the 3D design
// comes from: a label at the mate's anchor naming the mate, and a copy of it
// reflected across the fold lines onto the partner panel.
//
// The labels are made by four engine commands run in the design's own
// workspace, in this order: "MATE" (the label), "DUP" (its copy), "trans"
// (the copy reflected about the second fold line) and "MATE ... UPDATE";
// each runs as a logged geometry command ("LOGGEOM" with the command as a
// quoted literal, loggedCommandLine). With a deferred record nothing runs:
// the four texts are handed back with "%s" in place of both item
// references, for the caller to fill and run later.
//
// Names, fonts, references and positions are spliced into the command text
// only when they hold no quote, no ';' and no control code (a line end
// among them); otherwise no command is made and the operation answers 0.
//
// What the commands need of the design's workspace (the next free item
// reference of the design's part, the reference of the line item along a
// fold line, position texts, the font, the unit factor, the undo group and
// the runner) comes in a LabelWorkspace that the caller fills.
//
// Ownership: the deferred record owns its copies of the mates' chains; the
// label references go to the mates' label lists (Mate::labelItems).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/point2d.h"
#include "fold/hardware/logged_commands.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct Item;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;

// Label kinds: reflected about both fold lines, placed between them, or a
// single position.
inline constexpr int32_t kLabelReflected = 3;
inline constexpr int32_t kLabelBetweenLines = 4;

struct LabelStyle {
  float size = 3.0f;
  float secondSize = 0.0f;  // the single-mate form's size with a deferred record
  uint8_t keep = 0;
};

// A fold line of the design in design coordinates.
struct FoldLine {
  engine::Point2D start;
  engine::Point2D end;
};

inline constexpr int kLabelCommandLength = 256;

// The texts handed back instead of running: MATE, DUP, trans, MATE UPDATE
// (trans empty for kind 4), each at most 255 characters.
struct DeferredLabelCommands {
  DeferredLabelCommands() = default;
  DeferredLabelCommands(const DeferredLabelCommands&) = delete;
  DeferredLabelCommands& operator=(const DeferredLabelCommands&) = delete;
  ~DeferredLabelCommands();

  int32_t kind = 0;
  engine::Item* firstChain = nullptr;   // owned
  engine::Item* secondChain = nullptr;  // owned
  std::array<std::string, 4> texts;
};

// The design's workspace as the label commands see it.
struct LabelWorkspace {
  engine::EngineContext* workspace = nullptr;
  engine::EngineView* view = nullptr;
  float unitFactor = 1.0f;  // below 10 metric
  std::string fontName;     // the workspace's current font
  // The reference "(path,number)" of the next free item of the design's part.
  std::function<std::string()> nextItemReference;
  // The reference of the line item along the fold line (findLineItemRef),
  // empty when there is none.
  std::function<std::string(const FoldLine&)> lineItemReference;
  // The position text of a design point on the drawing side.
  std::function<std::string(engine::Point2D)> positionText;
  // The position between the two lines of a kind-4 label and its group
  // position text.
  std::function<bool(engine::Point2D, engine::Point2D, const FoldLine&, const FoldLine&, std::string* position,
                     std::string* groupPosition)>
      placeBetweenLines;
  // Opens the workspace's undo group (once per operation).
  std::function<void()> beginUndo;
  // The reference of the hardware section inside the group a reference
  // names, when it holds one; the second label's reference goes through it
  // when given, else through resolveHardwareLabelRef in `workspace`.
  std::function<std::string(const std::string&)> resolveHardwareReference;
  // Runs one command line; true when it ended with a blank status.
  std::function<bool(std::string_view line)> run;
  bool changed = false;  // set once a command ran in it
};

// The hardware section a label reference stands for: when the reference
// "(path,number)" names a section that is no hardware section (class 907)
// and whose first entry is one, it becomes that entry's reference
// "(path:name,number)" (the number in hundredths written as a whole number,
// else with two decimals). Otherwise, or when it names nothing, it stays.
void resolveHardwareLabelRef(engine::EngineContext* workspace, std::string* reference);

// Whether a text may stand inside a command: no quote, no ';', no control
// code.
[[nodiscard]] bool isCommandFieldSafe(std::string_view text);

// Labels a pair of mates. 1 when every command ran or the texts were handed
// back, else 0.
[[nodiscard]] int32_t makeMateLabels(engine::EngineContext* sceneWorkspace, LabelWorkspace& target,
                                     int32_t wside, Mate* first, Mate* second, const FoldLine* firstLine,
                                     const FoldLine* secondLine, const LabelStyle* style,
                                     DeferredLabelCommands* deferred, int32_t kind, bool* undoOpened);
// Labels one mate and its partner.
[[nodiscard]] int32_t makeFlapLabel(engine::EngineContext* sceneWorkspace, LabelWorkspace& target,
                                    const FoldLine* firstLine, const FoldLine* secondLine, Mate* mate,
                                    const LabelStyle& style, DeferredLabelCommands* deferred, bool* undoOpened);

// A line or arc of the design and its reference text, for findLineItemRef.
struct ReferencedItem {
  const engine::Item* item = nullptr;
  std::string reference;
};
// The reference of the item that lies along the fold line: both its ends
// within 0.025 of the line; the longest whose ends project within -0.1 and
// the line's length + 0.1, or one that holds both ends of the line within
// 0.1; the last such item wins. Empty when none.
[[nodiscard]] std::string findLineItemRef(std::span<const ReferencedItem> items, const FoldLine& line);

// A length for command text: the magnitude divided by the unit factor with
// three decimals below a factor of 10, else five, trailing zeros and a bare
// point removed, the unit mark "*#M" or "*#I" appended, "-" for negative
// values.
[[nodiscard]] std::string formatCopyLength(float value, float unitFactor);

}  // namespace fold
