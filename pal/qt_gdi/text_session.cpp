/*
 * Creates a QGuiApplication that lives as long as the session, or owns nothing when an application
 * already exists.
 */
#include "pal/qt_gdi/text_session.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace pal {

namespace {

// QGuiApplication keeps referring to argc and argv, so they must outlive it.
int gArgc = 1;
char gProgram[] = "zoreza";
char* gArgv[] = {gProgram, nullptr};

}  // namespace

struct TextSession::Owned {
  std::unique_ptr<QGuiApplication> application;
};

TextSession::TextSession() {
  if (QCoreApplication::instance()) return;
  // No display is needed to draw into images.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  owned_ = std::make_unique<Owned>();
  owned_->application = std::make_unique<QGuiApplication>(gArgc, gArgv);
}

TextSession::~TextSession() = default;

}  // namespace pal
