/*
 * Writes tool choices, mouse clicks and prompt values as lines of text and reads such lines back.
 * The Format functions and the Parse functions are two halves of one format: word order, the colon
 * after a label and the single blank after a comma or colon must change on both sides together.
 * The readers cut overlong words and fields instead of refusing them. Helpers work out the mouse
 * moves between press and release and the names and result texts of gold files.
 */
#include "ui/views/mouse_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ui/app/ui_helpers.h"

namespace views {

namespace {

std::string cut(const std::string& text, size_t length) { return text.size() > length ? text.substr(0, length) : text; }

// Gives "(1.500, 2.000)" for 1.5 and 2. ParseMouseLine counts on the one blank after the comma.
std::string formatPoint(double x, double y) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.3f, %.3f)", x, y);
  return buffer;
}

// An entry without a label gives an empty text, not a lone colon.
std::string labelOf(const PromptEntry& entry) {
  return entry.label != nullptr ? PromptLabelText(entry.label->GetWindowText()) : std::string();
}

}  // namespace

// Replaces each %s or %d with the next text in order: "%d: %s" with "5" and "Line" gives "5:
// Line". A placeholder with no text left vanishes, surplus texts are ignored, "%%" gives one
// percent sign, and a percent sign before any other letter or at the end is kept.
std::string FillLogPattern(const std::string& pattern, const std::vector<std::string>& texts) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    const char kind = pattern[i + 1];
    if (kind == '%') {
      out += '%';
      ++i;
    } else if (kind == 's' || kind == 'd') {
      if (next < texts.size()) out += texts[next++];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string PromptLabelText(const std::string& text) {
  if (!text.empty() && text.back() == ':') return text;
  return text + ":";
}

// Takes what follows the first line feed, so "a\nb" gives "b"; without a line feed the whole text
// is used.
std::string ToolShortName(int toolId) {
  const std::string text = LoadResourceString(static_cast<UINT>(toolId));
  const size_t feed = text.find('\n');
  return feed == std::string::npos ? text : text.substr(feed + 1);
}

std::string FormatToolLine(int toolId) {
  return FillLogPattern(LoadResourceString(24476), {std::to_string(toolId), ToolShortName(toolId)});
}

std::string FormatMouseLine(int button, UINT flags, bool down, double x, double y) {
  // Ctrl comes before Shift, each with its own blank, because ParseMouseLine tests for them in
  // this order.
  std::string modifiers;
  if (flags & MK_CONTROL) modifiers += "Ctrl ";
  if (flags & MK_SHIFT) modifiers += "Shift ";
  const UINT buttonWord = button == 2 ? 24475 : button == 3 ? 21979 : 21978;
  return FillLogPattern(LoadResourceString(24479), {modifiers, LoadResourceString(buttonWord),
                                                     LoadResourceString(down ? 24477 : 24478), formatPoint(x, y)});
}

// Entries without a value control are left out. Two entries give " prompts: Angle: 45, checkbox
// Snap: 1" and a line feed; if nothing is written the result is empty, without a line feed.
std::string FormatPromptsLine(const PromptEntry* entries, int count) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    const PromptEntry& entry = entries[i];
    if (entry.value == nullptr) continue;
    line += line.empty() ? " prompts:" : ",";
    if (entry.isCheckBox)
      line += " checkbox " + labelOf(entry) + " " + std::to_string(entry.checked ? 1 : 0);
    else
      line += " " + labelOf(entry) + " " + entry.value->GetWindowText();
  }
  if (!line.empty()) line += "\n";
  return line;
}

// A line longer than kLogLineLength comes back in pieces over several calls. Only the line feed is
// removed; a carriage return stays, and SplitLogWords treats it as a blank.
bool ReadLogLine(std::FILE* file, std::string& line) {
  char buffer[kLogLineLength + 1];
  line.clear();
  if (file == nullptr || std::fgets(buffer, sizeof buffer, file) == nullptr) return false;
  line = buffer;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return true;
}

std::vector<std::string> SplitLogWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(cut(line.substr(start, i - start), kLogWordLength));
  }
  return words;
}

