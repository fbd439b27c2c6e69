#include "text/report_fields.h"

#include <cstddef>
#include <cstdint>

#include "text/utf8.h"

namespace quillmere {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Appends `cp` as UTF-8.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The C0 and C1 control characters and DEL: never part of a line as they are.
bool isControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Characters a reader cannot see or tell from a space, that change the direction of the text
// around them, or that are no characters at all: the writer gives them as escapes.
bool mustEscape(char32_t cp) {
  if (isControl(cp)) return true;
  constexpr std::pair<char32_t, char32_t> kHidden[] = {
      {0x00A0, 0x00A0}, {0x00AD, 0x00AD}, {0x061C, 0x061C}, {0x1680, 0x1680},
      {0x180E, 0x180E}, {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F},
      {0x3000, 0x3000}, {0xFDD0, 0xFDEF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}};
  for (const auto& [first, last] : kHidden) {
    if (cp >= first && cp <= last) return true;
  }
  return (cp & 0xFFFE) == 0xFFFE;  // the noncharacters at the end of every plane
}

// Upper-case hexadecimal digits, at least `width` of them.
void appendHex(std::string& out, char32_t value, std::size_t width = 1) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0 || digits.size() < width);
  out += digits;
}

std::string controlProblem(char32_t cp) {
  std::string text = "a control character (U+";
  appendHex(text, cp, 4);
  text += "), which a report writes as an escape in quotes";
  return text;
}

// Reads the escape after a backslash at line[i]; advances i past it.
std::optional<std::string> readEscape(std::string_view line, std::size_t& i, std::string& out) {
  if (i >= line.size()) return "a backslash at the end of the line";
  const char c = line[i++];
  switch (c) {
    case '"':
      out += '"';
      return std::nullopt;
    case '\\':
      out += '\\';
      return std::nullopt;
    case 't':
      out += '\t';
      return std::nullopt;
    case 'n':
      out += '\n';
      return std::nullopt;
    case 'r':
      out += '\r';
      return std::nullopt;
    case 'u':
      break;
    default: {
      const CodePoint cp = DecodeUtf8At(line, i - 1);
      std::string problem = "an unknown escape \\";
      if (!isControl(cp.value)) problem.append(line.substr(i - 1, cp.length));
      return problem;
    }
  }
  const std::size_t close = line.find('}', i);
  const std::string_view digits =
      i < line.size() && line[i] == '{' && close != std::string_view::npos
          ? line.substr(i + 1, close - i - 1)
          : std::string_view();
  const bool hex = !digits.empty() && digits.size() <= 6 &&
                   digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
  if (!hex) return "\\u not followed by one to six hexadecimal digits in braces, as in \\u{9}";
  char32_t value = 0;
  for (char d : digits) {
    value = value * 16 + static_cast<char32_t>(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
  }
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return "\\u{" + std::string(digits) + "} is not a Unicode character";
  }
  appendUtf8(out, value);
  i = close + 1;
  return std::nullopt;
}

// The length of the control character (C0, DEL or C1) at line[i] of valid UTF-8, or 0.
std::size_t controlAt(std::string_view line, std::size_t i) {
  const auto byte = static_cast<unsigned char>(line[i]);
  if (byte < 0x20 || byte == 0x7F) return 1;
  const bool c1 = byte == 0xC2 && static_cast<unsigned char>(line[i + 1]) <= 0x9F;
  return c1 ? 2 : 0;
}

// Spaces and tabs separate fields; a tab is what an editor or a spreadsheet puts between them.
bool isSeparator(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

// The text in quotes, every character that would not read back as it is as an escape.
std::string QuotedText(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const CodePoint cp = DecodeUtf8At(text, i);
    i += std::max<std::size_t>(cp.length, 1);
    const char32_t value = cp.length == 0 ? kReplacement : cp.value;
    switch (value) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (mustEscape(value)) {
          out += "\\u{";
          appendHex(out, value);
          out += '}';
        } else {
          appendUtf8(out, value);
        }
    }
  }
  out += '"';
  return out;
}

// A text as one field: as it stands when that reads back exactly, else in quotes.
std::string FieldText(std::string_view text) {
  bool bare = !text.empty() && text.front() != '"';
  for (std::size_t i = 0; bare && i < text.size();) {
    const CodePoint cp = DecodeUtf8At(text, i);
    bare = cp.length != 0 && cp.value != ' ' && !mustEscape(cp.value);
    i += std::max<std::size_t>(cp.length, 1);
  }
  return bare ? std::string(text) : QuotedText(text);
}

// A line that holds nothing but separators, or whose first other character is '#': a comment,
// which a reader skips as it skips a blank line (the writer writes none).
bool IsBlankLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

// Splits a line of valid UTF-8 into its fields: runs of characters between separators, or texts
// in quotes with escapes.
std::optional<FieldProblem> SplitFields(std::string_view line, std::vector<Field>& fields) {
  fields.clear();
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && isSeparator(line[i])) ++i;
    if (i == line.size()) return std::nullopt;
    const std::size_t index = fields.size();
    Field& field = fields.emplace_back();
    const bool quoted = line[i] == '"';
    field.quoted = quoted;
    i += quoted;
    std::size_t run = i;  // the start of the characters not yet copied
    while (true) {
      if (i == line.size() || (quoted ? line[i] == '"' || line[i] == '\\' : isSeparator(line[i]))) {
        field.text.append(line.substr(run, i - run));
        if (!quoted) break;
        if (i == line.size()) return FieldProblem{index, "a quote that is not closed"};
        if (line[i] == '"') {
          ++i;
          if (i < line.size() && !isSeparator(line[i])) {
            return FieldProblem{index, "text right after the closing quote"};
          }
          break;
        }
        ++i;
        field.escaped = true;
        if (auto problem = readEscape(line, i, field.text)) return FieldProblem{index, *problem};
        run = i;
        continue;
      }
      if (controlAt(line, i) != 0) {
        return FieldProblem{index, controlProblem(DecodeUtf8At(line, i).value)};
      }
      ++i;
    }
  }
}

// A short piece of a text for a message, in quotes with escapes.
std::string Excerpt(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::size_t end = 0;
  for (std::size_t count = 0; end < text.size() && count < kShown; ++count) {
    end += std::max<std::size_t>(DecodeUtf8At(text, end).length, 1);
  }
  std::string out = QuotedText(text.substr(0, end));
  if (end < text.size()) out.insert(out.size() - 1, "...");
  return out;
}

}  // namespace quillmere
