/*
 * Writes lab results as CSV text: the header and the lines walk kParameters in the same order,
 * which keeps each start value under its own name.
 */
#include "lab/lab_csv.h"

#include "model/parameters.h"
#include "text/number_text.h"

namespace quillmere {

std::string CsvHeader() {
  std::string header = "start,learnt,runs,largest_error,class";
  for (const ParameterInfo& p : kParameters) {
    header += ',';
    header += p.name;
  }
  return header + '\n';
}

std::string CsvLine(const StartResult& result) {
  std::string line = std::to_string(result.index);
  // Start 7, learnt at run 312, begins "7,1,312,".
  line += result.learnt ? ",1," : ",0,";
  line += std::to_string(result.runs);
  line += ',';
  line += result.shown.totalError;
  line += ',';
  line += FailureClassName(result.failure);
  for (const ParameterInfo& p : kParameters) {
    line += ',';
    line += RoundTripText(result.start[Index(p.id)]);
  }
  return line + '\n';
}

}  // namespace quillmere
