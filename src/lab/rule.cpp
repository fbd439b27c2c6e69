#include "lab/rule.h"

#include <utility>

#include "lab/fann_rules.h"
#include "lab/textbook_rules.h"
#include "lab/trained_rows.h"

namespace quillmere {

std::unique_ptr<EpochTrainer> MakeEpochTrainer(const RuleSettings& settings,
                                               const std::array<std::string, 12>& cells,
                                               const std::array<double, kParameterCount>& start) {
  std::vector<TrainedRow> rows = ReadTrainedRows(cells);
  switch (settings.rule) {
    case Rule::Window:
      return nullptr;
    case Rule::Online:
      return MakeOnlineTrainer(settings, std::move(rows), start);
    case Rule::Batch:
      return MakeBatchTrainer(settings, std::move(rows), start);
    case Rule::FannIncremental:
    case Rule::FannBatch:
    case Rule::FannRprop:
    case Rule::FannQuickprop:
      return MakeFannTrainer(settings, rows, start);
  }
  return nullptr;
}

}  // namespace quillmere
