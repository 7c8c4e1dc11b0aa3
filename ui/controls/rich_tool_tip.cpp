/*
 * Turns a tool tip's text, plain or RTF, into the HTML subset used for rich tips. RichTipMarkup
 * picks the path: plain text is escaped into one paragraph, while RTF runs through RtfTipReader,
 * which keeps bold, italic, underline, alignment and line structure and drops the rest. Both
 * results get the same outer wrapper and optional width limit. The control supplies its current
 * maximum width and hands the markup on through tipMarkup.
 */
#include "ui/controls/rich_tool_tip.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "pal/qt_wnd/system_colors.h"
#include "platform/strings.h"

IMPLEMENT_DYNAMIC(CRichToolTipCtrl, CToolTipCtrl)

namespace {

// Deeper groups than this are dropped: no tip needs them.
constexpr std::size_t kMaxGroupDepth = 200;

// Characters with a meaning in markup are replaced so that tip text shows literally. A line feed
// becomes a break, which also serves the RTF word line.
void appendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\n':
        out += "<br>";
        break;
      default:
        out += c;
    }
  }
}

// Appends the UTF-8 form of one code: E9 gives the bytes C3 A9, and 20AC gives E2 82 AC. Values
// above 10FFFF add nothing.
void appendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The state that belongs to an RTF group. It is copied at an opening brace and put back at the
// closing one, so formatting, skipping and the fallback count end with their group.
struct CharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool skip = false;  // inside a part that is not shown
  int unicodeSkip = 1;
};

// The parts of a rich text that carry no shown text of their own.
bool isSkippedDestination(const std::string& word) {
  static const char* const kSkipped[] = {
      "fonttbl", "colortbl", "stylesheet", "info",     "pict",     "object",   "objdata",   "objclass",
      "result",  "fldinst",  "field",      "header",   "footer",   "footnote", "headerl",   "headerr",
      "footerl", "footerr",  "shp",        "shppict",  "nonshppict", "themedata", "datastore", "listtable",
      "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "latentstyles", "pgdsctbl", "filetbl", "revtbl",
      "bkmkstart", "bkmkend", "annotation", "atnid", "atnauthor", "mmathPr", "txe", "xe", "tc"};
  for (const char* name : kSkipped)
    if (word == name) return true;
  return false;
}

// Reads in one pass through three buffers: characters collect in runText_ while the formatting
// stays the same, flushRun wraps the run in its tags and adds it to paragraph_, and endParagraph
// adds that to out_. For a, bold b and plain c, the paragraph is built from three runs.
class RtfTipReader {
 public:
  explicit RtfTipReader(const std::string& text) : text_(text) {}

