#include <array>
#include <cmath>

#include "commands/commands.h"
#include "commands/training_row.h"
#include "model/single.h"
#include "text/number_text.h"

namespace quillmere {

RowErrors MeasureRows(Network& net, const std::array<double, 4>& targets) {
  // The test always evaluates the exact logical inputs, whatever the table's input cells hold.
  RowErrors errors;
  for (int row = 0; row < 4; ++row) {
    const auto& in = kRowInputs[static_cast<std::size_t>(row)];
    Evaluate(net, in[0], in[1]);
    const double y = net.ON.Output;
    float e = ToSingle((targets[static_cast<std::size_t>(row)] - y) * 2);
    if (e < 0) e = -e;
    errors.rows[static_cast<std::size_t>(row)] = e;
  }

  // The largest error. A row whose error is not a number makes the total not a number too,
  // so a broken row can never hide behind a small one.
  errors.largest = errors.rows[0];
  for (int row = 1; row < 4; ++row) {
    const float e = errors.rows[static_cast<std::size_t>(row)];
    if (e > errors.largest || std::isnan(e)) errors.largest = e;
  }
  return errors;
}

std::array<double, 4> TestTargets(const std::array<std::string, 12>& cells) {
  std::array<double, 4> targets{};
  for (int row = 0; row < 4; ++row) {
    targets[static_cast<std::size_t>(row)] =
        ReadLeadingNumber(cells[static_cast<std::size_t>(3 * row + 2)]);
  }
  return targets;
}

void TestCommand(Session& s, Sheet& sheet) {
  const RowErrors errors = MeasureRows(s.net, TestTargets(sheet.Cells()));
  for (int row = 0; row < 4; ++row) {
    sheet.SetRowError(row, FormatError(errors.rows[static_cast<std::size_t>(row)]));
  }
  const std::array<float, 4>& e = errors.rows;
  s.MeanError = (e[0] + e[1] + e[2] + e[3]) / 4.0f;
  sheet.SetTotalError(FormatError(errors.largest));
}

}  // namespace quillmere
