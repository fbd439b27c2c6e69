#pragma once

#include <array>
#include <memory>
#include <vector>

#include "lab/rule.h"
#include "lab/trained_rows.h"

namespace quillmere {

// Textbook back-propagation (Rumelhart, Hinton and Williams) with momentum, one update per row.
std::unique_ptr<EpochTrainer> MakeOnlineTrainer(const RuleSettings& settings,
                                                std::vector<TrainedRow> rows,
                                                const std::array<double, kParameterCount>& start);

// The same terms summed over an epoch's rows, from the weights at its start: one update an epoch.
std::unique_ptr<EpochTrainer> MakeBatchTrainer(const RuleSettings& settings,
                                               std::vector<TrainedRow> rows,
                                               const std::array<double, kParameterCount>& start);

}  // namespace quillmere
