/*
 * Shows the main form and runs the event loop; the form's closed signal ends it with code 0.
 */
#include <QApplication>

#include "ui/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillmere.Quillmere"));
  quillmere::MainForm window;
  QObject::connect(&window, &quillmere::MainForm::closed, &app, [] { QCoreApplication::exit(0); });
  window.show();
  return QApplication::exec();
}
