#include "ui/desktop/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace quillmere {

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // Single-dash words are whole options, as the toolkit's own options are written.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Watch a 2-2-1 neural network learn AND, OR, XOR and NXOR by back-propagation."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("A report saved by Quillmere (Ctrl+S) to start with, as if pasted."),
      QStringLiteral("[FILE]"));
  for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                           "qwindowgeometry", "geometry", "qwindowicon", "icon", "qwindowtitle",
                           "title", "session", "display", "style", "stylesheet", "qmljsdebugger"}) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }

  CommandLine line;
  const QString seeHelp = QStringLiteral(" See quillmere --help.\n");
  if (!parser.parse(arguments)) {
    line.action = CommandLine::Action::Refuse;
    line.output = QStringLiteral("quillmere: ") + parser.errorText() + seeHelp;
    line.status = 2;
  } else if (parser.isSet(help)) {
    line.action = CommandLine::Action::Help;
    line.output =
        parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("quillmere"));
  } else if (parser.isSet(version)) {
    line.action = CommandLine::Action::Version;
    line.output = QStringLiteral("quillmere %1\n").arg(QStringLiteral(QUILLMERE_VERSION));
  } else if (parser.positionalArguments().size() > 1) {
    line.action = CommandLine::Action::Refuse;
    line.output = QStringLiteral("quillmere: one FILE at most.") + seeHelp;
    line.status = 2;
  } else if (!parser.positionalArguments().isEmpty()) {
    line.file = parser.positionalArguments().front();
  }
  return line;
}

}  // namespace quillmere
