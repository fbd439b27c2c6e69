#pragma once

#include <QByteArray>
#include <QString>

namespace quillmere {

// A command-line argument as text. UTF-8 is decoded; every byte that is not part of UTF-8 text
// becomes a lone low surrogate, U+DC80 to U+DCFF, so that NativeBytes gives the very bytes back
// and a file name in another encoding can still be opened.
QString ArgumentText(const char* argument);

// The bytes a name stands for on this system: ArgumentText undone, UTF-8 otherwise.
QByteArray NativeBytes(const QString& text);

// The text as it may reach a terminal: control characters (line feeds and the escape that begins
// a terminal's command among them) as \u{H}, bytes that were not UTF-8 as \xHH, a backslash as
// \\, and an empty text as "".
QString TerminalText(const QString& text);

}  // namespace quillmere
