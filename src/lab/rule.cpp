#include "lab/rule.h"

#include <utility>

#include "lab/textbook_rules.h"
#include "lab/trained_rows.h"

namespace quillmere {

std::unique_ptr<EpochTrainer> MakeEpochTrainer(const RuleSettings& settings,
                                               const std::array<std::string, 12>& cells,
                                               const std::array<double, kParameterCount>& start) {
  std::vector<TrainedRow> rows = ReadTrainedRows(cells);
  switch (settings.rule) {
    case Rule::Online:
      return MakeOnlineTrainer(settings, std::move(rows), start);
    case Rule::Batch:
      return MakeBatchTrainer(settings, std::move(rows), start);
    default:
      return nullptr;
  }
}

}  // namespace quillmere
