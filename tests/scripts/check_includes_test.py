#!/usr/bin/env python3
"""The include check's rules, each shown on a small source tree of its own."""
import importlib.machinery
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-includes")


def load_checker():
    loader = importlib.machinery.SourceFileLoader("check_includes", SCRIPT)
    found = importlib.util.spec_from_loader("check_includes", loader)
    module = importlib.util.module_from_spec(found)
    loader.exec_module(module)
    return module


check_includes = load_checker()

# (file, the line it holds, whether the check refuses it)
CASES = [
    ("pal/folder_file.cpp", '#include "platform/strings.h"', True),   # pal includes nothing above it
    ("pal/folder_file.cpp", '#include "pal/win_types.h"', False),
    ("platform/strings.cpp", '#include "pal/win_types.h"', False),
    ("engine/base/item.cpp", '#include "frontend/app_entries.h"', True),  # the core stays below the front end
    ("engine/base/item.cpp", '#include "fold/fold_model.h"', True),
    ("engine/base/item.cpp", '#include "ui/app/qn_app.h"', True),
    ("engine/base/item.cpp", '#include "defaults/defaults_tree.h"', True),
    ("engine/base/item.cpp", '#include "engine/kernel/loops.h"', True),   # the engine's own order
    ("engine/kernel/loops.cpp", '#include "engine/base/item.h"', False),
    ("engine/kernel/loops.cpp", '#include "engine/nowhere/x.h"', True),
    ("fold/fold_model.cpp", '#include "engine/kernel/loops.h"', False),
    ("fold/fold_model.cpp", '#include "render/scene_draw.h"', True),
    ("render/scene_draw.cpp", '#include "fold/fold_model.h"', False),
    ("frontend/scene_entries.cpp", '#include "render/scene_draw.h"', False),
    ("defaults/defaults_tree.cpp", '#include "frontend/app_entries.h"', False),
    ("ui/documents/three_d_doc.cpp", '#include "fold/solver/placement_passes.h"', True),  # 3D: through frontend/
    ("ui/views/bend_panel_tool.h", '#include "view3d/tools/bend_editing.h"', True),
    ("ui/views/three_d_view.cpp", '#include "render/drawing/scene_drawing.h"', True),
    ("defaults/defaults_tree.cpp", '#include "fold/fold_model.h"', True),
    ("ui/views/three_d_view.cpp", '#include "frontend/scene_view_entries.h"', False),
    ("ui/app/qn_app.cpp", '#include "tests/ui/app/fixture.h"', True),    # product code never includes tests
    ("ui/app/qn_app.cpp", "#include <QImage>", True),                     # Qt, GL, X11, POSIX: pal only
    ("ui/app/qn_app.cpp", "#include <sys/stat.h>", True),
    ("ui/app/qn_app.cpp", "#include <unistd.h>", True),
    ("render/scene_draw.cpp", "#include <EGL/egl.h>", True),
    ("render/scene_draw.cpp", "#include <GL/gl.h>", True),
    ("frontend/scene_entries.cpp", "#include <X11/Xlib.h>", True),
    ("engine/base/item.cpp", "#include <png.h>", False),                   # other libraries are not the check's
    ("engine/base/item.cpp", "#include <cstdio>", False),
    ("pal/gdi/dc_curves.cpp", "#include <QPainter>", True),                # Qt only in pal's Qt targets
    ("pal/qt_gdi/raster_dc.cpp", "#include <QPainter>", False),
    ("pal/gl/gl_capabilities.cpp", "#include <EGL/egl.h>", False),
    ("pal/file_api.cpp", "#include <unistd.h>", False),
    ("tests/ui/app/helpers_test.cpp", "#include <QImage>", False),         # harnesses may use them
    ("tests/engine/base/item_test.cpp", '#include "ui/app/qn_app.h"', False),
    ("bench/restore.cpp", '#include "tests/engine/files/files_fixture.h"', True),
    ("widgets/button.cpp", '#include "pal/win_types.h"', True),            # an unknown top folder
    ("engine/gadgets/gadget.cpp", '#include "engine/base/item.h"', True),  # an unknown engine folder
    ("fold/model/face.cpp", '#include "fold/scene/fold_angles.h"', True),   # the fold engine's order
    ("fold/scene/fold_angles.cpp", '#include "fold/model/face.h"', False),
    ("fold/gadgets/gadget.cpp", '#include "fold/model/face.h"', True),      # an unknown fold folder
    ("render/state/render_state.cpp", '#include "render/drawing/scene_drawing.h"', True),  # the renderer's
    ("view3d/camera/view_camera.cpp", '#include "render/state/render_state.h"', True),  # view3d below render
    ("view3d/camera/view_camera.cpp", '#include "pal/gl/gl_state.h"', True),   # pal/gl is the renderer's
    ("fold/model/face.cpp", '#include "pal/gl/gl_state.h"', True),
    ("render/state/render_state.cpp", '#include "pal/gl/gl_state.h"', False),
    ("frontend/display_caps.cpp", '#include "pal/gl/gl_state.h"', False),
]


