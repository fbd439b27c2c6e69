/*
 * Carries names between the system's bytes and QString without loss, and makes them printable.
 * ArgumentText hides each undecodable byte in a lone surrogate, NativeBytes turns it back, and
 * TerminalText spells it out; all three rely on the one mapping that starts at kFirstEscapedByte.
 */
#include "ui/desktop/native_text.h"

#include <cstring>
#include <string_view>

#include "text/utf8.h"

namespace quillmere {
namespace {

constexpr char16_t kFirstEscapedByte = 0xDC80;  // stands for the byte 0x80; 0xDCFF for 0xFF

bool isEscapedByte(char32_t cp) {
  return cp >= kFirstEscapedByte && cp <= kFirstEscapedByte + 0x7F;
}

QString hex(unsigned value, int width) {
  return QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

}  // namespace

QString ArgumentText(const char* argument) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(argument);
  const std::size_t size = std::strlen(argument);
  QString text;
  for (std::size_t i = 0; i < size;) {
    const std::size_t length = DecodeUtf8At(std::string_view(argument, size), i).length;
    if (length == 0) {
      // The low seven bits pick the surrogate: 0xE9 becomes 0xDC80 + 0x69 = 0xDCE9.
      text += QChar(static_cast<char16_t>(kFirstEscapedByte + (bytes[i] & 0x7F)));
      ++i;
    } else {
      text += QString::fromUtf8(argument + i, static_cast<qsizetype>(length));
      i += length;
    }
  }
  return text;
}

QByteArray NativeBytes(const QString& text) {
  QByteArray bytes;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Pairs must be tested first, as the second half of a real one can lie in the escaped range:
    // U+1F480 is D83D DC80, and its DC80 would otherwise come out as the byte 0x80.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      bytes += QStringView(text).sliced(i, 2).toUtf8();
      ++i;
    } else if (isEscapedByte(c.unicode())) {
      bytes += static_cast<char>(0x80 + (c.unicode() - kFirstEscapedByte));
    } else {
      bytes += QStringView(text).sliced(i, 1).toUtf8();
    }
  }
  return bytes;
}

QString TerminalText(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("\"\"");
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const bool pair =
        QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (pair) {
      out += text[i];
      out += text[++i];
    } else if (isEscapedByte(c)) {
      out += QStringLiteral("\\x") + hex(0x80 + (c - kFirstEscapedByte), 2);
    } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || QChar::isSurrogate(c)) {
      out += QStringLiteral("\\u{") + hex(c, 1) + QLatin1Char('}');
    } else if (c == '\\') {
      // Doubled, so that a typed \x41 cannot be mistaken for an escaped byte.
      out += QStringLiteral("\\\\");
    } else {
      out += QChar(c);
    }
  }
  return out;
}

}  // namespace quillmere
