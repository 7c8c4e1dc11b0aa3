/*
 * Keeps one process-wide handler slot, which showing a box reads and installing a handler swaps.
 */
#include "pal/message_box.h"

#include <cstdio>
#include <utility>

#include <unicode/unistr.h>

namespace pal {

namespace {

// The function-local static is built at its first use, so code running during static
// initialisation can already reach a constructed slot.
MessageBoxHandler& handlerSlot() {
  static MessageBoxHandler handler;
  return handler;
}

std::string toUtf8(const std::u16string& text) {
  std::string out;
  // The false says that the borrowed text need not end in NUL.
  icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
  return out;
}

}  // namespace

int showMessageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) {
  if (const MessageBoxHandler& handler = handlerSlot()) return handler(owner, text, caption, type);
  std::fprintf(stderr, "%s: %s\n", toUtf8(caption).c_str(), toUtf8(text).c_str());
  return IDOK;
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) { return std::exchange(handlerSlot(), std::move(handler)); }

}  // namespace pal
