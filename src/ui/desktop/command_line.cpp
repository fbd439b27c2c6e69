/*
 * Works out from the arguments what the program is to do, without printing or exiting itself.
 * ParseCommandLine declares the program's own options and the toolkit's on one parser, parses
 * once, and turns the outcome into a CommandLine: an action with the text and exit status that go
 * with it. MissingDisplay takes that result; as windowSystemGiven is filled in only while the
 * action stays Run, its answer has a meaning only then.
 */
#include "ui/desktop/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "ui/desktop/native_text.h"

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
  // Qt's own options: those of QGuiApplication, QApplication and the X11 platform.
  for (const char* name :
       {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
        "qwindowicon", "icon", "qwindowtitle", "title", "session", "display", "name", "visual",
        "style", "stylesheet", "qmljsdebugger"}) {
    // The value name makes the option take the next argument: "-style fusion a.txt" leaves only
    // a.txt as FILE, where otherwise fusion would count as a file too.
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : {"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"}) {
    // No value name, as these are plain switches: with one, "-reverse a.txt" would swallow the
    // file name.
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }

  CommandLine line;
  const QString seeHelp = QStringLiteral(" See quillmere --help.\n");
  // The order of the tests settles mixed lines: an unknown option refuses the line even beside
  // --help, and help wins over the version and over surplus files.
  if (!parser.parse(arguments)) {
    line.action = CommandLine::Action::Refuse;
    line.output = QStringLiteral("quillmere: ") + TerminalText(parser.errorText()) + seeHelp;
    line.status = 2;
  } else if (parser.isSet(help)) {
    line.action = CommandLine::Action::Help;
    // helpText() writes this placeholder for the program's name while no application object
    // exists.
    line.output =
        parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("quillmere"));
  } else if (parser.isSet(version)) {
    line.action = CommandLine::Action::Version;
    line.output = QStringLiteral("quillmere %1\n").arg(QStringLiteral(QUILLMERE_VERSION));
  } else if (parser.positionalArguments().size() > 1) {
    line.action = CommandLine::Action::Refuse;
    line.output = QStringLiteral("quillmere: one FILE at most.") + seeHelp;
    line.status = 2;
  } else {
    if (!parser.positionalArguments().isEmpty()) line.file = parser.positionalArguments().front();
    line.windowSystemGiven =
        parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display"));
  }
  return line;
}

QString MissingDisplay(const CommandLine& line) {
  // An empty variable counts like an unset one, so "DISPLAY=" does not pass for a display.
  if (line.windowSystemGiven || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return {};
  if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    return {};
  }
  return QStringLiteral(
      "quillmere: needs a display to show its window, and neither DISPLAY nor WAYLAND_DISPLAY is "
      "set.\n");
}

}  // namespace quillmere
