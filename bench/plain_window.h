// The window the design window is measured against: a plain Qt window that
// draws the lines and arcs of a design with QPainter, white paper and black
// lines, fitted to the window at first and zoomed by the wheel about the
// pointer. It needs Qt alone, so that the anchor's own program loads nothing
// else.
#pragma once

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

constexpr double kWheelFactor = 1.1;  // the design view's wheel step with the settings' 0

// A line (radius < 0) or an arc of the design, in the design's coordinates.
struct Segment {
  float x0, y0, x1, y1;
  float radius, cx, cy, sweep;
};

inline std::vector<Segment> readSegmentFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<Segment> segments(static_cast<size_t>(in.tellg()) / sizeof(Segment));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(segments.data()), static_cast<std::streamsize>(segments.size() * sizeof(Segment)));
  return segments;
}

// What a started window reports through its pipe once its first picture is
// drawn and nothing is left to run: "d" and the size of the drawn window.
struct StartReport {
  char drawn = 0;
  int width = 0;
  int height = 0;
};

inline void reportStart(int fd, const QWidget& widget) {
  const StartReport done{'d', widget.width(), widget.height()};
  (void)!write(fd, &done, sizeof done);
}

// Shows `shown`, lets Qt run until `watched` (it or a widget inside it) has
// painted and a round of events leaves nothing to run, and reports the
// watched widget's start to the pipe `fd`: the end of an anchor's start.
inline void showAndReportFirstPicture(QWidget& shown, QWidget& watched, int fd) {
  struct PaintCount : QObject {
    QWidget* widget = nullptr;
    int paints = 0;
    bool eventFilter(QObject* object, QEvent* event) override {
      if (event->type() == QEvent::Paint && object == widget) ++paints;
      return false;
    }
  } count;
  count.widget = &watched;
  QCoreApplication::instance()->installEventFilter(&count);
  shown.show();
  while (count.paints == 0) QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::instance()->removeEventFilter(&count);
  reportStart(fd, watched);
}

class PlainWindow : public QWidget {
 public:
  explicit PlainWindow(std::vector<Segment> segments) : segments_(std::move(segments)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!fitted_) fit();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, 0));
    p.setTransform(view_);
    for (const Segment& s : segments_) {
      if (s.radius < 0.0f) {
        p.drawLine(QPointF(s.x0, s.y0), QPointF(s.x1, s.y1));
      } else {
        const QRectF box(s.cx - s.radius, s.cy - s.radius, 2.0f * s.radius, 2.0f * s.radius);
        const double start = std::atan2(s.y0 - s.cy, s.x0 - s.cx) * 180.0 / M_PI;
        // QPainter's angles run counter-clockwise on the screen, the view
        // turns y up: the design's angles are taken as they are.
        p.drawArc(box, static_cast<int>(-start * 16.0), static_cast<int>(-s.sweep * 180.0 / M_PI * 16.0));
      }
    }
  }
  void wheelEvent(QWheelEvent* event) override {
    const double factor = event->angleDelta().y() > 0 ? kWheelFactor : 1.0 / kWheelFactor;
    const QPointF at = event->position();
    view_ = view_ * QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(factor, factor) *
            QTransform::fromTranslate(at.x(), at.y());
    update();
  }

 private:
  void fit() {
    fitted_ = true;
    if (segments_.empty()) return;
    float xmin = segments_[0].x0, xmax = xmin, ymin = segments_[0].y0, ymax = ymin;
    for (const Segment& s : segments_) {
      xmin = std::min({xmin, s.x0, s.x1});
      xmax = std::max({xmax, s.x0, s.x1});
      ymin = std::min({ymin, s.y0, s.y1});
      ymax = std::max({ymax, s.y0, s.y1});
    }
    const double scale = 0.95 * std::min(width() / std::max(1e-3f, xmax - xmin), height() / std::max(1e-3f, ymax - ymin));
    view_ = QTransform::fromTranslate(-(xmin + xmax) / 2.0, -(ymin + ymax) / 2.0) * QTransform::fromScale(scale, -scale) *
            QTransform::fromTranslate(width() / 2.0, height() / 2.0);
  }

  std::vector<Segment> segments_;
  QTransform view_;
  bool fitted_ = false;
};

}  // namespace bench
