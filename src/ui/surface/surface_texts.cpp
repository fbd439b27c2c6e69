#include "ui/surface/surface_texts.h"

#include <QStringList>
#include <cmath>

#include "commands/presets.h"
#include "commands/training_row.h"
#include "text/number_text.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

const QString kMinus = QStringLiteral("\u2212");
const QString kTimes = QStringLiteral(" \u00d7 ");

// The pattern text with a leading zero and the real minus sign: ".213" -> "0.213".
QString withLeadingZero(std::string text) {
  QString out = ToQString(text);
  // The order matters: "-.5" becomes "-0.5" and only then gets the real minus sign, since the test
  // before looks for the plain hyphen.
  if (out.startsWith(QLatin1Char('.'))) out.prepend(QLatin1Char('0'));
  if (out.startsWith(QStringLiteral("-."))) out.insert(1, QLatin1Char('0'));
  if (out.startsWith(QLatin1Char('-'))) out.replace(0, 1, kMinus);
  return out;
}

// " + 4.650 × 1" or " − 3.239 × 0": a term of a sum after its first.
QString term(double weight, const QString& value) {
  // The sign moves into the operator and the weight is printed without it. A NaN may carry a sign
  // bit too, which is ignored, so it follows a plus.
  const bool negative = std::signbit(weight) && !std::isnan(weight);
  return (negative ? QStringLiteral(" ") + kMinus + QStringLiteral(" ") : QStringLiteral(" + ")) +
         WeightText(negative ? -weight : weight) + kTimes + value;
}

QString nodeName(NodeId node) {
  return ToQString(Info(node).name);
}

// "σ(bias + w1 × a + w2 × b) = out" with the node's numbers.
QString sumText(const SurfaceParameters& p, NodeId node, const QString& a, const QString& b,
                double result) {
  // `result` is worked out by the caller from the full numbers; adding up the rounded ones printed
  // here may differ in the last digits.
  const NodeWeights n = WeightsOf(p, node);
  return nodeName(node) + QStringLiteral(" = \u03c3(") + WeightText(n.bias) + term(n.weight1, a) +
         term(n.weight2, b) + QStringLiteral(") = ") + OutputText(result);
}

// "row 3 (Train 4)", "rows 1 and 2 (Train 2 and Train 3)", "rows 0, 1 and 3 (...)".
QString rowsText(const QList<int>& rows) {
  QStringList numbers;
  QStringList captions;
  for (int row : rows) {
    numbers << QString::number(row);
    captions << QStringLiteral("Train %1").arg(row + 1);
  }
  // Takes its own copy of the list, which must not be empty, as takeLast() needs an item. For 0,
  // 1, 3 it sets 3 aside, joins "0, 1" and gives "0, 1 and 3".
  const auto joined = [](QStringList items) {
    const QString last = items.takeLast();
    return items.isEmpty() ? last
                           : items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
  };
  return QStringLiteral("%1 %2 (%3)")
      .arg(rows.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"), joined(numbers),
           joined(captions));
}

// What the rows' outputs say about the function learnt: ": XOR learnt", ": computes AND", ...
QString verdict(const std::array<bool, 4>& above, const std::array<SurfaceRow, 4>& rows) {
  bool allComplete = true;
  bool usualInputs = true;
  std::array<bool, 4> targetsTrue{};
  for (int r = 0; r < 4; ++r) {
    const SurfaceRow& row = rows[static_cast<std::size_t>(r)];
    allComplete = allComplete && row.complete;
    usualInputs = usualInputs && row.input1 == RowInput(r, 1) && row.input2 == RowInput(r, 2);
    targetsTrue[static_cast<std::size_t>(r)] = row.target && *row.target > 0.5;
  }
  if (!allComplete) return QString();
  const bool learnt = targetsTrue == above;
  if (usualInputs) {
    // The presets by the rows they put on the true side, for the table's usual inputs.
    for (const PresetInfo& preset : kPresets) {
      if (PresetTrueRows(preset) != above) continue;
      const QString name = ToQString(preset.name);
      return learnt ? QStringLiteral(": %1 learnt").arg(name)
                    : QStringLiteral(": computes %1").arg(name);
    }
  }
  return learnt ? QStringLiteral(": the table learnt") : QString();
}

}  // namespace

