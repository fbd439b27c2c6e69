#pragma once

#include <QString>
#include <QStringList>

namespace quillmere {

// What the command line asks for: quillmere [--help] [--version] [FILE].
struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  QString file;    // the report to start with; empty for none
  QString output;  // the help or the version for stdout, or the one-line complaint for stderr
  int status = 0;  // the exit status when the program does not run: 0, or 2 for a wrong line
};

// Reads the arguments (the program's name first). The toolkit's own options (-platform,
// -style, -reverse, ...) are let through for QApplication, which takes them out itself.
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace quillmere
