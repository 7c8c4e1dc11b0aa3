// The anchor of the window start as a program of its own: started with a file
// of segments (bench/plain_window.h), a size and a pipe's descriptor, it shows
// the plain window, lets it paint and reports to the pipe (bench::StartReport)
// once its first picture is drawn and nothing is left to run. It links Qt and nothing else.
#include <QApplication>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bench/plain_window.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  // A file without segments would time an empty picture: refused.
  std::vector<bench::Segment> segments = bench::readSegmentFile(argv[1]);
  if (segments.empty()) return 3;
  QApplication qt(argc, argv);
  bench::PlainWindow window(std::move(segments));
  window.resize(std::atoi(argv[2]), std::atoi(argv[3]));
  bench::showAndReportFirstPicture(window, window, std::atoi(argv[4]));
  _exit(0);
}
