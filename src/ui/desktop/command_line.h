#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillmere {

// What the command line asks for: quillmere [--help] [--version] [FILE].
struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::optional<QString> file;     // the report to start with (an empty name is a name too)
  bool windowSystemGiven = false;  // -platform or -display is on the line
  QString output;  // the help or the version for stdout, or the one-line complaint for stderr
  int status = 0;  // the exit status when the program does not run: 0, or 2 for a wrong line
};

// Reads the arguments (the program's name first; each from ArgumentText). The toolkit's own
// options (-platform, -style, -reverse, -name, ...) are let through for QApplication, which
// takes them out itself. A complaint shows what was typed as TerminalText.
CommandLine ParseCommandLine(const QStringList& arguments);

// Why the window cannot be shown, in one line for stderr, or empty: Qt's X11 and Wayland
// platforms need a display, and without one Qt would abort. Only when neither a platform
// (-platform, QT_QPA_PLATFORM) nor a display (-display) is chosen on the line or in the
// environment, as another platform may need no display.
QString MissingDisplay(const CommandLine& line);

}  // namespace quillmere
