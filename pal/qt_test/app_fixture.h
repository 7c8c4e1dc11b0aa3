#pragma once
// Test support for the window framework: the headless application fixture,
// pump() and the scripted input helpers. The fixture runs Qt on its offscreen
// platform, answers every modal loop from a strict handler (an unexpected
// modal fails the test instead of waiting), and leaves no window behind.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "pal/qt_wnd/loop.h"

namespace pal_test {

// Creates the Qt application on the offscreen platform (once per process).
void startHeadless();

// Runs posted messages, due timers, Qt events and idle work until the queue
// is empty; answers how many messages and timers ran.
int pump();

// A key as the user would type it on the focus window, through the same
// translator as real key events (down, then up).
void pressKey(pal::UINT vk, pal::BYTE modifiers = 0, char32_t ch = 0);

// Base fixture of the window-framework tests. The toolbar resources a test
// sets up for itself go when it ends: the table's toolbars are as they were
// before it.
class App : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::map<pal::UINT, std::vector<pal::UINT>> toolbars_;
};

}  // namespace pal_test
