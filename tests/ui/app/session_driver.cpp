// One whole session for the memory checker: start-up, 100 training runs, close.
#include <QApplication>
#include <QPushButton>

#include "program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  quillmere::Program windowProgram;
  quillmere::MainForm& window = windowProgram.form;
  window.show();
  QCoreApplication::processEvents();
  auto* train = window.findChild<QPushButton*>(QStringLiteral("btnTrain"));
  for (int run = 0; run < 100; ++run) train->click();
  window.close();
  QCoreApplication::processEvents();
  return windowProgram.counted.runs == 100 ? 0 : 1;
}
