#pragma once

// One training step in words, with the numbers plugged in: the row, the rate and the decay, the
// forward pass, the error terms and their caps, and the nine changes with the term that made
// each. Every number shown is one the step computed (four decimals); the same line with each
// number's shortest exact text goes in its tooltip.

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "commands/run_steps.h"
#include "model/network.h"

namespace quillmere {

// What one line of a step says.
struct StepLine {
  QString text;                 // four decimals
  QString exact;                // the same with every number's shortest exact text
  std::vector<double> numbers;  // the numbers in the line, in the order they appear
  QStringList shown;            // how the text writes each of them (a term's sign stands apart)
  QStringList exactShown;       // how the tooltip writes each of them
};

// A number with `decimals` places, a leading zero and the real minus sign: "0.5930", "−1.2500".
QString StepNumberText(double value, int decimals = 4);

// The lines of step `index` (from 0) of `count`, a step on training row `row`.
QList<StepLine> DescribeStep(const StepRecord& step, int row, int index, int count);

// What the run chose: "List1 ranked .1234 0, .2345 1, .5000 2, .7000 3: row 3 (Train 4), the
// worst, trains 32 steps, then row 2 (Train 3) 24 steps."
QString DescribeRunChoice(const RunSteps& run);

// What this rule does that plain gradient descent does not, in one paragraph.
QString RuleExplanation();

}  // namespace quillmere
