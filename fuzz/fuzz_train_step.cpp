// TrainStep and Evaluate on arbitrary doubles and learning rates: no undefined behaviour; every
// output is in [0, 1], or not a number exactly when the weighted sum it came from is not a number;
// and from moderate values (all finite and at most 1000 in size, a rate from 0 to 100) a step
// leaves every number of the network finite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/network.h"

namespace {

using quillmere::Network;
using quillmere::NodeRecord;

void check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "%s does not hold\n", property);
  std::abort();
}

bool inUnitRange(double v) {
  return v >= 0.0 && v <= 1.0;
}

// Every output in [0, 1] or not a number.
void checkOutputs(const Network& net) {
  for (const NodeRecord* node : {&net.hidden[0], &net.hidden[1], &net.ON}) {
    check(std::isnan(node->Output) || inUnitRange(node->Output), "outputs lie in [0, 1]");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double v[13] = {};
  std::memcpy(v, data, size < sizeof v ? size : sizeof v);
  Network net;
  int k = 0;
  for (NodeRecord* node : {&net.hidden[0], &net.hidden[1], &net.ON}) {
    node->Bias = v[k++];
    node->weights[0] = v[k++];
    node->weights[1] = v[k++];
  }
  const double in1 = v[9], in2 = v[10], target = v[11], eta = v[12];

  bool moderate = eta >= 0.0 && eta <= 100.0;
  for (int i = 0; i < 12; ++i) moderate = moderate && std::fabs(v[i]) <= 1000.0;

  // Evaluate: each output is NaN exactly when its sum is.
  const Network before = net;
  const double result = quillmere::Evaluate(net, in1, in2);
  check(result == net.ON.Output || (std::isnan(result) && std::isnan(net.ON.Output)),
        "Evaluate returns ON.Output");
  for (int i = 0; i < 2; ++i) {
    const NodeRecord& h = before.hidden[static_cast<std::size_t>(i)];
    const double sum = h.Bias + h.weights[0] * in1 + h.weights[1] * in2;
    const double out = net.hidden[static_cast<std::size_t>(i)].Output;
    check(std::isnan(out) == std::isnan(sum), "a hidden output is NaN only for a NaN sum");
  }
  const double outSum = before.ON.Bias + before.ON.weights[0] * net.hidden[0].Output +
                        before.ON.weights[1] * net.hidden[1].Output;
  check(std::isnan(net.ON.Output) == std::isnan(outSum), "the output is NaN only for a NaN sum");
  checkOutputs(net);

  quillmere::TrainStep(net, eta, in1, in2, target);
  checkOutputs(net);
  check(std::isnan(net.ON.Delta) || net.ON.Delta <= static_cast<double>(0.15f),
        "the output error term is capped from above");
  for (const NodeRecord& h : net.hidden) {
    check(std::isnan(h.Delta) || std::fabs(h.Delta) <= static_cast<double>(0.15f),
          "hidden error terms are capped on both sides");
  }
  if (moderate) {
    for (const NodeRecord* node : {&net.hidden[0], &net.hidden[1], &net.ON}) {
      check(std::isfinite(node->Bias) && std::isfinite(node->weights[0]) &&
                std::isfinite(node->weights[1]) && std::isfinite(node->Output) &&
                std::isfinite(node->Delta),
            "a step from moderate values stays finite");
    }
  }
  quillmere::Evaluate(net, in1, in2);
  checkOutputs(net);
  return 0;
}
