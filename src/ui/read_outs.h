#pragma once

// The read-outs: what the window says about its numbers in tooltips and to assistive technology,
// worked out from the network and the texts alone, so that they never change either.

#include <QString>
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

// "HN(1).Weight(1) = 0.25": the parameter's value at full precision.
QString WeightReadOut(const Network& net, Parameter p);

// Output row `row`: its inputs, the network's output for them (worked out on a copy, so the
// network's own outputs stay as the last pass left them) and the target cell's text.
QString RowReadOut(const Network& net, int row, const QString& targetText);

// The node or link of the diagram under the mouse: a node's bias, output and delta, a link's
// weight and its ends; empty for DiagramItem::None.
QString DiagramReadOut(const Network& net, DiagramItem item);

// Accessible names and descriptions.
QString TrainCellName(int index);           // "Train 2 target"
QString RowErrorName(int row);              // "Error of row 1"
QString RowErrorDescription(int row);       // what the row's error measures
QString RowInputName(int row, int input);   // "Row 1 input 2"
QString WeightLabelName(Parameter p);       // "HN(1).Weight(1) value"
QString WeightBarDescription(Parameter p);  // how the bar sets the weight or bias

}  // namespace quillmere