  std::string read() {
    std::vector<CharFormat> stack;
    CharFormat format;
    bool firstInGroup = false;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '{') {
        ++at_;
        // Saved before skip can be set below, so the closing brace brings back the outer state.
        stack.push_back(format);
        if (stack.size() > kMaxGroupDepth) format.skip = true;
        firstInGroup = true;
        continue;
      }
      if (c == '}') {
        ++at_;
        flushRun(format);
        // A closing brace without an opening one ends the reading; the text after it is ignored.
        if (stack.empty()) break;
        format = stack.back();
        stack.pop_back();
        firstInGroup = false;
        continue;
      }
      if (c == '\\') {
        controlWord(format, firstInGroup);
        firstInGroup = false;
        continue;
      }
      firstInGroup = false;
      ++at_;
      // Raw line breaks in RTF source only lay out the file; paragraphs come from control words.
      if (c == '\r' || c == '\n') continue;
      if (!format.skip) addText(format, std::string(1, c));
    }
    flushRun(format);
    // Writes the last paragraph, which need not end with par.
    endParagraph();
    return out_;
  }

 private:
  // Handles one control after a backslash: either a single symbol, or a word of letters with an
  // optional number. It moves at_ past everything it uses, also inside skipped parts, so the main
  // loop goes on at the next token.
  void controlWord(CharFormat& format, bool firstInGroup) {
    ++at_;  // the backslash
    if (at_ >= text_.size()) return;
    const char c = text_[at_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++at_;
      switch (c) {
        case '\\':
        case '{':
        case '}':
          if (!format.skip) addText(format, std::string(1, c));
          break;
        case '~':
          if (!format.skip) addText(format, "\u00A0");
          break;
        case '_':
          if (!format.skip) addText(format, "-");
          break;
        case '*':
          // An optional destination: nothing of it is shown.
          if (firstInGroup) format.skip = true;
          break;
        case '\'': {
          if (at_ + 2 > text_.size()) return;
          const std::string hex = text_.substr(at_, 2);
          at_ += 2;
          char* end = nullptr;
          const long value = std::strtol(hex.c_str(), &end, 16);
          // Both characters have to be used up by the conversion. For e9 the value is 233, which
          // code page 1252 maps to é.
          if (end != hex.c_str() + 2 || format.skip) break;
          const char byte[2] = {static_cast<char>(value), 0};
          addText(format, platform::codePageToUtf8(byte, 1252));
          break;
        }
        case '\r':
        case '\n':
          // A backslash before a line break counts as par.
          if (!format.skip) newParagraph(format);
          break;
        default:
          break;
      }
      return;
    }
    const std::size_t start = at_;
    while (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_])) && at_ - start < 32) ++at_;
    const std::string word = text_.substr(start, at_ - start);
    bool hasNumber = false;
    long number = 0;
    const std::size_t numberStart = at_;
    if (at_ < text_.size() && (text_[at_] == '-' || std::isdigit(static_cast<unsigned char>(text_[at_])))) {
      ++at_;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) && at_ - numberStart < 11) ++at_;
      number = std::strtol(text_.substr(numberStart, at_ - numberStart).c_str(), nullptr, 10);
      // A lone minus is consumed but is no number, so the word acts as if it had none.
      hasNumber = at_ - numberStart > 1 || text_[numberStart] != '-';
    }
    // One space ends the control word and is not text; a second space would be shown.
    if (at_ < text_.size() && text_[at_] == ' ') ++at_;
    apply(format, word, hasNumber, number, firstInGroup);
  }

  void apply(CharFormat& format, const std::string& word, bool hasNumber, long number, bool firstInGroup) {
    // These words open a skipped part only as the first thing in a group. Nested groups inherit
    // the flag through the copied state.
    if (firstInGroup && isSkippedDestination(word)) {
      format.skip = true;
      return;
    }
    if (format.skip) return;
    // A bare b or b1 switches on, b0 switches off.
    const bool on = !hasNumber || number != 0;
    if (word == "b") {
      setFormat(format, format.bold, on);
    } else if (word == "i") {
      setFormat(format, format.italic, on);
    } else if (word == "ul") {
      setFormat(format, format.underline, on);
    } else if (word == "ulnone") {
      setFormat(format, format.underline, false);
    } else if (word == "plain") {
      flushRun(format);
      format.bold = format.italic = format.underline = false;
    } else if (word == "par") {
      newParagraph(format);
    } else if (word == "line") {
      // Stays in the run as a line feed, so the paragraph goes on after the break.
      addText(format, "\n");
    } else if (word == "tab") {
      addText(format, "    ");
    } else if (word == "pard") {
      // Alignment is applied when the paragraph ends, so the last setting before its end counts
      // for all of it.
      align_ = "left";
    } else if (word == "ql") {
      align_ = "left";
    } else if (word == "qc") {
      align_ = "center";
    } else if (word == "qr") {
      align_ = "right";
    } else if (word == "qj") {
      align_ = "justify";
    } else if (word == "uc" && hasNumber) {
      format.unicodeSkip = static_cast<int>(std::max(0L, std::min(number, 8L)));
    } else if (word == "u" && hasNumber) {
      // RTF writes the code as a signed 16-bit number, so values above 32767 arrive negative:
      // -3913 becomes 61623.
      const char32_t c = static_cast<char32_t>(number < 0 ? number + 65536 : number);
      std::string one;
      appendCodePoint(one, c);
      addText(format, one);
      // With the default count of 1, the question mark commonly written after the code is dropped.
      skipFallback(format.unicodeSkip);
    }
  }

  // The characters a reader without Unicode shows in place of \u.
  void skipFallback(int count) {
    for (int i = 0; i < count && at_ < text_.size(); ++i) {
      if (text_[at_] == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
        // A hex escape counts as one character but takes four bytes; the bound keeps at_ within
        // the text.
        at_ += std::min<std::size_t>(4, text_.size() - at_);
      } else if (text_[at_] == '{' || text_[at_] == '}') {
        // The fallback never reaches beyond its group, and the brace is left for read to handle.
        return;
      } else {
        ++at_;
      }
    }
  }

  // flag refers to a member of format. The pending run is closed before the change, and a setting
  // that is already in force does not split the run.
  void setFormat(CharFormat& format, bool& flag, bool on) {
    if (flag == on) return;
    flushRun(format);
    flag = on;
  }

  void addText(const CharFormat& format, const std::string& text) {
    // Catches formatting that changed without setFormat, as when a group's state is put back.
    if (!runText_.empty() && !sameFormat(format)) flushRun(runFormat_);
    runFormat_ = format;
    runText_ += text;
  }

  bool sameFormat(const CharFormat& format) const {
    return format.bold == runFormat_.bold && format.italic == runFormat_.italic &&
           format.underline == runFormat_.underline;
  }

  // Uses runFormat_, the formatting the run was collected with, and ignores its argument. Tags
  // close in the reverse of their opening order, so they nest properly.
  void flushRun(const CharFormat&) {
    if (runText_.empty()) return;
    std::string span;
    if (runFormat_.bold) span += "<b>";
    if (runFormat_.italic) span += "<i>";
    if (runFormat_.underline) span += "<u>";
    appendEscaped(span, runText_);
    if (runFormat_.underline) span += "</u>";
    if (runFormat_.italic) span += "</i>";
    if (runFormat_.bold) span += "</b>";
    paragraph_ += span;
    runText_.clear();
  }

  void newParagraph(const CharFormat& format) {
    flushRun(format);
    endParagraph();
    // Set after the old paragraph has ended, so two par words in a row give an empty paragraph
    // between them.
    paragraphOpen_ = true;
  }

  void endParagraph() {
    if (paragraph_.empty() && !paragraphOpen_) return;
    out_ += "<p align=\"" + align_ + "\" style=\"margin:0\">" + paragraph_ + "</p>";
    paragraph_.clear();
    paragraphOpen_ = false;
  }

  // A reference, so the text has to outlive the reader.
  const std::string& text_;
  std::size_t at_ = 0;
  std::string out_;
  std::string paragraph_;
  bool paragraphOpen_ = false;
  std::string align_ = "left";
  std::string runText_;
  CharFormat runFormat_;
};

