/*
 * Builds the sentences and labels shown for the network, its training rows and its training cells.
 * The public functions share small builders: ToQString carries UTF-8 names over, ExactText writes
 * numbers, RowWords names a row and RowInput gives its inputs, so a row or a value reads alike
 * wherever it appears. No state is kept between calls and the network comes in as const, so the
 * calls need no order.
 */
#include "ui/widgets/read_outs.h"

#include <algorithm>
#include <string_view>

#include "text/number_text.h"

namespace quillmere {
namespace {

QString nodeReadOut(const Network& net, NodeId id) {
  const NodeInfo& node = Info(id);
  const NodeRecord& record = NodeOf(net, id);
  return QStringLiteral("%1: %2\nBias = %3\nOutput = %4\nDelta = %5")
      .arg(ToQString(node.name), ToQString(node.words), ExactText(record.Bias),
           ExactText(record.Output), ExactText(record.Delta));
}

QString linkReadOut(const Network& net, Parameter p) {
  const ParameterInfo& info = Info(p);
  return QStringLiteral("%1 = %2\n%3 to %4")
      .arg(ToQString(info.name), ExactText(ValueOf(net, p)), ToQString(info.from),
           ToQString(Info(info.node).caption));
}

}  // namespace

QString ToQString(std::string_view text) {
  // fromUtf8 drops a byte order mark at the start; a text that begins with U+FEFF keeps it.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // The first mark is put back by hand and the rest goes through the same check, so a text of two
  // marks and an "a" comes out as three characters.
  if (text.starts_with(kByteOrderMark)) {
    return QChar(0xFEFF) + ToQString(text.substr(kByteOrderMark.size()));
  }
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ExactText(double value) {
  return QString::fromStdString(RoundTripText(value));
}

// The rows count the input pairs in binary with input 1 as the high bit: rows 0 to 3 give 0 0, 0
// 1, 1 0 and 1 1, so row 2 has 2 / 2 = 1 and 2 % 2 = 0.
int RowInput(int row, int input) {
  return input == 1 ? row / 2 : row % 2;
}

QString WeightReadOut(const Network& net, Parameter p) {
  return ToQString(Info(p).name) + QStringLiteral(" = ") + ExactText(ValueOf(net, p));
}

QString RowWords(int row) {
  return QStringLiteral("row %1 (Train %2)").arg(row).arg(row + 1);
}

QString RowReadOut(const Network& net, int row, const QString& targetText) {
  Network copy = net;
  const double output = Evaluate(copy, RowInput(row, 1), RowInput(row, 2));
  QString words = RowWords(row);
  words[0] = words[0].toUpper();
  // The target text goes in with the last arg call, so a "%2" within it is not taken for a place
  // to fill.
  return QStringLiteral("%1: inputs %2 and %3\nNetwork output = %4\nTarget = %5")
      .arg(words)
      .arg(RowInput(row, 1))
      .arg(RowInput(row, 2))
      .arg(ExactText(output), targetText.isEmpty() ? QStringLiteral("(empty)") : targetText);
}

QString DiagramReadOut(const Network& net, DiagramItem item) {
  // The diagram's items list the three nodes, then the six links in the parameters' order.
  static_assert(int(DiagramItem::Output) - int(DiagramItem::Hidden1) == int(NodeId::Output));
  static_assert(int(DiagramItem::OutputWeight2) - int(DiagramItem::Hidden1Weight1) ==
                int(Parameter::OutputWeight2));
  const int at = static_cast<int>(item);
  if (item == DiagramItem::None) return QString();
  // An item's distance from the first of its group is its node or parameter number, which holds
  // while the enums keep the order the asserts tie together.
  if (at <= static_cast<int>(DiagramItem::Output)) {
    return nodeReadOut(net, static_cast<NodeId>(at - static_cast<int>(DiagramItem::Hidden1)));
  }
  return linkReadOut(net,
                     static_cast<Parameter>(at - static_cast<int>(DiagramItem::Hidden1Weight1)));
}

QString TrainCellName(int index) {
  // Each row has three cells, two inputs and then the target: cell 5 gives column 2 and row 5 / 3
  // + 1 = 2, so "Train 2 target", and cell 3 gives "Train 2 input 1".
  const int column = index % 3;
  const QString columnName =
      column == 2 ? QStringLiteral("target") : QStringLiteral("input %1").arg(column + 1);
  return QStringLiteral("Train %1 %2").arg(index / 3 + 1).arg(columnName);
}

QString RowErrorName(int row) {
  return QStringLiteral("Error of ") + RowWords(row);
}

QString RowErrorDescription(int row) {
  return QStringLiteral("How far the output for inputs %1 and %2 is from the target of Train %3")
      .arg(RowInput(row, 1))
      .arg(RowInput(row, 2))
      .arg(row + 1);
}

QString RowInputName(int row, int input) {
  QString words = RowWords(row);
  words[0] = words[0].toUpper();
  return QStringLiteral("%1 input %2").arg(words).arg(input);
}

QString WeightLabelName(Parameter p) {
  return ToQString(Info(p).name) + QStringLiteral(" value");
}

QString WeightBarDescription(Parameter p) {
  return QStringLiteral(
             "Drag the thumb to set the %1 from -5 to 5, or move the thumb with the arrow keys "
             "and press Enter or Space to set the %1 to where the thumb stands")
      .arg(Info(p).isBias() ? QStringLiteral("bias") : QStringLiteral("weight"));
}

std::optional<int> LikelyCauseCell(const std::array<std::string, 12>& cells,
                                   std::span<const int> trainedRows) {
  std::optional<int> cause;
  double furthest = 0;
  auto consider = [&](int cell) {
    const double value = ReadLeadingNumber(cells[static_cast<std::size_t>(cell)]);
    // The distance beyond the nearer end of the range: 3 gives 2, -0.5 gives 0.5 and 0.7 gives 0.
    // A NaN fails both comparisons and gives 0 too, so it is not chosen.
    const double outside = value > 1 ? value - 1 : value < 0 ? -value : 0;
    // Strictly greater, starting from 0, keeps the earlier of two equals and leaves the cause
    // empty when no cell lies outside.
    if (outside > furthest) {
      furthest = outside;
      cause = cell;
    }
  };
  for (int row = 0; row < 4; ++row) {
    const bool trained =
        std::find(trainedRows.begin(), trainedRows.end(), row) != trainedRows.end();
    // An untrained row starts at its target: row 1 then offers cell 5 alone, while a trained row 1
    // offers cells 3, 4 and 5.
    for (int column = trained ? 0 : 2; column < 3; ++column) consider(3 * row + column);
  }
  return cause;
}

QString BreakdownNotice(bool weightsBroken, std::optional<int> cause, const QString& causeText) {
  const QString what =
      weightsBroken ? QStringLiteral(
                          "some of its weights and biases are no longer finite numbers (NaN or "
                          "Inf), and training cannot bring them back")
                    : QStringLiteral(
                          "a row's error is too large for a number to hold (Inf), and the next "
                          "run would train at an infinite rate");
  const QString why =
      cause ? QStringLiteral("The likely cause is %1, which holds %2, far outside 0 to 1.")
                  .arg(TrainCellName(*cause), causeText)
            : QStringLiteral("Numbers far outside 0 to 1 in the training table can do this.");
  // Both places are filled in one pass, so a percent sign in the cell's text, by now part of
  // `why`, is left alone.
  return QStringLiteral("The network has broken down: %1. %2 Reset Weights (F5) starts again.")
      .arg(what, why);
}

QString UntrainedRunNotice(int worst, int second) {
  return QStringLiteral(
             "This run trained nothing: the two rows with the largest errors, %1 and %2, each "
             "have a cell that is not a number (tinted red). A row trains again once its cells "
             "hold numbers.")
      .arg(RowWords(worst), RowWords(second));
}

}  // namespace quillmere
