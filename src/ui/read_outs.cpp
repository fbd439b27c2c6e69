/*
 * Puts the network's numbers into fixed English sentences for nodes, links, weights and output
 * rows. Functions given a node or parameter get its names from Info, and its value, where they
 * show one, from the network. Names pass through ToQString and full-precision values through
 * ExactText. The network comes in as a const reference and nothing is kept between calls, so the
 * order of calls does not matter.
 */
#include "ui/read_outs.h"

#include <string_view>

#include "text/number_text.h"

namespace quillmere {
namespace {

// One arg call with all five texts fills the pattern in a single pass, so a percent sign and digit
// inside a name would not be taken for a placeholder.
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
  // Each call takes off one leading mark and puts U+FEFF back, so two marks in a row come out as
  // two characters.
  if (text.starts_with(kByteOrderMark)) {
    return QChar(0xFEFF) + ToQString(text.substr(kByteOrderMark.size()));
  }
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ExactText(double value) {
  return QString::fromStdString(RoundTripText(value));
}

// The row number read in binary, the first input its high digit: row 2 gives 1 and 0. Any `input`
// other than 1 is answered as the second.
int RowInput(int row, int input) {
  return input == 1 ? row / 2 : row % 2;
}

QString WeightReadOut(const Network& net, Parameter p) {
  return ToQString(Info(p).name) + QStringLiteral(" = ") + ExactText(ValueOf(net, p));
}

// The row and its inputs go in first, being plain numbers. The target's text goes in last, in one
// pass with the output, so a cell holding "%4" is shown as it stands.
QString RowReadOut(const Network& net, int row, const QString& targetText) {
  Network copy = net;
  const double output = Evaluate(copy, RowInput(row, 1), RowInput(row, 2));
  return QStringLiteral("Row %1: inputs %2 and %3\nNetwork output = %4\nTarget = %5")
      .arg(row)
      .arg(RowInput(row, 1))
      .arg(RowInput(row, 2))
      .arg(ExactText(output), targetText.isEmpty() ? QStringLiteral("(empty)") : targetText);
}

QString DiagramReadOut(const Network& net, DiagramItem item) {
  switch (item) {
    case DiagramItem::Hidden1:
      return nodeReadOut(net, NodeId::Hidden1);
    case DiagramItem::Hidden2:
      return nodeReadOut(net, NodeId::Hidden2);
    case DiagramItem::Output:
      return nodeReadOut(net, NodeId::Output);
    case DiagramItem::Hidden1Weight1:
      return linkReadOut(net, Parameter::Hidden1Weight1);
    case DiagramItem::Hidden1Weight2:
      return linkReadOut(net, Parameter::Hidden1Weight2);
    case DiagramItem::Hidden2Weight1:
      return linkReadOut(net, Parameter::Hidden2Weight1);
    case DiagramItem::Hidden2Weight2:
      return linkReadOut(net, Parameter::Hidden2Weight2);
    case DiagramItem::OutputWeight1:
      return linkReadOut(net, Parameter::OutputWeight1);
    case DiagramItem::OutputWeight2:
      return linkReadOut(net, Parameter::OutputWeight2);
    case DiagramItem::None:
      break;
  }
  return QString();
}

// Cells run train by train, two inputs and then the target: index 3 has column 0 and 3 / 3 + 1 =
// 2, so it is "Train 2 input 1".
QString TrainCellName(int index) {
  const int column = index % 3;
  const QString columnName =
      column == 2 ? QStringLiteral("target") : QStringLiteral("input %1").arg(column + 1);
  return QStringLiteral("Train %1 %2").arg(index / 3 + 1).arg(columnName);
}

QString RowErrorName(int row) {
  return QStringLiteral("Error of row %1").arg(row);
}

// Rows count from 0 and trains from 1: row 2 speaks of inputs 1 and 0 and of Train 3.
QString RowErrorDescription(int row) {
  return QStringLiteral("How far the output for inputs %1 and %2 is from the target of Train %3")
      .arg(RowInput(row, 1))
      .arg(RowInput(row, 2))
      .arg(row + 1);
}

QString RowInputName(int row, int input) {
  return QStringLiteral("Row %1 input %2").arg(row).arg(input);
}

QString WeightLabelName(Parameter p) {
  return ToQString(Info(p).name) + QStringLiteral(" value");
}

QString WeightBarDescription(Parameter p) {
  return QStringLiteral("Drag to set the %1 from -5 to 5")
      .arg(Info(p).isBias() ? QStringLiteral("bias") : QStringLiteral("weight"));
}

}  // namespace quillmere
