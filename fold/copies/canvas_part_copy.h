#pragma once
// The command texts of copying a canvas part for a copied scene design: the
// name stem of the new part, the offset of the copy (taken from the FROM
// clause of the command that placed the source part, or written as lengths),
// the "COPYPART" command and its logged form.
//
// Text taken from a workspace's command log is spliced into the new command
// only when it is a plain coordinate expression; anything else (quotes,
// statement separators, control codes, unbalanced brackets) is refused and
// the numeric offset is used. The logged command goes through
// quoteCommandText.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct SceneDesign;

inline constexpr int kMaxCommandLogText = 4095;
inline constexpr int kMaxFromClause = 255;

// The part file name without its native extension and trailing digits; at
// least one character stays ("box12" gives "box", "123" gives "1").
[[nodiscard]] std::string partNameStem(std::string_view fileName);
// The x and y of the FROM clause of a logged command: the text between
// "FROM (" (found beyond the tenth character) and its matching ")", split at
// its first blank, the character before the blank (the comma) dropped. No
// value when there is no such clause, or a part is no plain coordinate
// expression.
struct FromClause {
  std::string x;
  std::string y;
};
[[nodiscard]] std::optional<FromClause> fromClauseOf(std::string_view commandText);
// The offset text of the copy of the source part: relative to the source
// part's handle when the logged command had a usable FROM clause, else the
// two lengths joined by a comma.
[[nodiscard]] std::string copyOffsetText(std::string_view loggedCommand, int sourcePart, float dx, float dy,
                                         float unitFactor);
// "COPYPART <source> <new> BY <offset>".
[[nodiscard]] std::string copyPartCommand(int sourcePart, int newPart, std::string_view offset);

// A copy of a scene design that stands for a canvas part, and the part the
// canvas gets for it.
struct DesignCopyRequest {
  SceneDesign* design = nullptr;  // the new copy
  int32_t sourcePart = 0;
  int32_t newPart = 0;            // written by addCanvasPartForCopy
  bool canvasPart = false;        // the design stands for a canvas part
  std::array<float, 2> offset{};  // of the new part from the source part; written
  std::string partName;           // filled when empty
  engine::EngineContext* canvas = nullptr;
  engine::EngineContext* output = nullptr;
  engine::EngineView* canvasView = nullptr;
};

// Gives the canvas a new part for the copy: a placed empty part named after
// the source part's file, the source part's geometry copied into it by a
// logged "COPYPART" command (offset relative to the source part's handle
// when the new part's own command placed it by a handle), registered as the
// canvas workspace's command in the scene's newest undo step; the copy then
// names the canvas, the new part and its file. Nothing unless the request
// names a canvas with parts and a canvas view. The command's status is left
// in the engine's status.
void addCanvasPartForCopy(engine::EngineContext* sceneWorkspace, DesignCopyRequest& request);

}  // namespace fold
