// Shared stack operations of the built-in functions.
#include "engine/builtins/builtin_stacks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// The view points into the character pool, so its contents change once those characters are
// overwritten; callers that keep the text copy it first.
std::string_view topText(const EngineGlobals& g) { return textAt(g, g.parsed.textCount); }

void upperCase(std::string& text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 can be.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Where item references start: the current view's target section, else the
// current workspace's current section.
SectionCursor referenceStart(EngineContext* ws) {
  // A view whose target has no section falls through to the workspace. The workspace is
  // dereferenced unchecked, so callers must rule out null first.
  if (EngineView* view = currentView(); view != nullptr && view->targetCursor.section != nullptr) {
    return view->targetCursor;
  }
  return ws->currentSection;
}

}  // namespace

std::string copyTopText(EngineGlobals& g) {
  const std::string_view text = topText(g);
  // The longest text returned is 4,095 characters. A refused text and an empty one look alike
  // here, so a caller tells them apart by the status code.
  if (text.size() >= static_cast<size_t>(kBuiltinTextLimit)) {
    g.statusCode.set(status::UITBUF);
    return {};
  }
  return std::string(text);
}

std::string copyTopTextUpper(EngineGlobals& g) {
  std::string text = copyTopText(g);
  upperCase(text);
  return text;
}

bool popTextC(EngineGlobals& g, bool upper, std::string& out) {
  if (g.parsed.textCount <= 0) return false;
  // The copy comes before the count is lowered, because topText finds the text through textCount.
  out.assign(topText(g));
  --g.parsed.textCount;
  if (upper) upperCase(out);
  return true;
}

bool pushBuiltinText(EngineGlobals& g, const char* text, int length) {
  // Without this test a negative length would turn into a huge size_t.
  if (length <= 0 || text == nullptr) return pushText(g, std::string_view());
  return pushText(g, std::string_view(text, static_cast<size_t>(length)));
}

bool popBox(EngineGlobals& g, BoundingBox& box) {
  ParsedCommand& p = g.parsed;
  if (p.numberCount < 4) return false;
  // Entries count from 1, with the top at numbers[numberCount]. With four numbers on the stack, x1
  // is read from numbers[1] and y2 from numbers[4].
  const auto at = [&](int k) { return p.numbers[static_cast<size_t>(p.numberCount - k)]; };
  box.xmin = at(3);
  box.ymin = at(2);
  box.xmax = at(1);
  box.ymax = at(0);
  p.numberCount = static_cast<int16_t>(p.numberCount - 4);
  return true;
}

bool itemNumberOfReference(EngineGlobals& g, float value, bool allowZero, int16_t& out) {
  // 0.07 gives h close to 7 and number 7; 2.505 gives about 250.5, half a unit from r, and is
  // refused. Near 300 neighbouring floats lie about 0.003 apart after scaling, well within the
  // 0.02 allowed.
  const double h = static_cast<double>(value) * 100.0;
  const double low = allowZero ? -0.1 : 0.9;
  const double r = std::floor(h + 0.5);
  if (h < low || h > 30000.1 || std::fabs(h - r) > 0.02) {
    g.statusCode.set(status::UILINV);
    return false;
  }
  out = static_cast<int16_t>(r);
  return true;
}

bool popItemReference(EngineGlobals& g, std::string& path, int16_t& number) {
  ParsedCommand& p = g.parsed;
  if (p.textCount <= 0 || p.numberCount <= 0) {
    g.statusCode.set(status::CICODE);
    return false;
  }
  path.assign(topText(g));
  --p.textCount;
  // Path and number are both off the stack before the number is checked, so a failure from here on
  // does not restore them.
  const float value = p.numbers[static_cast<size_t>(p.numberCount--)];
  if (!itemNumberOfReference(g, value, false, number)) return false;
  if (currentWorkspace() == nullptr) {
    g.statusCode.set(status::UWSCUR);
    return false;
  }
  return true;
}

ItemPtr lookupReferencedItem(EngineGlobals& g, std::string_view path, int16_t number) {
  if (currentWorkspace() == nullptr) {
    g.statusCode.set(status::UWSCUR);
    return nullptr;
  }
  // The one resolution of item references that commands use as well: the
  // ".VN" offsets, the retry from the parent and the rebuild rules.
  Item* copy = nullptr;
  if (!resolveItemReference(g, path, number, false, copy)) {
    // A failed resolution may still have filled in the copy, so it is released here; on success
    // ownership passes to the returned ItemPtr.
    freeItem(&copy);
    return nullptr;
  }
  return ItemPtr(copy);
}

