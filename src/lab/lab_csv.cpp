#include "lab/lab_csv.h"

#include "model/parameters.h"
#include "text/number_text.h"

namespace quillmere {

std::string CsvHeader(const StartPlan& plan) {
  std::string header = "start,learnt,";
  header += Info(plan.rule.rule).unit;
  header += ",steps,largest_error,class";
  for (const ParameterInfo& p : kParameters) {
    header += ',';
    header += p.name;
  }
  return header + '\n';
}

std::string CsvLine(const StartPlan& plan, const StartOutcome& outcome) {
  std::string line = std::to_string(outcome.index);
  line += outcome.learnt ? ",1," : ",0,";
  line += std::to_string(outcome.units);
  line += ',';
  line += std::to_string(outcome.steps);
  line += ',';
  line += outcome.errorText;
  line += ',';
  line += FailureClassName(outcome.failure);
  const std::array<double, kParameterCount> start = DrawStart(plan, outcome.index);
  for (const ParameterInfo& p : kParameters) {
    line += ',';
    line += RoundTripText(start[Index(p.id)]);
  }
  return line + '\n';
}

}  // namespace quillmere
