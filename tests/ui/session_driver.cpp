// One whole session for the memory checker: start-up, 100 training runs, close.
#include <QApplication>
#include <QPushButton>

#include "ui/main_window/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  quillmere::MainForm window;
  window.show();
  QCoreApplication::processEvents();
  auto* train = window.findChild<QPushButton*>(QStringLiteral("btnTrain"));
  for (int run = 0; run < 100; ++run) train->click();
  window.close();
  QCoreApplication::processEvents();
  return window.session().runsCompleted == 100 ? 0 : 1;
}
