// Item reference and point-reference phrase writers.
#include "engine/sections/item_reference_text.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/status_codes.h"

namespace engine {

namespace {

// Appends when the text would stay at or below room characters before the
// append starts (the phrase rules each give their own); else "UITLNG".
bool appendWithin(char* text, int16_t& length, std::string_view s, int16_t room,
                  platform::StatusWord& status) {
  // The test looks at the length before the append, not at the size of s. From length 4090, the
  // five characters of " DIV(" just fill the buffer to 4095.
  if (length > room) {
    status.set(status::UITLNG);
    return false;
  }
  for (char c : s) {
    // A text that starts within its room can still reach the limit here; the characters already
    // written stay, and length counts them. No terminating zero is added.
    if (length >= kItemTextLimit) {
      status.set(status::UITLNG);
      return false;
    }
    text[length++] = c;
  }
  return true;
}

bool append(char* text, int16_t& length, std::string_view s, platform::StatusWord& status) {
  return appendWithin(text, length, s, kItemTextLimit - 1, status);
}

std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace

void appendItemRefText(char* text, int16_t& length, const std::string& name, int16_t number,
                       bool parenthesise, platform::StatusWord& status) {
  // A name needs the brackets to hold it and the number together, so it forces them whatever
  // parenthesise says.
  const bool open = !name.empty() || parenthesise;
  if (open && !append(text, length, "(", status)) return;
  if (!name.empty() && !(append(text, length, name, status) && append(text, length, ",", status))) return;
  // append does not look at an earlier status, so a status already set on entry leaves out just
  // the number while name and brackets are still written. Number 300 is written as "3.00".
  if (status.isBlank() && !append(text, length, fixed(number / 100.0, 2), status)) return;
  if (open) append(text, length, ")", status);
}

void appendPointReference(char* text, int16_t& length, const PointReference& ref, bool withPhrase,
                          platform::StatusWord& status) {
  // appendItemRefText returns nothing, so success is read from the status; one that was set before
  // the call also ends the phrase after its first item.
  const auto item = [&](const ItemRefName& r, bool parenthesise) {
    appendItemRefText(text, length, r.path, r.number, parenthesise, status);
    return status.isBlank();
  };
  switch (ref.kind) {
    case PointRefKind::Literal:
      append(text, length, ref.literal, status);
      return;
    case PointRefKind::Div:
      if (!withPhrase) {
        item(ref.item, false);
        return;
      }
      // Path "L1", number 300 and division 0.5 give " DIV((L1,3.00),0.500000)"; without a path the
      // inner brackets go and it reads " DIV(3.00,0.500000)".
      if (!appendWithin(text, length, " DIV(", 4090, status) || !item(ref.item, false)) return;
      if (!appendWithin(text, length, ",", 4088, status)) return;
      if (append(text, length, fixed(ref.division, 6), status)) append(text, length, ")", status);
      return;
    case PointRefKind::Inter:
      if (!appendWithin(text, length, " INTER(", 4088, status) || !item(ref.item, false)) return;
      if (!append(text, length, ",", status) || !item(ref.second, false)) return;
      if (!appendWithin(text, length, ref.right ? ",RIGHT" : ",LEFT", 4088, status)) return;
      appendWithin(text, length, ")", 4094, status);
      return;
    case PointRefKind::Center:
    case PointRefKind::Midpt:
      // The item is asked for with brackets because this phrase opens none itself: "
      // CENTER(3.00)".
      if (appendWithin(text, length, ref.kind == PointRefKind::Center ? " CENTER" : " MIDPT", 4087, status))
        item(ref.item, true);
      return;
    case PointRefKind::Start:
    case PointRefKind::End:
      if (appendWithin(text, length, ref.kind == PointRefKind::Start ? " START" : " END", 4088, status))
        item(ref.item, true);
      return;
  }
}

void setReferenceColon(std::string& text, bool colonWanted) {
  // An empty text has no first character to put a colon after. A text of one character passes, and
  // the colon is then added at its end.
  if (text.size() > kReferenceColonLimit || text.empty()) return;
  const bool hasColon = text.size() > 1 && text[1] == ':';
  if (hasColon && !colonWanted) {
    text.erase(1, 1);
  } else if (!hasColon && colonWanted) {
    text.insert(1, 1, ':');
  }
}

void splitAtHashSuffix(const std::string& text, std::string* name, std::string* suffix) {
  const size_t hash = text.rfind('#');
  // "(L1,2.00)#7" has its last "#" at position 9, giving the name "(L1,2.00)" and the suffix "#7".
  // If the last "#" comes before position 4, the whole text is the name.
  const bool hasSuffix = hash != std::string::npos && hash >= 4;
  std::string head = hasSuffix ? text.substr(0, hash) : text;
  if (text.size() > 1 && text[1] == '(') head.erase(0, 1);
  if (name) *name = std::move(head);
  if (suffix) *suffix = hasSuffix ? text.substr(hash) : std::string();
}

}  // namespace engine
