#include <QApplication>
#include <cstdio>
#include <optional>

#include "commands/restore_command.h"
#include "ui/app/application.h"
#include "ui/desktop/command_line.h"
#include "ui/desktop/native_text.h"
#include "ui/desktop/stop_signals.h"
#include "ui/main_window/report_transfer.h"

namespace {

void say(const QString& text, std::FILE* stream) {
  std::fputs(text.toUtf8().constData(), stream);
}

}  // namespace

int main(int argc, char** argv) {
  // The command line and a starting report are settled before any window exists, so a refusal
  // needs no display and shows nothing.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(quillmere::ArgumentText(argv[i]));
  const quillmere::CommandLine line = quillmere::ParseCommandLine(arguments);
  if (line.action != quillmere::CommandLine::Action::Run) {
    say(line.output, line.status == 0 ? stdout : stderr);
    return line.status;
  }
  std::optional<quillmere::ReportContents> start;
  if (line.file) {
    quillmere::ReportFile file = quillmere::ReadReportFile(*line.file);
    if (!file.contents) {
      say(QStringLiteral("quillmere: %1 %2\n")
              .arg(quillmere::TerminalText(*line.file), file.problem),
          stderr);
      return 1;
    }
    start = std::move(file.contents);
  }
  if (const QString missing = quillmere::MissingDisplay(line); !missing.isEmpty()) {
    say(missing, stderr);
    return 1;
  }

  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillmere.Quillmere"));
  quillmere::Application program;
  quillmere::Document& document = program.document();
  if (start)
    quillmere::RestoreCommand(document.session(), document.sheet(), document,
                              *start);  // as if pasted
  QObject::connect(&program, &quillmere::Application::closed, &app,
                   [] { QCoreApplication::exit(0); });
  // SIGTERM and SIGINT close the window, as its close box does.
  QWidget& window = program.mainWindow();
  quillmere::StopSignals stopSignals;
  QObject::connect(&stopSignals, &quillmere::StopSignals::received, &window,
                   [&window] { window.close(); });
  window.show();
  return QApplication::exec();
}
