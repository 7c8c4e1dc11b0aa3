#pragma once
// How the 3D hardware and mate code changes the 2D design workspaces behind
// a scene: only through command-language texts run logged ("LOGGEOM" and the
// quoted command) with that workspace and the output object of its open
// document current, so that every change is journalled and undoable there.
//
// A LoggedCommand is the one builder of those texts. Its pieces are the
// command's own syntax (written by this code, never holding a quote, ";" or
// a control code), texts (names, masks, file names taken from designs,
// written in single quotes and refused, never cut, when they hold a quote,
// an apostrophe, ";" or a line end), item references (a section path that
// can stand in a reference and an item number), numbers and lengths. A text
// that would pass the 4,096-byte limit is refused as a whole. A refused
// command runs nothing: no name from a design can add a command.
//
// Also here: the list of 2D design documents open beside a 3D scene, and the
// layer of a design that holds its 3D mates (class 23, "3D Assist").
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct Scene3D;

// The longest command text the builder makes.
inline constexpr size_t kLoggedCommandLimit = 4096;

class LoggedCommand {
 public:
  // Command syntax written by the caller's code ("PASTEH", "ROTATE", "TO
  // TEXT"); pieces after the first are preceded by one blank unless the
  // piece starts with ',' or ')' or follows '('.
  LoggedCommand& syntax(std::string_view piece);
  // A text argument in single quotes.
  LoggedCommand& text(std::string_view value);
  // An item reference "(path,n.nn)": the section path (a leading ':' kept)
  // and the item number in hundredths.
  LoggedCommand& reference(std::string_view path, int32_t number);
  // The items of the section from number n on: "(path,n..)", n whole.
  LoggedCommand& referenceFrom(std::string_view path, int32_t number);
  // A reference already written "(path,number)" by the engine; refused
  // unless it reads back as one.
  LoggedCommand& reference(std::string_view written);
  // A whole number, or a number written with printf's format (C numbers).
  LoggedCommand& number(int32_t value);
  LoggedCommand& number(double value, const char* format);

  bool ok() const { return ok_; }
  const std::string& command() const { return text_; }

 private:
  void append(std::string_view piece, bool joined);
  std::string text_;
  bool ok_ = true;
};

// Whether the text may stand in a single-quoted argument of a logged
// command: no quote, apostrophe, ";", carriage return or line feed.
bool isLoggableText(std::string_view text);

// A 2D design document open beside the 3D scene: its workspace, the output
// object of its first view (null when not open) and whether the 3D engine
// wrote into it.
struct WorkspaceViewEntry {
  engine::EngineContext* workspace = nullptr;
  engine::EngineView* view = nullptr;
  bool changed = false;
};
using WorkspaceViewList = std::vector<std::unique_ptr<WorkspaceViewEntry>>;

// The view paired with the workspace in the list; null without one.
engine::EngineView* findWorkspaceView(const WorkspaceViewList* list, const engine::EngineContext* workspace);
// Sets the changed flag of the workspace's entry.
void markDocumentChanged(WorkspaceViewList* list, const engine::EngineContext* workspace);

// "LOGGEOM " and the command as a quoted literal: the line every logged
// command runs as.
[[nodiscard]] std::string loggedCommandLine(std::string_view command);

// Runs LOGGEOM and the command, quoted, with the pair current (the previous
// pair is put back). False at once for a null workspace or view or a refused
// command; else whether the engine's status came back blank (a warning
// counts as blank).
bool runLoggedCommand(engine::EngineContext* workspace, engine::EngineView* view, const LoggedCommand& command);

// The class of mate layers and the name a new one gets.
inline constexpr int kMateLayerClass = 23;
inline constexpr int kMateLayerNameIndex = 32;  // built-in name "3D Assist"

// The design's mate layer: the first layer of class 23 not locked for the
// part (the workspace's own locks for a plain design, part 0). Found: its
// number, also shown in the view's layer filter unless `checkOnly`. None:
// -2 when only locked ones exist; in check-only mode 0, or -1 when the
// workspace has 250 layers; otherwise a new layer named "3D Assist" (made
// unique as "3D Assist (2)", ...) is added, its number returned (-1 when
// the table is full).
int getMateLayer(engine::EngineContext* workspace, engine::EngineView* view, int part, int layerClass,
                 bool checkOnly);

// The name a new layer gets so that no layer of the workspace has it
// (case-insensitively): the name, else "name (2)", "name (3)", ... with a
// trailing " (digits)" of the name dropped first.
std::string uniqueLayerName(engine::EngineContext* workspace, const std::string& name);

}  // namespace fold
