#include "ui/desktop/native_text.h"

#include <cstring>

namespace quillmere {
namespace {

constexpr char16_t kFirstEscapedByte = 0xDC80;  // stands for the byte 0x80; 0xDCFF for 0xFF

bool isEscapedByte(char32_t cp) {
  return cp >= kFirstEscapedByte && cp <= kFirstEscapedByte + 0x7F;
}

// The length of the UTF-8 sequence at bytes[i], or 0 when the bytes there are not UTF-8.
std::size_t utf8Length(const unsigned char* bytes, std::size_t size, std::size_t i) {
  const unsigned char lead = bytes[i];
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (size - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((bytes[i + k] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (bytes[i + k] & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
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
    const std::size_t length = utf8Length(bytes, size, i);
    if (length == 0) {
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
      out += QStringLiteral("\\\\");
    } else {
      out += QChar(c);
    }
  }
  return out;
}

}  // namespace quillmere
