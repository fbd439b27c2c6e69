#pragma once

#include <string>

#include "lab/start.h"

namespace quillmere {

// The CSV of a lab run: this header, then one line per start in start order.
// start,learnt,runs,steps,largest_error,class,HN(1).Weight(1),...,ON.Bias; the third column is
// named for the rule's unit ("runs" or "epochs").
std::string CsvHeader(const StartPlan& plan);

// start (from 0), learnt (1 or 0), the run or epoch at which it was learnt (or the cap), the row
// updates until then, the last total-error text, the class (empty when learnt), then the nine
// start values as their shortest round-trip texts, in the report's order. Ends in '\n'.
std::string CsvLine(const StartPlan& plan, const StartOutcome& outcome);

}  // namespace quillmere