std::array<SurfaceRow, 4> ReadSurfaceRows(const std::array<std::string, 12>& cells) {
  std::array<SurfaceRow, 4> rows{};
  for (std::size_t r = 0; r < 4; ++r) {
    const TrainingRow read = ReadTrainingRow(cells, int(r));
    SurfaceRow& row = rows[r];
    // Three cells make a row, so row 2 reads cells 6, 7 and 8. An input without a value falls back
    // to ReadLeadingNumber(), so that the row may still have a place on the map; a target has no
    // fallback and stays empty.
    row.input1 = read.cells[0].value_or(ReadLeadingNumber(cells[3 * r]));
    row.input2 = read.cells[1].value_or(ReadLeadingNumber(cells[3 * r + 1]));
    row.target = read.cells[2];
    row.complete = read.complete();
  }
  return rows;
}

QString CoordinateText(double value) {
  std::string text = FormatPattern(value, 4);
  // Only a finite number has the digits and the point that the trimming below relies on.
  if (!std::isfinite(value)) return ToQString(text);
  while (text.back() == '0') text.pop_back();
  // The loop stops at the point, so zeros before it are kept: "10.0000" becomes "10." and then
  // "10". A zero is trimmed to nothing, or to "-" when a tiny negative was rounded, and both read
  // "0".
  if (text.back() == '.') text.pop_back();
  if (text.empty() || text == "-") return QStringLiteral("0");
  return withLeadingZero(text);
}

QString WeightText(double value) {
  // Trailing zeros stay, unlike in CoordinateText(), so 4.65 reads "4.650".
  return withLeadingZero(FormatPattern(value, 3));
}

QString OutputText(double value) {
  return withLeadingZero(FormatPattern(value, 4));
}

QString SurfaceReadOut(const SurfaceParameters& p, double x1, double x2) {
  // The output node's inputs are the two hidden outputs, so its line multiplies its weights by the
  // results of the two lines above it.
  const NodeOutputs out = OutputsAt(p, x1, x2);
  const QString a = CoordinateText(x1);
  const QString b = CoordinateText(x2);
  return QStringLiteral("input 1 = %1, input 2 = %2\n").arg(a, b) +
         sumText(p, NodeId::Hidden1, a, b, out.hidden1) + QLatin1Char('\n') +
         sumText(p, NodeId::Hidden2, a, b, out.hidden2) + QLatin1Char('\n') +
         sumText(p, NodeId::Output, OutputText(out.hidden1), OutputText(out.hidden2), out.output);
}

QString SurfaceMapName(NodeId node) {
  return node == NodeId::Output ? QStringLiteral("Output map")
                                : nodeName(node) + QStringLiteral(" map");
}

QString SurfaceMapTitle(NodeId node) {
  return node == NodeId::Output ? QStringLiteral("Output (ON)")
                                : ToQString(Info(node).caption) + QStringLiteral(" (") +
                                      nodeName(node) + QLatin1Char(')');
}