// For "Mouse click Ctrl Left down (1.500, 2.000)" it sets MK_CONTROL, button "Left", direction
// "down", x 1.5 and y 2. Another first word leaves click untouched, but a missing bracket or comma
// is noticed only after click was reset and partly filled, so use it only on true.
bool ParseMouseLine(const std::string& line, LoggedClick& click) {
  const std::vector<std::string> words = SplitLogWords(line);
  if (words.empty() || words[0] != "Mouse") return false;
  click = LoggedClick{};
  size_t next = 2;  // the writer puts "click" second
  if (next < words.size() && words[next] == "Ctrl") {
    click.flags |= MK_CONTROL;
    ++next;
  }
  if (next < words.size() && words[next] == "Shift") {
    click.flags |= MK_SHIFT;
    ++next;
  }
  if (next < words.size()) click.button = words[next++];
  if (next < words.size()) click.direction = words[next++];
  // x between the first "(" and the first ","; y from two characters after
  // that comma up to the first ")".
  const size_t open = line.find('(');
  const size_t comma = line.find(',');
  if (open == std::string::npos || comma == std::string::npos || comma < open) return false;
  const size_t close = line.find(')', comma);
  if (close == std::string::npos || comma + 2 > close) return false;
  const std::string xText = cut(line.substr(open + 1, comma - open - 1), kLogFieldLength);
  const std::string yText = cut(line.substr(comma + 2, close - comma - 2), kLogFieldLength);
  click.x = std::strtod(xText.c_str(), nullptr);
  click.y = std::strtod(yText.c_str(), nullptr);
  return true;
}

// Rounds, with an exact half going down: 10.5 gives 10 and 10.6 gives 11.
int LogPixel(double device) { return static_cast<int>(0.499 + device); }

// No moves below 7 pixels on the longer axis, otherwise 4 to 12 evenly spaced ones. From (0, 0) to
// (100, 40) there are 100 / 20 = 5: (0, 0), (20, 8), (40, 16), (60, 24) and (80, 32). The press
// point is included and the release point is not.
std::vector<CPoint> ReleaseMoves(const CPoint& lastPress, const CPoint& point) {
  std::vector<CPoint> moves;
  const long dx = static_cast<long>(point.x) - lastPress.x;
  const long dy = static_cast<long>(point.y) - lastPress.y;
  const long m = std::max(std::labs(dx), std::labs(dy));
  if (m < 7) return moves;
  const long steps = std::clamp(m / 20, 4L, 12L);
  for (long i = 0; i < steps; ++i)
    moves.emplace_back(static_cast<int>(lastPress.x + dx * i / steps), static_cast<int>(lastPress.y + dy * i / steps));
  return moves;
}

// Expects the text after the "prompts:" heading, which would otherwise be read as the first label.
// "Angle: 45, checkbox Snap: 1" gives "Angle:" with "45" and "Snap:" with "1"; labels keep their
// colon, as FindPromptByLabel needs.
std::vector<LoggedPrompt> ParsePromptsText(const std::string& text) {
  std::vector<LoggedPrompt> prompts;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    if (text.compare(at, 9, "checkbox ") == 0) {
      at += 9;
      while (at < text.size() && text[at] == ' ') ++at;
    }
    const size_t colon = text.find(':', at);
    if (colon == std::string::npos) break;
    LoggedPrompt prompt;
    prompt.label = cut(text.substr(at, colon + 1 - at), kLogFieldLength);
    // The limit matters when a label ends the text: for "Angle:" the start would be 7 in a text of
    // 6, and substr would throw. The value is then empty.
    const size_t valueStart = std::min(colon + 2, text.size());
    const size_t comma = text.find(',', valueStart);
    const size_t valueEnd = comma == std::string::npos ? text.size() : comma;
    prompt.value = cut(text.substr(valueStart, valueEnd - valueStart), kLogFieldLength);
    prompts.push_back(std::move(prompt));
    if (comma == std::string::npos) break;
    at = comma + 2;
  }
  return prompts;
}

// The loop does not stop at a match, so the last of several equal labels wins; -1 means none.
int FindPromptByLabel(const PromptEntry* entries, int count, const std::string& label) {
  int found = -1;
  for (int i = 0; i < count; ++i)
    if (labelOf(entries[i]) == label) found = i;
  return found;
}

const char* GoldResultText(int result) {
  switch (result) {
    case 0:
      return "Failed open gold file.";
    case 1:
      return "Gold file match.";
    case 2:
      return "Gold file match with tolerance.";
    default:
      return "Mismatch layers found.";
  }
}

std::string GoldFileName(const std::string& path, const std::string& title, const std::string& extension) {
  std::string name = path.empty() ? title : path;
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  // Only a dot after the last slash starts an extension: "a/plan.cad" with ".txt" gives
  // "a/plan_Gold.txt", while "a.b/plan" keeps its dot.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
  return name + "_Gold" + extension;
}

}  // namespace views
