#pragma once

#include <array>
#include <memory>
#include <vector>

#include "lab/rule.h"
#include "lab/trained_rows.h"

struct fann;

namespace quillmere {

// The trainer of a FANN rule (fann-incremental, fann-batch, fann-rprop, fann-quickprop): FANN's
// own 2-2-1 network with the logistic sigmoid, every other setting FANN's default but the rate and
// momentum, trained by one fann_train_epoch an epoch on the rows.
std::unique_ptr<EpochTrainer> MakeFannTrainer(const RuleSettings& settings,
                                              const std::vector<TrainedRow>& rows,
                                              const std::array<double, kParameterCount>& start);

// Sets the nine connection weights of a 2-2-1 FANN network to `values`, by Parameter.
void SetFannWeights(fann* ann, const std::array<double, kParameterCount>& values);

// The nine connection weights of a 2-2-1 FANN network, as the lab's network (Output and Delta 0).
Network ReadFannWeights(fann* ann);

// A momentum below 1 as the float FANN keeps it in, still below 1: the nearest float below 1 for
// a momentum that would round up to 1 there.
float FannMomentum(double momentum);

}  // namespace quillmere
