// The anchor of the window start as a program of its own: started with a file
// of segments (bench/plain_window.h), a size and a pipe's descriptor, it shows
// the plain window, lets it paint and reports to the pipe (bench::StartReport)
// once its first picture is drawn and nothing is left to run. It links Qt and nothing else.
#include <QApplication>
#include <QEvent>
#include <cstdlib>

#include "bench/plain_window.h"

namespace {

struct PaintCount : QObject {
  QWidget* widget = nullptr;
  int paints = 0;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && object == widget) ++paints;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  QApplication qt(argc, argv);
  PaintCount count;
  qt.installEventFilter(&count);
  bench::PlainWindow window(bench::readSegmentFile(argv[1]));
  window.resize(std::atoi(argv[2]), std::atoi(argv[3]));
  count.widget = &window;
  window.show();
  while (count.paints == 0) QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  bench::reportStart(std::atoi(argv[4]), window);
  _exit(0);
}
