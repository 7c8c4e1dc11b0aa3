#pragma once
// The click log: a text file that records what a user does in a view (tool
// selections, left and middle clicks, the values of the tool-control pane)
// so that it can be replayed into a view later and the result checked
// against a saved gold design. This header holds the line formats, the
// parsing of a log's lines and the pacing of replayed mouse moves; the view
// (qn_view_mouse_log.cpp) records and replays with them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"

namespace views {

// The log's commands of the common view.
inline constexpr UINT kSimulateClickCommand = 27717;
inline constexpr UINT kRecordClicksCommand = 27718;
inline constexpr UINT kPlayClickLogCommand = 29835;

// One labelled value of the tool-control pane.
struct PromptEntry {
  CWnd* label = nullptr;  // a static text or a check box
  CWnd* value = nullptr;  // the control that holds the value, or none
  uint8_t isCheckBox = 0;
  uint8_t checked = 0;
};
inline constexpr int kMaxPromptEntries = 8;

// The tolerance the recorder writes after a gold file.
inline constexpr double kGoldTolerance = 0.02;
// At most this many characters are read of a log line; the rest of a longer
// line is read as a line of its own.
inline constexpr int kLogLineLength = 254;
// Words of a line keep at most this many characters.
inline constexpr size_t kLogWordLength = 80;
// Labels and values longer than this are cut.
inline constexpr size_t kLogFieldLength = 131;
// The tools that capture the mouse between a replayed press and release
// (zoom to a rectangle, centre-point zoom).
inline constexpr int kZoomRectangleTool = 25521;
inline constexpr int kCentreZoomTool = 25865;

// Puts the texts into a resource pattern in order: each "%s" or "%d" takes
// the next text ("%%" stands for "%"); a conversion without a text left
// gives nothing. The pattern can never read more than it is given.
std::string FillLogPattern(const std::string& pattern, const std::vector<std::string>& texts);

// A label's text as it is logged: ":" appended unless it ends with one.
std::string PromptLabelText(const std::string& text);
// The short name of a tool: its string's text after the first line feed,
// or the whole text when it has none.
std::string ToolShortName(int toolId);

// The Tool line: "Tool ID <id> : <short name>" and a line end (string 24476).
std::string FormatToolLine(int toolId);
// The Mouse line (string 24479): button 2 middle, 3 right, any other left;
// flags with MK_CONTROL / MK_SHIFT; the point in document units.
std::string FormatMouseLine(int button, UINT flags, bool down, double x, double y);
// The Prompts line of the entries that have a value window; empty when none
// has one.
std::string FormatPromptsLine(const PromptEntry* entries, int count);

// Reads the next line (at most kLogLineLength characters) without its line
// feed; false at the end of the file (the line is then empty).
bool ReadLogLine(std::FILE* file, std::string& line);
// The blank-separated words of a line, each cut to kLogWordLength characters.
std::vector<std::string> SplitLogWords(const std::string& line);

// A Mouse line: the modifier flags, the button and direction words and the
// point in document units.
struct LoggedClick {
  UINT flags = 0;
  std::string button;
  std::string direction;
  double x = 0.0;
  double y = 0.0;
};
// False for a line that is not a Mouse line or has no "(x, y)" point.
bool ParseMouseLine(const std::string& line, LoggedClick& click);

// A replayed window pixel: 0.499 added, truncated toward zero.
int LogPixel(double device);

// The moves fed before a release at `point` after the press at
// `lastPress`: none when the larger of the x and y distances is below 7;
// otherwise m / 20 steps (clamped to 4..12) at lastPress + d * i / steps.
// The release point's own move is not among them.
std::vector<CPoint> ReleaseMoves(const CPoint& lastPress, const CPoint& point);

// The label and value pairs of a prompts line, from the text after the
// "prompts:" keyword.
struct LoggedPrompt {
  std::string label;
  std::string value;
};
std::vector<LoggedPrompt> ParsePromptsText(const std::string& text);

// The index of the last entry whose label (as logged) equals `label`, or -1.
int FindPromptByLabel(const PromptEntry* entries, int count, const std::string& label);

// The text of a gold comparison's result: 0 "Failed open gold file.", 1
// "Gold file match.", 2 "Gold file match with tolerance.", any other
// "Mismatch layers found.".
const char* GoldResultText(int result);
// The proposed gold file name: the document's path (its title when the path
// is empty) without its extension, "_Gold" and the extension given.
std::string GoldFileName(const std::string& path, const std::string& title, const std::string& extension);

}  // namespace views
