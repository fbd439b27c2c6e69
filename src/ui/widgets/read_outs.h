#pragma once

// The read-outs: what the window says about its numbers in tooltips and to assistive technology,
// worked out from the network and the texts alone, so that they never change either.

#include <QString>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drawing/diagram_geometry.h"
#include "model/network.h"
#include "model/parameters.h"

namespace quillmere {

// A UTF-8 text as a QString.
QString ToQString(std::string_view text);

// The shortest text that reads back as exactly `value` ("0.30000000000000004", "NaN").
QString ExactText(double value);

// The logical input (1 or 2) of output row `row` (0 to 3), as the Test command evaluates it.
int RowInput(int row, int input);

// The parameter's name, " = " and its value at full precision.
QString WeightReadOut(const Network& net, Parameter p);

// "row 1 (Train 2)": a row by the number the ranking list shows (0 to 3) and by the caption of
// the training table (Train 1 to Train 4).
QString RowWords(int row);

// Output row `row`: its inputs, the network's output for them (worked out on a copy, so the
// network's own outputs stay as the last pass left them) and the target cell's text.
QString RowReadOut(const Network& net, int row, const QString& targetText);

// The node or link of the diagram under the mouse: a node's bias, output and delta, a link's
// weight and its ends; empty for DiagramItem::None.
QString DiagramReadOut(const Network& net, DiagramItem item);

// Accessible names and descriptions.
QString TrainCellName(int index);           // "Train 2 target"
QString RowErrorName(int row);              // "Error of row 1 (Train 2)"
QString RowErrorDescription(int row);       // what the row's error measures
QString RowInputName(int row, int input);   // "Row 1 (Train 2) input 2"
QString WeightLabelName(Parameter p);       // the parameter's name and " value"
QString WeightBarDescription(Parameter p);  // how the bar sets the weight or bias, also its tip

// The training cell most likely to have driven the network beyond what a number can hold: of the
// four target cells (every test reads them) and the cells of `trainedRows`, the one whose number
// (read leniently) lies furthest outside 0 to 1, the first of equals; nothing when all lie within.
std::optional<int> LikelyCauseCell(const std::array<std::string, 12>& cells,
                                   std::span<const int> trainedRows);

// The notice when a weight, a bias or the error is no longer a finite number: what happened, the
// likely cause (cell `cause`, which holds `causeText`) and how to start again.
QString BreakdownNotice(bool weightsBroken, std::optional<int> cause, const QString& causeText);

// The notice when a run trained neither of its two chosen rows, `worst` and `second`, because
// each has a cell that is not a number.
QString UntrainedRunNotice(int worst, int second);

}  // namespace quillmere
