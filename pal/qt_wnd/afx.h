#pragma once
// The window framework under the names the user interface uses: include this
// one header in ui/ code. It brings the framework's classes, macros and
// constants into scope, so that a view reads
//   class CQNView : public CView, public CCadView
// No Qt type appears in these headers.
#include "pal/clock.h"
#include "pal/gdi/dc.h"
#include "pal/qt_wnd/app.h"
#include "pal/qt_wnd/bars.h"
#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/clipboard.h"
#include "pal/qt_wnd/colour_dialog.h"
#include "pal/qt_wnd/common_controls.h"
#include "pal/qt_wnd/control_defs.h"
#include "pal/qt_wnd/controls.h"
#include "pal/qt_wnd/cmdtarget.h"
#include "pal/qt_wnd/command_line.h"
#include "pal/qt_wnd/cursors.h"
#include "pal/qt_wnd/ddx.h"
#include "pal/qt_wnd/dde.h"
#include "pal/qt_wnd/cobject.h"
#include "pal/qt_wnd/dialog.h"
#include "pal/qt_wnd/docview.h"
#include "pal/qt_wnd/drop_down.h"
#include "pal/qt_wnd/drop_target.h"
#include "pal/qt_wnd/file_dialog.h"
#include "pal/qt_wnd/framework_strings.h"
#include "pal/qt_wnd/frame.h"
#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/mfc_button.h"
#include "pal/qt_wnd/modal.h"
#include "pal/qt_wnd/paint_dc.h"
#include "pal/qt_wnd/property_sheet.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/qt_wnd/system_colors.h"
#include "pal/qt_wnd/win_defs.h"
#include "pal/qt_wnd/wnd.h"
#include "pal/win_types.h"

using namespace pal;  // NOLINT: the purpose of this header
