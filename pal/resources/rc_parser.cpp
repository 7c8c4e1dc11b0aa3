#include "pal/resources/rc_parser.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace pal::res {

int menuCommandCount(const std::vector<MenuNode>& menu) {
  int n = 0;
  for (const auto& node : menu) {
    if (!node.popup.empty()) n += menuCommandCount(node.popup);
    else if (!node.separator && node.id != 0) ++n;
  }
  return n;
}

namespace {

enum class Tok { End, Number, String, Ident, Comma, Bar };

struct Token {
  Tok kind = Tok::End;
  std::string text;
  long value = 0;
  int line = 0;
};

// The scripts are ASCII outside their strings: the classes of the "C" locale.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAlnum(char c) { return isDigit(c) || isAlpha(c); }
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Splits the script into tokens; // comments run to the end of the line.
bool tokenize(const std::string& s, std::vector<Token>& out, std::string& error, int& errLine) {
  int line = 1;
  size_t i = 0;
  const size_t n = s.size();
  out.reserve(out.size() + n / 8);
  while (i < n) {
    const char c = s[i];
    if (c == '\n') { ++line; ++i; continue; }
    if (isBlank(c)) { ++i; continue; }
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      const size_t eol = s.find('\n', i);
      i = eol == std::string::npos ? n : eol;
      continue;
    }
    Token& t = out.emplace_back();
    t.line = line;
    if (c == ',') { t.kind = Tok::Comma; ++i; }
    else if (c == '|') { t.kind = Tok::Bar; ++i; }
    else if (c == '"') {
      t.kind = Tok::String;
      ++i;
      bool closed = false;
      while (i < n) {
        // The plain run up to the next quote, escape or line end in one piece.
        const size_t stop = s.find_first_of("\"\\\n", i);
        const size_t runEnd = stop == std::string::npos ? n : stop;
        t.text.append(s, i, runEnd - i);
        i = runEnd;
        if (i >= n) break;
        const char d = s[i++];
        if (d == '"') {
          if (i < n && s[i] == '"') { t.text += '"'; ++i; continue; }  // "" inside a string
          closed = true;
          break;
        }
        if (d == '\n') break;
        if (i < n) {  // a backslash with a character after it
          const char e = s[i++];
          t.text += e == 'n' ? '\n' : e == 't' ? '\t' : e == '0' ? '\0' : e;
        } else {
          t.text += d;
        }
      }
      if (!closed) { error = "unterminated string"; errLine = line; return false; }
    } else if (isDigit(c) || (c == '-' && i + 1 < n && isDigit(s[i + 1]))) {
      t.kind = Tok::Number;
      const size_t start = i++;
      while (i < n && isAlnum(s[i])) ++i;
      t.text.assign(s, start, i - start);
      char* end = nullptr;
      t.value = std::strtol(t.text.c_str(), &end, 0);
      if (*end != '\0') { error = "bad number '" + t.text + "'"; errLine = line; return false; }
    } else if (isAlpha(c) || c == '_') {
      t.kind = Tok::Ident;
      const size_t start = i;
      while (i < n && (isAlnum(s[i]) || s[i] == '_')) ++i;
      t.text.assign(s, start, i - start);
    } else {
      error = std::string("unexpected character '") + c + "'";
      errLine = line;
      return false;
    }
  }
  Token& last = out.emplace_back();
  last.line = line;
  return true;
}

const std::map<std::string, WORD>& virtualKeys() {
  static const std::map<std::string, WORD> keys = {
      {"VK_BACK", 0x08},   {"VK_TAB", 0x09},    {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20},
      {"VK_PRIOR", 0x21},  {"VK_NEXT", 0x22},   {"VK_END", 0x23},    {"VK_HOME", 0x24},   {"VK_LEFT", 0x25},
      {"VK_UP", 0x26},     {"VK_RIGHT", 0x27},  {"VK_DOWN", 0x28},   {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E},
      {"VK_F1", 0x70},     {"VK_F2", 0x71},     {"VK_F3", 0x72},     {"VK_F4", 0x73},     {"VK_F5", 0x74},
      {"VK_F6", 0x75},     {"VK_F7", 0x76},     {"VK_F8", 0x77},     {"VK_F9", 0x78},     {"VK_F10", 0x79},
      {"VK_F11", 0x7A},    {"VK_F12", 0x7B}};
  return keys;
}

class Parser {
 public:
  Parser(std::vector<Token> toks, ResourceModule& m) : t_(std::move(toks)), m_(m) {}