bool isRtf(const std::string& tip) {
  // Searching from position 0 tests the very start only; a tip with a leading space is treated as
  // plain text.
  return tip.rfind("{\\rtf", 0) == 0;
}

}  // namespace

std::string RichTipMarkup(const std::string& tip, int maxWidth) {
  std::string body;
  if (isRtf(tip)) {
    body = RtfTipReader(tip).read();
  } else {
    // Wrapping with preserved white space keeps repeated spaces and indents of a plain tip.
    body = "<p style=\"margin:0; white-space:pre-wrap\">";
    appendEscaped(body, tip);
    body += "</p>";
  }
  std::string markup = "<qt>";
  // A width of zero or less means no limit, and the body goes in without the table.
  if (maxWidth > 0) {
    markup += "<table cellspacing=\"0\" cellpadding=\"0\" style=\"max-width:" + std::to_string(maxWidth) + "px\"><tr><td>";
    markup += body;
    markup += "</td></tr></table>";
  } else {
    markup += body;
  }
  return markup + "</qt>";
}

// Tips are at most half the screen wide by default; Create passes this width on once the control
// exists.
CRichToolTipCtrl::CRichToolTipCtrl() : m_nMaxTipWidth(pal::GetSystemMetrics(pal::SM_CXSCREEN) / 2) {}

BOOL CRichToolTipCtrl::Create(CWnd* parent, DWORD style) {
  if (!CToolTipCtrl::Create(parent, style)) return FALSE;
  (void)SetMaxTipWidth(m_nMaxTipWidth);
  return TRUE;
}

bool CRichToolTipCtrl::tipMarkup(const std::string& text, std::string& markup) const {
  // The width is read on each call, so a later change applies to the next markup built.
  markup = RichTipMarkup(text, GetMaxTipWidth());
  return true;
}
