#include "ui/app/lower_message_boxes.h"

#include "pal/message_box.h"
#include "platform/strings.h"

namespace {
bool g_installed = false;
pal::MessageBoxHandler g_previous;
}  // namespace

void installLowerMessageBoxes(LowerMessageBoxShow show) {
  pal::MessageBoxHandler previous = pal::setMessageBoxHandler(
      [show](pal::HWND, const std::u16string& text, const std::u16string& caption, pal::UINT type) {
        return show(platform::wstringToUtf8(text), platform::wstringToUtf8(caption), type);
      });
  if (!g_installed) g_previous = std::move(previous);
  g_installed = true;
}

void removeLowerMessageBoxes() {
  if (!g_installed) return;
  pal::setMessageBoxHandler(std::move(g_previous));
  g_previous = nullptr;
  g_installed = false;
}