  bool run() {
    while (peek().kind != Tok::End) {
      if (isIdent("STRINGTABLE")) { next(); if (!stringTable()) return false; continue; }
      const Token& key = next();
      if (key.kind != Tok::Number && key.kind != Tok::Ident) return fail("resource id expected");
      const Token& type = next();
      if (type.kind != Tok::Ident) return fail("resource type expected");
      bool named = key.kind == Tok::Ident;
      UINT id = static_cast<UINT>(key.value);
      if (type.text == "MENU") { if (named || !menuBlock(m_.menus[id])) return fail("bad MENU"); }
      else if (type.text == "ACCELERATORS") { if (named || !accelerators(m_.accelerators[id])) return fail("bad ACCELERATORS"); }
      else if (type.text == "TOOLBAR") {
        if (!toolbar(named ? m_.namedToolbars[key.text] : m_.toolbars[id])) return fail("bad TOOLBAR");
      } else if (type.text == "DIALOGEX") {
        if (!dialog(named ? m_.namedDialogs[key.text] : m_.dialogs[id])) return fail("bad DIALOGEX");
      } else if (type.text == "DLGINIT") { if (named || !dlgInit(m_.dlgInit[id])) return fail("bad DLGINIT"); }
      else if (type.text == "VERSIONINFO") { if (named || id != 1 || !versionInfo()) return fail("bad VERSIONINFO"); }
      else return fail("unknown resource type '" + type.text + "'");
    }
    return true;
  }

  std::string error;
  int errorLine = 0;

