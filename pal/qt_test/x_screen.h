#pragma once
// The X server's own picture of the screen, for checks of what a user sees:
// the root window's pixels as the server holds them, read over the
// application's own X connection (GetImage), not through Qt's screen grab.
// Answers a null image where the application does not run on an X server.
// The xwd tool's root dump is no witness here: it shows the toolkit's menus,
// tips and dialogs as black boxes that the server's frame buffer holds
// drawn, and that this picture shows drawn.
#include <QImage>
#include <QRect>

namespace pal_test {

// The screen's pixels in `area` (the whole root window when empty) as the X
// server holds them, in RGB32; null off X or when the server refuses.
QImage grabXServerScreen(const QRect& area = QRect());

}  // namespace pal_test
