// The second anchor of the window start, a program of its own: as
// plain_qt_window.cpp, but the plain window lies in a plain Qt main window
// with what the design window's frame shows around its view, a menu bar with
// menus, a toolbar of text buttons and a status bar showing text, so that Qt
// measures and draws text before the first picture as the design window
// does. Started with a file of segments (bench/plain_window.h), the size of
// the drawing and a pipe's descriptor, it reports to the pipe once the
// drawing's first picture is drawn and nothing is left to run. It links Qt
// and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bench/plain_window.h"

namespace {

// Menus and toolbar buttons named as a drawing program's are.
void addBars(QMainWindow& frame) {
  const char* const menus[][6] = {{"&File", "&New", "&Open...", "&Save", "Save &As...", "E&xit"},
                                  {"&Edit", "&Undo", "&Redo", "Cu&t", "&Copy", "&Paste"},
                                  {"&View", "&Zoom In", "Zoom &Out", "Zoom &All", "&Redraw", "&Layers"},
                                  {"&Help", "&Contents", "&Index", "&Search", "&Tips", "&About"}};
  QToolBar* tools = frame.addToolBar("Standard");
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const auto& menu : menus) {
    QMenu* entries = frame.menuBar()->addMenu(menu[0]);
    for (int i = 1; i < 6; ++i) entries->addAction(menu[i]);
    tools->addAction(QString(menu[1]).remove('&'));
  }
  frame.statusBar()->showMessage("Ready");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  // A file without segments would time an empty picture: refused.
  std::vector<bench::Segment> segments = bench::readSegmentFile(argv[1]);
  if (segments.empty()) return 3;
  QApplication qt(argc, argv);
  QMainWindow frame;
  auto* window = new bench::PlainWindow(std::move(segments));
  frame.setCentralWidget(window);
  addBars(frame);
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  frame.resize(width, height + frame.menuBar()->sizeHint().height() + frame.statusBar()->sizeHint().height() +
                          frame.findChild<QToolBar*>()->sizeHint().height());
  bench::showAndReportFirstPicture(frame, *window, std::atoi(argv[4]));
  _exit(0);
}