 private:
  const Token& peek(size_t ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
  // The tokens stay in place while the parser runs: a token taken is read where it lies.
  const Token& next() { const Token& t = peek(); if (pos_ < t_.size() - 1) ++pos_; return t; }
  bool isIdent(const char* word, size_t ahead = 0) const {
    return peek(ahead).kind == Tok::Ident && peek(ahead).text == word;
  }
  bool accept(Tok kind) { if (peek().kind != kind) return false; next(); return true; }
  bool expectWord(const char* word) { if (!isIdent(word)) return false; next(); return true; }
  bool number(long& v) { if (peek().kind != Tok::Number) return false; v = next().value; return true; }
  bool string(std::string& s) { if (peek().kind != Tok::String) return false; s = next().text; return true; }
  bool fail(const std::string& what) {
    // The line of the last token read: the one the parser stopped at.
    if (error.empty()) { error = what; errorLine = pos_ > 0 ? t_[pos_ - 1].line : peek().line; }
    return false;
  }
  // A number list "a, b, c" of exactly n entries.
  bool numbers(long* v, int n) {
    for (int i = 0; i < n; ++i) {
      if (i > 0 && !accept(Tok::Comma)) return false;
      if (!number(v[i])) return false;
    }
    return true;
  }
  // A style expression: term (| term)*, kept as written.
  bool styleExpr(std::string& out) {
    do {
      const Token& t = next();
      if (t.kind != Tok::Ident && t.kind != Tok::Number) return false;
      if (!out.empty()) out += " | ";
      if (t.kind == Tok::Ident && t.text == "NOT") { out += "NOT " + next().text; continue; }
      out += t.text;
    } while (accept(Tok::Bar));
    return true;
  }

  bool stringTable() {
    if (!expectWord("BEGIN")) return fail("BEGIN expected");
    while (!isIdent("END")) {
      long id = 0;
      std::string text;
      if (!number(id)) return fail("string id expected");
      accept(Tok::Comma);
      if (!string(text)) return fail("string text expected");
      if (id <= 0 || id > 0xFFFF) return fail("string id out of range");
      if (!m_.strings.emplace(static_cast<UINT>(id), text).second) return fail("string defined twice");
    }
    next();
    return true;
  }

  bool menuBlock(std::vector<MenuNode>& items) {
    if (!expectWord("BEGIN")) return false;
    while (!isIdent("END")) {
      MenuNode node;
      if (expectWord("POPUP")) {
        if (!string(node.text) || !menuBlock(node.popup) || node.popup.empty()) return false;
      } else if (expectWord("MENUITEM")) {
        if (expectWord("SEPARATOR")) node.separator = true;
        else {
          long id = 0;
          if (!string(node.text) || !accept(Tok::Comma) || !number(id)) return false;
          node.id = static_cast<UINT>(id);
        }
      } else return false;
      items.push_back(std::move(node));
    }
    next();
    return true;
  }

  bool accelerators(std::vector<AccelEntry>& table) {
    if (!expectWord("BEGIN")) return false;
    while (!isIdent("END")) {
      AccelEntry e;
      const Token& key = next();
      if (key.kind == Tok::String && key.text.size() == 1) e.key = static_cast<unsigned char>(key.text[0]);
      else if (key.kind == Tok::Ident && virtualKeys().count(key.text)) e.key = virtualKeys().at(key.text);
      else if (key.kind == Tok::Number) e.key = static_cast<WORD>(key.value);
      else return false;
      long cmd = 0;
      if (!accept(Tok::Comma) || !number(cmd)) return false;
      e.cmd = static_cast<WORD>(cmd);
      while (accept(Tok::Comma)) {
        const Token& f = next();
        if (f.text == "VIRTKEY") e.flags |= ACC_VIRTKEY;
        else if (f.text == "NOINVERT") e.flags |= ACC_NOINVERT;
        else if (f.text == "SHIFT") e.flags |= ACC_SHIFT;
        else if (f.text == "CONTROL") e.flags |= ACC_CONTROL;
        else if (f.text == "ALT") e.flags |= ACC_ALT;
        else if (f.text != "ASCII") return false;
      }
      table.push_back(e);
    }
    next();
    if (table.empty()) return false;
    table.back().flags |= ACC_END;
    return true;
  }

  bool toolbar(ToolbarResource& bar) {
    long size[2] = {0, 0};
    if (!numbers(size, 2)) return false;
    bar.width = static_cast<WORD>(size[0]);
    bar.height = static_cast<WORD>(size[1]);
    if (!expectWord("BEGIN")) return false;
    while (!isIdent("END")) {
      long id = 0;
      if (expectWord("SEPARATOR")) bar.items.push_back(0);
      else if (expectWord("BUTTON") && number(id) && id > 0) bar.items.push_back(static_cast<WORD>(id));
      else return false;
    }
    next();
    return true;
  }

  bool dialog(DialogTemplate& d) {
    long r[4];
    if (!numbers(r, 4)) return false;
    d.x = static_cast<int>(r[0]); d.y = static_cast<int>(r[1]); d.w = static_cast<int>(r[2]); d.h = static_cast<int>(r[3]);
    for (;;) {
      if (expectWord("CAPTION")) { if (!string(d.caption)) return false; }
      else if (expectWord("STYLE")) { if (!styleExpr(d.style)) return false; }
      else if (expectWord("EXSTYLE")) { if (!styleExpr(d.exStyle)) return false; }
      else if (expectWord("FONT")) {
        long size = 0;
        if (!number(size) || !accept(Tok::Comma) || !string(d.fontFace)) return false;
        d.fontSize = static_cast<int>(size);
        while (accept(Tok::Comma)) next();  // weight, italic, charset
      } else break;
    }
    if (!expectWord("BEGIN")) return false;
    static const char* withText[] = {"LTEXT", "RTEXT", "CTEXT", "PUSHBUTTON", "DEFPUSHBUTTON", "GROUPBOX",
                                     "CHECKBOX", "AUTOCHECKBOX", "RADIOBUTTON", "AUTORADIOBUTTON"};
    static const char* withoutText[] = {"EDITTEXT", "COMBOBOX", "LISTBOX", "SCROLLBAR"};
    while (!isIdent("END")) {
      DialogControl c;
      if (isIdent("CONTROL")) {
        if (!control(d)) return false;
        continue;
      }
      const Token& kind = next();
      bool text = false, known = false;
      for (const char* k : withText) if (kind.text == k) text = known = true;
      for (const char* k : withoutText) if (kind.text == k) known = true;
      if (kind.kind != Tok::Ident || !known) return false;
      c.kind = kind.text;
      if (text && (!string(c.text) || !accept(Tok::Comma))) return false;
      long v[5];
      if (!numbers(v, 5)) return false;
      c.id = static_cast<UINT>(v[0]);
      c.x = static_cast<int>(v[1]); c.y = static_cast<int>(v[2]); c.w = static_cast<int>(v[3]); c.h = static_cast<int>(v[4]);
      if (accept(Tok::Comma) && !styleExpr(c.style)) return false;
      if (accept(Tok::Comma) && !styleExpr(c.exStyle)) return false;
      d.controls.push_back(std::move(c));
    }
    next();
    return true;
  }

  // CONTROL "text", id, "class", style, x, y, w, h [, exstyle]
  bool control(DialogTemplate& d) {
    next();
    DialogControl c;
    c.kind = "CONTROL";
    long id = 0;
    if (!string(c.text) || !accept(Tok::Comma) || !number(id) || !accept(Tok::Comma)) return false;
    c.id = static_cast<UINT>(id);
    if (peek().kind == Tok::String || peek().kind == Tok::Ident) c.className = next().text;
    else return false;
    if (!accept(Tok::Comma) || !styleExpr(c.style) || !accept(Tok::Comma)) return false;
    long v[4];
    if (!numbers(v, 4)) return false;
    c.x = static_cast<int>(v[0]); c.y = static_cast<int>(v[1]); c.w = static_cast<int>(v[2]); c.h = static_cast<int>(v[3]);
    if (accept(Tok::Comma) && !styleExpr(c.exStyle)) return false;
    d.controls.push_back(std::move(c));
    return true;
  }

  bool dlgInit(std::vector<DlgInitRecord>& records) {
    if (!expectWord("BEGIN")) return false;
    while (!isIdent("END")) {
      long control = 0, message = 0;
      DlgInitRecord rec;
      if (!number(control) || !accept(Tok::Comma) || !number(message) || !accept(Tok::Comma) || !string(rec.data))
        return false;
      if (control <= 0 || (message != DLGINIT_ADDSTRING && message != DLGINIT_PROPERTY)) return false;
      rec.control = static_cast<WORD>(control);
      rec.message = static_cast<WORD>(message);
      records.push_back(std::move(rec));
    }
    next();
    return !records.empty();
  }

  bool versionInfo() {
    VersionBlock& v = m_.version;
    for (;;) {
      long n[4];
      if (expectWord("FILEVERSION")) { if (!numbers(n, 4)) return false; for (int i = 0; i < 4; ++i) v.fileVersion[i] = static_cast<WORD>(n[i]); }
      else if (expectWord("PRODUCTVERSION")) { if (!numbers(n, 4)) return false; for (int i = 0; i < 4; ++i) v.productVersion[i] = static_cast<WORD>(n[i]); }
      else if (expectWord("FILEFLAGSMASK")) { if (!number(n[0])) return false; v.fileFlagsMask = static_cast<DWORD>(n[0]); }
      else if (expectWord("FILEFLAGS")) { if (!number(n[0])) return false; v.fileFlags = static_cast<DWORD>(n[0]); }
      else if (expectWord("FILEOS")) { if (!number(n[0])) return false; v.fileOS = static_cast<DWORD>(n[0]); }
      else if (expectWord("FILETYPE")) { if (!number(n[0])) return false; v.fileType = static_cast<DWORD>(n[0]); }
      else if (expectWord("FILESUBTYPE")) { if (!number(n[0])) return false; v.fileSubtype = static_cast<DWORD>(n[0]); }
      else break;
    }
    // BEGIN BLOCK "StringFileInfo" BEGIN BLOCK "<lang>" BEGIN VALUE... END END
    //       BLOCK "VarFileInfo" BEGIN VALUE "Translation", lang, cp END END
    std::string name;
    if (!expectWord("BEGIN")) return false;
    if (!expectWord("BLOCK") || !string(name) || name != "StringFileInfo" || !expectWord("BEGIN")) return false;
    if (!expectWord("BLOCK") || !string(v.blockName) || !expectWord("BEGIN")) return false;
    while (expectWord("VALUE")) {
      std::pair<std::string, std::string> kv;
      if (!string(kv.first) || !accept(Tok::Comma) || !string(kv.second)) return false;
      v.values.push_back(std::move(kv));
    }
    if (!expectWord("END") || !expectWord("END")) return false;
    if (!expectWord("BLOCK") || !string(name) || name != "VarFileInfo" || !expectWord("BEGIN")) return false;
    long n[2];
    if (!expectWord("VALUE") || !string(name) || name != "Translation" || !accept(Tok::Comma) || !numbers(n, 2))
      return false;
    v.translationLanguage = static_cast<WORD>(n[0]);
    v.translationCodePage = static_cast<WORD>(n[1]);
    if (!expectWord("END") || !expectWord("END")) return false;
    v.present = true;
    return true;
  }

  std::vector<Token> t_;
  size_t pos_ = 0;
  ResourceModule& m_;
};

}  // namespace

bool parseResourceScript(const std::string& text, const std::string& fileName, ResourceModule& module,
                         std::string& error) {
  std::vector<Token> tokens;
  int line = 0;
  std::string what;
  if (!tokenize(text, tokens, what, line)) {
    error = fileName + ":" + std::to_string(line) + ": " + what;
    return false;
  }
  Parser p(std::move(tokens), module);
  if (!p.run()) {
    error = fileName + ":" + std::to_string(p.errorLine) + ": " + p.error;
    return false;
  }
  return true;
}

}  // namespace pal::res
