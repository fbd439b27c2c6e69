#include <QApplication>
#include <cstdio>
#include <optional>

#include "commands/restore_command.h"
#include "ui/desktop/command_line.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/report_transfer.h"

int main(int argc, char** argv) {
  // The command line and a starting report are settled before any window exists, so a refusal
  // needs no display and shows nothing.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  const quillmere::CommandLine line = quillmere::ParseCommandLine(arguments);
  if (line.action != quillmere::CommandLine::Action::Run) {
    std::fputs(line.output.toLocal8Bit().constData(), line.status == 0 ? stdout : stderr);
    return line.status;
  }
  std::optional<quillmere::ReportContents> start;
  if (!line.file.isEmpty()) {
    quillmere::ReportFile file = quillmere::ReadReportFile(line.file);
    if (!file.contents) {
      std::fprintf(stderr, "quillmere: %s %s\n", line.file.toLocal8Bit().constData(),
                   file.problem.toLocal8Bit().constData());
      return 1;
    }
    start = std::move(file.contents);
  }

  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillmere.Quillmere"));
  quillmere::MainForm window;
  if (start) quillmere::RestoreCommand(window.session(), window.sheet(), window, *start);  // as if pasted
  QObject::connect(&window, &quillmere::MainForm::closed, &app, [] { QCoreApplication::exit(0); });
  window.show();
  return QApplication::exec();
}
