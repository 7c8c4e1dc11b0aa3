// The screen as the X server holds it, written as a PNG picture:
//   xshot OUT.png [X Y WIDTH HEIGHT]
// for looking at what a program shows under a virtual X server. It reads the
// root window's pixels (GetImage), which is what a monitor shows; the xwd
// tool's root dump leaves popups, tips and dialogs black there. Answers 0 when
// the picture is written, 1 off X or when it cannot be written, 2 on bad
// arguments.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "pal/qt_test/x_screen.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: xshot OUT.png [X Y WIDTH HEIGHT]\n");
    return 2;
  }
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "xshot: no X display (DISPLAY is not set)\n");
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  QRect area;
  if (argc == 6) area = QRect(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  const QImage shot = pal_test::grabXServerScreen(area);
  if (shot.isNull()) {
    std::fprintf(stderr, "xshot: the X server gives no picture of the screen\n");
    return 1;
  }
  if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "xshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
