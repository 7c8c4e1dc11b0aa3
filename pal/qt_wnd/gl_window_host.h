#pragma once
// OpenGL frames in windows: the window framework as the OpenGL layer's
// window host (pal/gl/wgl.h). A window's OpenGL device context draws at the
// window's client size; each buffer swap shows the frame on the paint in
// progress for the window, or else on what the window shows between paints
// (its client device context), seen at the next turn of the event loop.
//
// From another thread (a worker drawing under the engine lock) the client
// size is the one last seen on the interface thread, and the frame is
// queued to the interface thread, which shows it while the window lives.
#include "pal/qt_wnd/wnd.h"

namespace pal {

// The device context that shows a window's next picture: the paint in
// progress for it, else its client device context; null for no window.
// Interface thread only.
CDC* GetPresentationDc(HWND hWnd);

// Installs the framework as the OpenGL layer's window host; the framework
// does it when it starts its application.
void installGLWindowHost();

}  // namespace pal
