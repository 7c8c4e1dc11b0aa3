// File > Print of the sample folded carton: the 3D document prints the flat
// drawing of its folded view (the rendered picture with the visible edges on
// it) into a PDF file. The page, rendered by poppler's pdftoppm, is checked
// against an orthographic projection of the carton's faces made by numpy
// and shapely (Debian's, for /usr/bin/python3): the silhouettes agree, and
// the printed edge lines lie on the picture's edges.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/session/engine_globals.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/workspace_commands/plot_commands.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "pal/printing.h"
#include "pal/qt_test/modal_script.h"
#include "testkit/command_services.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/views/print_dlg.h"

namespace views_test {
namespace {
namespace folded_print_test {

namespace fs = std::filesystem;
using views::CPrintDlg;

bool onPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool shapelyAvailable() {
  return std::system("/usr/bin/python3 -c 'import numpy, shapely' >/dev/null 2>&1") == 0;
}

// Compares the page (a grey PGM) with the projected faces: the triangles of
// every face in scene coordinates, nine numbers a line, after a first line
// with the camera's right and up directions (six numbers). The projection's
// box is fitted onto the box of the page's non-white pixels; printed: the
// intersection over union of the silhouettes, and the share of the dark
// line pixels of the page that lie within 3 pixels of a change of the
// picture's shade.
constexpr const char* kCheckScript = R"PY(
import sys
import numpy as np
from shapely.geometry import Polygon
from shapely.ops import unary_union

def read_pgm(path):
    data = open(path, 'rb').read()
    parts = data.split(maxsplit=4)
    w, h = int(parts[1]), int(parts[2])
    return np.frombuffer(parts[4][-w * h:], dtype=np.uint8).reshape(h, w)

page = read_pgm(sys.argv[1])
rows = [list(map(float, l.split())) for l in open(sys.argv[2]) if l.strip()]
right, up = np.array(rows[0][:3]), np.array(rows[0][3:6])
tris = []
for r in rows[1:]:
    p = np.array(r).reshape(3, 3)
    q = [(float(v @ right), float(v @ up)) for v in p]
    poly = Polygon(q)
    if poly.area > 1e-9:
        tris.append(poly.buffer(1e-6))
shape = unary_union(tris)
ink = page < 250
ys, xs = np.nonzero(ink)
px0, px1, py0, py1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
sx0, sy0, sx1, sy1 = shape.bounds
scale_x = (px1 - px0) / (sx1 - sx0)
scale_y = (py1 - py0) / (sy1 - sy0)
scale = (scale_x + scale_y) / 2
if abs(scale_x - scale_y) > 0.03 * scale:
    print('shape', scale_x, scale_y)
    sys.exit(1)
from shapely.affinity import affine_transform
from shapely.vectorized import contains
placed = affine_transform(shape, [scale, 0, 0, -scale, px0 - sx0 * scale, py0 + sy1 * scale])
gy, gx = np.mgrid[0:page.shape[0], 0:page.shape[1]]
inside = contains(placed, gx + 0.5, gy + 0.5)
iou = np.logical_and(inside, ink).sum() / np.logical_or(inside, ink).sum()
# Dark line pixels: much darker than every face shade around them.
grey = page.astype(int)
lines = grey < 60
change = np.zeros(page.shape, dtype=bool)
pad = np.pad(grey, 3, mode='edge')
h, w = page.shape
stack = np.stack([pad[3 + dy:3 + dy + h, 3 + dx:3 + dx + w] for dy in range(-3, 4) for dx in range(-3, 4)])
light = np.where(stack >= 60, stack, -1)
lightmax = light.max(axis=0)
lightmin = np.where(stack >= 60, stack, 999).min(axis=0)
on_edges = np.logical_and(lines, np.logical_or(lightmax < 0, lightmax - lightmin >= 12)).sum()
print(f'{iou:.4f} {on_edges / max(1, lines.sum()):.4f} {int(lines.sum())}')
)PY";

struct FoldedPrintTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-fprint-");
    testkit::addCommandHandlers(engine::addPlotCommandHandlers);
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("OLD")), &three_d_frame::answerCommand);
    engine::registerPrinterDriver();
    engine::engineGlobals().statusCode.clear();
    fs::create_directories(folder / "spool");
    printers = std::make_shared<pal::FileSinkPrintBackend>((folder / "spool").string(),
                                                           std::vector<pal::PrinterInfo>{{"", "Office", ""}});
    pal::setPrintBackend(printers);
  }
  void TearDown() override {
    closeFrame();
    pal::setPrintBackend(nullptr);
    ThreeDFrameTest::TearDown();
  }
  std::shared_ptr<pal::FileSinkPrintBackend> printers;
};

