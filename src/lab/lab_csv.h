#pragma once

#include <string>

#include "lab/start.h"

namespace quillmere {

// The CSV of a lab run: this header, then one line per start in start order.
// start,learnt,runs,largest_error,class,HN(1).Weight(1),...,ON.Bias
std::string CsvHeader();

// start (from 0), learnt (1 or 0), runs (the run at which it was learnt, or the cap), the last
// total-error text, the class (empty when learnt), then the nine start values as their shortest
// round-trip texts, in the report's order. Ends in '\n'.
std::string CsvLine(const StartResult& result);

}  // namespace quillmere
