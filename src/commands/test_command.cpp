#include <array>
#include <cmath>

#include "commands/commands.h"
#include "commands/training_row.h"
#include "model/single.h"
#include "text/number_text.h"

namespace quillmere {

void TestCommand(Session& s, Sheet& sheet) {
  // The test always evaluates the exact logical inputs, whatever the table's input cells hold.
  std::array<float, 4> error{};
  for (int row = 0; row < 4; ++row) {
    const auto& in = kRowInputs[static_cast<std::size_t>(row)];
    Evaluate(s.net, in[0], in[1]);
    const double y = s.net.ON.Output;
    const double target = ReadLeadingNumber(sheet.Cell(3 * row + 2));
    float e = ToSingle((target - y) * 2);
    if (e < 0) e = -e;
    error[static_cast<std::size_t>(row)] = e;
    sheet.SetRowError(row, FormatError(e));
  }

  // The largest error. A row whose error is not a number makes the total not a number too,
  // so a broken row can never hide behind a small one.
  float largest = error[0];
  for (int row = 1; row < 4; ++row) {
    const float e = error[static_cast<std::size_t>(row)];
    if (e > largest || std::isnan(e)) largest = e;
  }

  s.MeanError = (error[0] + error[1] + error[2] + error[3]) / 4.0f;
  sheet.SetTotalError(FormatError(largest));
}

}  // namespace quillmere