class IncludeRules(unittest.TestCase):
    def check(self, path, line):
        with tempfile.TemporaryDirectory() as root:
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full))
            with open(full, "w", encoding="utf-8") as f:
                f.write("// fixture\n" + line + "\n")
            return check_includes.Checker(root, accessor_allowed={}).check()

    def test_every_rule_on_its_own_tree(self):
        for path, line, refused in CASES:
            with self.subTest(path=path, line=line):
                problems = self.check(path, line)
                self.assertEqual(bool(problems), refused, problems)

    def accessor_check(self, files, free, allowed):
        """The problems of a tree whose engine declares a status accessor and a register."""
        files = dict(files)
        files["engine/base/engine_status.h"] = "EngineStatus& engineStatus();\n"
        files["engine/context/current_context.h"] = "EngineView* currentView();\nvoid setCurrentView(EngineView* v);\n"
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as f:
                    f.write(text)
            return check_includes.Checker(root, accessor_free=free, accessor_allowed=allowed).check()

    def test_the_3d_libraries_call_no_engine_wide_accessor(self):
        # (file text, refused) in a folder that keeps its state in parameters
        cases = [
            ("  engine::engineStatus().statusCode.clear();\n", True),
            ("  return engine::currentView();\n", True),
            ("  engine::setCurrentView (view);\n", True),
            ("  // the caller cleared engineStatus() before\n", False),
            ("  engine::withStatus(status, [&] { return engine::findLineType(workspace, 1); });\n", False),
            ("  const Scene3D* scene = sceneOf(workspace);\n", False),
        ]
        for text, refused in cases:
            with self.subTest(text=text):
                problems = self.accessor_check({"fold/scene/a.cpp": text}, ["fold", "engine/geometry"], {})
                self.assertEqual(bool(problems), refused, problems)
        self.assertEqual(self.accessor_check({"fold/scene/a.cpp": "x = engineStatus();\n"}, ["fold"], {}),
                         ["fold/scene/a.cpp:1: engineStatus() is an engine-wide accessor, "
                          "which fold/ takes as a parameter instead"])
        # Only the folders named are watched: an engine folder by its path.
        self.assertEqual(self.accessor_check({"engine/kernel/k.cpp": "engineStatus();\n"}, ["engine/geometry"], {}), [])
        self.assertTrue(self.accessor_check({"engine/geometry/g.cpp": "engineStatus();\n"}, ["engine/geometry"], {}))

    def test_the_accessor_allow_list_only_shrinks(self):
        files = {"render/state/a.cpp": "engineStatus();\n", "render/state/b.cpp": "int b();\n"}
        self.assertEqual(self.accessor_check(files, ["render"], {"render/state/a.cpp": "why"}), [])
        stale = self.accessor_check(files, ["render"], {"render/state/a.cpp": "why", "render/state/b.cpp": "why",
                                                        "render/state/gone.cpp": "why"})
        self.assertEqual(len(stale), 2, stale)
        self.assertTrue(all("remove it from ACCESSOR_ALLOWED" in p for p in stale), stale)

    def test_an_allow_list_entry_may_name_its_only_accessors(self):
        files = {"engine/variables/v.cpp": "currentView(); engineStatus();\n",
                 "engine/variables/w.cpp": "currentView();\n"}
        entries = {"engine/variables/v.cpp": (("currentView",), "why"),
                   "engine/variables/w.cpp": (("currentView", "engineStatus"), "why")}
        self.assertEqual(self.accessor_check(files, ["engine/variables"], entries), [
            "engine/variables/v.cpp:1: engineStatus() is an engine-wide accessor, "
            "which engine/variables/ takes as a parameter instead",
            "engine/variables/w.cpp: calls engineStatus() no more: "
            "remove the name from its ACCESSOR_ALLOWED entry (scripts/check-includes)"])

    def test_a_refusal_names_the_file_and_line(self):
        problems = self.check("pal/folder_file.cpp", '#include "platform/strings.h"')
        self.assertEqual(problems, ["pal/folder_file.cpp:2: pal/ may not include platform/ (above it in the order)"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
