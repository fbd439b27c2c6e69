#pragma once

// How a report writes and reads one field: bare where that reads back as it is, in quotes with
// escapes otherwise; fields are separated by spaces or tabs, and a line of nothing but
// separators, or whose first other character is '#', is blank.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// One field of a line, its escapes resolved.
struct Field {
  std::string text;
  bool quoted = false;
  bool escaped = false;  // quoted with at least one escape
};

// What is wrong with the field at `index` of a line.
struct FieldProblem {
  std::size_t index = 0;
  std::string problem;
};

// The text in quotes, every character that would not read back as it is as an escape.
std::string QuotedText(std::string_view text);

// A text as one field: as it stands when that reads back exactly, else in quotes.
std::string FieldText(std::string_view text);

// Whether a line holds nothing to read: only separators, or a comment.
bool IsBlankLine(std::string_view line);

// Splits a line of valid UTF-8 into its fields: runs of characters between separators, or texts
// in quotes with escapes; the first problem, if any.
std::optional<FieldProblem> SplitFields(std::string_view line, std::vector<Field>& fields);

// A short piece of a text for a message, in quotes with escapes.
std::string Excerpt(std::string_view text);

}  // namespace quillmere
