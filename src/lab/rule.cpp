#include "lab/rule.h"

namespace quillmere {

std::unique_ptr<EpochTrainer> MakeEpochTrainer(const RuleSettings&,
                                               const std::array<std::string, 12>&,
                                               const std::array<double, kParameterCount>&) {
  return nullptr;  // placeholder until the rules land
}

}  // namespace quillmere