ItemPtr popItemRef(EngineGlobals& g) {
  ParsedCommand& p = g.parsed;
  if (p.textCount <= 0 || p.numberCount <= 0) {
    g.statusCode.set(status::CICODE);
    return nullptr;
  }
  // An owned copy, since the pool characters may be overwritten by a later push while the lookup
  // still needs the path.
  const std::string path(topText(g));
  --p.textCount;
  const float value = p.numbers[static_cast<size_t>(p.numberCount--)];
  int16_t number = 0;
  if (!itemNumberOfReference(g, value, false, number)) return nullptr;
  return lookupReferencedItem(g, path, number);
}

bool takeItemReferenceText(EngineGlobals& g, std::string& path, int16_t& number, SectionCursor& section) {
  ParsedCommand& p = g.parsed;
  if (p.textCount <= 0 || p.numberCount <= 0) {
    g.statusCode.set(status::CICODE);
    return false;
  }
  const std::string_view top = topText(g);
  path.clear();
  // An overlong text does not return at once: the number is still popped below, and the status set
  // here makes the result false there.
  if (top.size() >= static_cast<size_t>(kBuiltinTextLimit)) {
    g.statusCode.set(status::UITBUF);
  } else {
    path.assign(top);
  }
  // The text moves one place up behind the opening parenthesis.
  const int start = p.textBounds[static_cast<size_t>(p.textCount)];
  const int length = static_cast<int>(top.size());
  if (start + length + 1 <= kParameterCharCount) {
    // Source and target overlap, hence memmove. A four-character path starting at 10 moves from
    // 10..13 to 11..14, and "(" goes to 10. From here on `top` no longer shows the path, which is
    // why it was copied above.
    std::memmove(&p.chars[static_cast<size_t>(start + 1)], &p.chars[static_cast<size_t>(start)],
                 static_cast<size_t>(length));
    p.chars[static_cast<size_t>(start)] = '(';
  } else if (g.statusCode.isBlank()) {
    g.statusCode.set(status::UITBUF);
  }
  const float value = p.numbers[static_cast<size_t>(p.numberCount--)];
  const bool numbered = itemNumberOfReference(g, value, true, number) && g.statusCode.isBlank();
  if (!numbered) return false;
  EngineContext* ws = currentWorkspace();
  if (ws == nullptr) {
    g.statusCode.set(status::UWSCUR);
    return false;
  }
  // The outcome is read from the status code, so a status left set by an earlier step would also
  // count as failure.
  findSectionFrom(path.c_str(), static_cast<int>(path.size()), referenceStart(ws), &section);
  return g.statusCode.isBlank();
}

float builtinUnitScale() { return currentWorkspace() != nullptr ? currentUnitScale() : 1.0f; }

// Halves go up: 2.5 gives 3 and -2.5 gives -2. The sum is formed in double because in float
// 8388609 + 0.5 would already round to 8388610.
int roundedWhole(float x) { return truncatedWhole(std::floor(static_cast<double>(x) + 0.5)); }

int truncatedWhole(double x) {
  // Only NaN differs from itself. This test and the two limits come before the cast, which is
  // undefined for NaN and for values outside the int range.
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(x);
}

bool haveArguments(EngineGlobals& g, int numbers, int texts) {
  if (g.parsed.numberCount >= numbers && g.parsed.textCount >= texts) return true;
  g.statusCode.set(status::CICODE);
  return false;
}

bool popArgumentCount(EngineGlobals& g, int& n, int extra) {
  if (!haveArguments(g, 1, 0)) return false;
  n = roundedWhole(numberSlot(g));
  if (n < 0) {
    g.statusCode.set(status::UIDVAL);
    return false;
  }
  // The 1 taken off is the count entry itself: n = 3 without extra needs numberCount of at least
  // 4. The 64-bit sum keeps a count held at 2147483647 from overflowing when extra is added.
  if (static_cast<int64_t>(n) + extra > g.parsed.numberCount - 1) {
    g.statusCode.set(status::CICODE);
    return false;
  }
  --g.parsed.numberCount;
  return true;
}

void replaceTextsFrom(EngineGlobals& g, int k, std::string_view text) {
  ParsedCommand& p = g.parsed;
  // An index outside the stack changes nothing, so replacing the top of an empty stack has no
  // effect.
  if (k < 1 || k > p.textCount) return;
  const int start = p.textBounds[static_cast<size_t>(k)];
  const size_t room = static_cast<size_t>(kParameterCharCount - start);
  if (text.size() > room) {
    g.statusCode.set(status::UITBUF);
    text = text.substr(0, room);
  }
  // memmove allows `text` to be a view into this same pool.
  if (!text.empty()) std::memmove(&p.chars[static_cast<size_t>(start)], text.data(), text.size());
  p.textCount = static_cast<int16_t>(k);
  // The entry after the top holds its end, where the next text begins: "abc" written as text 2 at
  // 5 sets textBounds[3] to 8.
  p.textBounds[static_cast<size_t>(k + 1)] = static_cast<int16_t>(start + text.size());
}

}  // namespace engine