QString SurfaceMapDescription(NodeId node, const SurfaceParameters& p,
                              const std::array<SurfaceRow, 4>& rows) {
  const QString who = node == NodeId::Output ? QStringLiteral("Output") : nodeName(node);
  std::array<bool, 4> above{};
  QList<int> aboveRows;
  QList<int> blankRows;
  for (int r = 0; r < 4; ++r) {
    const SurfaceRow& row = rows[static_cast<std::size_t>(r)];
    // Skipped before it is judged, so its place in `above` stays false.
    if (!row.complete) {
      blankRows << r;
      continue;
    }
    const double value = OutputOf(OutputsAt(p, row.input1, row.input2), node);
    // Exactly 0.5 is not above, and neither is NaN.
    above[static_cast<std::size_t>(r)] = value > 0.5;
    if (value > 0.5) aboveRows << r;
  }
  QString text;
  // Tells "no row is above" from "there was no complete row to judge".
  const qsizetype shown = 4 - blankRows.size();
  if (aboveRows.isEmpty()) {
    // With rows 0 and 3 above, the last branch gives "Output above 0.5 for rows 0 and 3 (Train 1
    // and Train 4)". "Every row" needs all four complete; three out of three are listed by number.
    text = who + (shown > 0 ? QStringLiteral(" above 0.5 for no row")
                            : QStringLiteral(": no row to show"));
  } else if (aboveRows.size() == 4) {
    text = who + QStringLiteral(" above 0.5 for every row");
  } else {
    text = who + QStringLiteral(" above 0.5 for ") + rowsText(aboveRows);
  }
  if (node == NodeId::Output) {
    text += verdict(above, rows);
  } else {
    const NodeWeights n = WeightsOf(p, node);
    // The sigmoid is 0.5 where its sum is 0, so the line is the sum set to 0. With both weights 0
    // the sum is the bias everywhere, and there is no such line.
    if (n.weight1 == 0 && n.weight2 == 0) {
      text += QStringLiteral(". Both its weights are 0: it puts out the same everywhere");
    } else {
      text += QStringLiteral(". Its 0.5 line: ") + WeightText(n.bias) +
              term(n.weight1, QStringLiteral("input 1")) +
              term(n.weight2, QStringLiteral("input 2")) + QStringLiteral(" = 0");
    }
  }
  if (!blankRows.isEmpty()) {
    text += QStringLiteral(". Hollow: ") + rowsText(blankRows) +
            QStringLiteral(", a cell is not a number");
  }
  return text;
}

QString HiddenSpaceDescription(const SurfaceParameters& p, const std::array<SurfaceRow, 4>& rows) {
  QList<int> trueSide;
  QList<int> falseSide;
  QList<int> blankRows;
  QStringList places;
  bool asked = true;  // every row on the side of its target
  for (int r = 0; r < 4; ++r) {
    const SurfaceRow& row = rows[static_cast<std::size_t>(r)];
    const NodeOutputs out = OutputsAt(p, row.input1, row.input2);
    const QString place = QStringLiteral("%1 at HN(1) %2, HN(2) %3")
                              .arg(rowsText({r}), OutputText(out.hidden1), OutputText(out.hidden2));
    // The place is listed before the row is checked, so hollow rows appear among the places as
    // well.
    places << place.left(1).toUpper() + place.mid(1);
    if (!row.complete) {
      blankRows << r;
      continue;
    }
    const bool above = out.output > 0.5;
    (above ? trueSide : falseSide) << r;
    // One complete row without a target, or on the wrong side of it, clears this for good.
    asked = asked && row.target && (*row.target > 0.5) == above;
  }
  const NodeWeights on = WeightsOf(p, NodeId::Output);
  QString text;
  // Tested first, because a NaN weight is not equal to 0 and would otherwise pass on to the
  // branches that speak of a line and its sides.
  if (!std::isfinite(on.bias) || !std::isfinite(on.weight1) || !std::isfinite(on.weight2)) {
    text = QStringLiteral("The output's line is not drawn: a weight or bias is not finite");
  } else if (on.weight1 == 0 && on.weight2 == 0) {
    text = QStringLiteral(
        "The output's weights are both 0: it has no line and puts out the "
        "same for every row");
  } else if (trueSide.isEmpty() && falseSide.isEmpty()) {
    // Neither side has a row, so all four are incomplete; the next branch can then count on
    // exactly one side being empty.
    text = QStringLiteral("No row to place");
  } else if (trueSide.isEmpty() || falseSide.isEmpty()) {
    text = QStringLiteral("The output's line leaves every row on its %1 side")
               .arg(trueSide.isEmpty() ? QStringLiteral("false") : QStringLiteral("true"));
    if (asked) text += QStringLiteral(", as their targets ask");
  } else {
    // With rows 1 and 2 true: "separates rows 1 and 2 (Train 2 and Train 3) from rows 0 and 3
    // (Train 1 and Train 4)".
    text = QStringLiteral("The output's line separates %1 from %2")
               .arg(rowsText(trueSide), rowsText(falseSide));
    if (asked) text += QStringLiteral(", as their targets ask");
  }
  text += QStringLiteral(". ") + places.join(QStringLiteral("; "));
  if (!blankRows.isEmpty()) {
    text += QStringLiteral(". Hollow: ") + rowsText(blankRows) +
            QStringLiteral(", a cell is not a number");
  }
  return text;
}

}  // namespace quillmere