// File > Print into the PDF file with the dialog as it opens; the texts of
// the boxes shown are kept.
std::vector<std::string> printToFile(views::CQNView* view, const fs::path& pdf) {
  std::vector<std::string> boxes;
  pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind == pal::ModalKind::FileDialog) {
      request.fileDialog->paths = {pdf.string()};
      return IDOK;
    }
    if (request.kind == pal::ModalKind::MessageBox) {
      boxes.push_back(request.text);
      return IDOK;
    }
    if (request.kind == pal::ModalKind::Dialog && request.templateId == CPrintDlg::IDD) {
      auto& dialog = dynamic_cast<CPrintDlg&>(*request.dialog);
      dialog.m_printToFile = 1;
      dialog.CheckDlgButton(CPrintDlg::kPrintToFileCheck, BST_CHECKED);
      dialog.OnOK();
      return dialog.ended() ? dialog.result() : IDCANCEL;
    }
    ADD_FAILURE() << "unexpected modal " << request.className << request.text;
    return IDCANCEL;
  });
  view->SendMessage(WM_COMMAND, views::kPrintCommand, 0);
  pal::setModalHandler(previous);
  return boxes;
}

// The faces' triangles in scene coordinates, after the camera's right and
// up directions, for the check script.
bool writeProjection(engine::EngineContext* workspace, const engine::Camera& camera, const fs::path& path) {
  std::ofstream out(path);
  // The view frame takes scene points (row vectors) to camera space (x
  // right, y along the line of sight, z up): its columns 0 and 2 are the
  // right and up directions.
  const auto& r = camera.viewFrame.rotation;
  out << r[0][0] << ' ' << r[1][0] << ' ' << r[2][0] << ' ' << r[0][2] << ' ' << r[1][2] << ' ' << r[2][2] << '\n';
  int triangles = 0;
  for (fold::SceneDesign* design = fold::sceneOf(workspace)->designs; design; design = design->nextDesign)
    for (const fold::Face* face = design->faces; face; face = face->nextFace) {
      const fold::FaceTessellation* t = face->tessellation;
      if (!t || !t->points || !t->triangles) continue;
      for (int k = 0; k < t->triangleCount; ++k) {
        for (int j = 0; j < 3; ++j) {
          const engine::Point2D& p = t->points[t->triangles[3 * k + j]];
          engine::Point3D onFace, placed;
          engine::transformPoint3D({p.x, p.y, 0.0f}, face->frame, &onFace);
          engine::transformPoint3D(onFace, design->frame, &placed);
          out << placed.x << ' ' << placed.y << ' ' << placed.z << ' ';
        }
        out << '\n';
        ++triangles;
      }
    }
  return triangles > 0 && bool(out);
}

TEST_F(FoldedPrintTest, ThePrintedPageShowsTheFoldedCartonsPictureWithItsEdges) {
  if (!onPath("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
  if (!shapelyAvailable()) GTEST_SKIP() << "numpy and shapely are not installed for /usr/bin/python3";
  views::C3DView* view = openSampleScene();
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  // A parallel camera, no floor shadow: the page is the carton alone.
  fold::sceneOf(workspace)->shadowOn = 0;
  engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  camera.perspectiveOn = 0;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);

  const fs::path pdf = folder / "CARTON.PDF";
  const std::vector<std::string> boxes = printToFile(view, pdf);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  std::ifstream in(pdf, std::ios::binary);
  std::string magic(4, '\0');
  in.read(magic.data(), 4);
  ASSERT_EQ(magic, "%PDF");
  const fs::path stem = folder / "page";
  ASSERT_EQ(std::system(("pdftoppm -r 101.6 -gray -singlefile '" + pdf.string() + "' '" + stem.string() + "'").c_str()), 0);
  ASSERT_TRUE(writeProjection(workspace, camera, folder / "faces.txt"));
  std::ofstream(folder / "check.py") << kCheckScript;
  const std::string command = "/usr/bin/python3 '" + (folder / "check.py").string() + "' '" + stem.string() +
                              ".pgm' '" + (folder / "faces.txt").string() + "' > '" + (folder / "result.txt").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(folder / "result.txt").rdbuf();
  double iou = 0.0, onEdges = 0.0;
  int linePixels = 0;
  std::ifstream(folder / "result.txt") >> iou >> onEdges >> linePixels;
  EXPECT_GE(iou, 0.95);
  EXPECT_GT(linePixels, 200);  // edges were printed
  // The board's thickness draws its edges as pairs of lines whose inner
  // sides can share one shade; most line pixels still lie on shade changes.
  EXPECT_GE(onEdges, 0.85);
}

}  // namespace folded_print_test
}  // namespace
}  // namespace views_test
