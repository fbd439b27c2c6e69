#include "text/report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "model/parameters.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

using Row = std::vector<std::string>;

// Characters as a terminal counts them: every byte but UTF-8 continuation bytes.
std::size_t columns(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = ' ';
  }
  return out;
}

// Non-negative numbers get a space where a minus sign would stand, so the digits line up.
std::string signedText(double value) {
  std::string text = RoundTripText(value);
  if (text.front() != '-') text.insert(text.begin(), ' ');
  return text;
}

// The rows with every column but the last padded to its widest cell plus two spaces.
void appendTable(std::string& out, const std::vector<Row>& rows) {
  std::vector<std::size_t> widths;
  for (const Row& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], columns(row[c]));
  }
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size()) line.append(widths[c] - columns(row[c]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
}

}  // namespace

std::string NetworkReport(const Network& net, const ShownTexts& shown, double learnRate) {
  std::string out = "Quillmere network\n\n";

  std::vector<Row> weights{{"Weight or bias", " Value"}};
  for (const ParameterInfo& p : kParameters) {
    weights.push_back({std::string(p.name), signedText(ValueOf(net, p.id))});
  }
  appendTable(out, weights);

  out += "\nTraining table\n";
  std::vector<Row> table{{"Row", "Input 1", "Input 2", "Target", "Error"}};
  for (std::size_t row = 0; row < 4; ++row) {
    table.push_back({std::to_string(row), printable(shown.cells[3 * row]),
                     printable(shown.cells[3 * row + 1]), printable(shown.cells[3 * row + 2]),
                     printable(shown.rowErrors[row])});
  }
  appendTable(out, table);

  out += '\n';
  appendTable(out, {{"Total error", printable(shown.totalError)},
                    {"Learning rate",
                     printable(shown.learnRate) + "  (exact " + RoundTripText(learnRate) + ")"}});
  return out;
}

}  // namespace quillmere
