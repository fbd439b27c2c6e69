#include "network.h"

#include <cmath>

#include "single.h"

namespace quillmere {
namespace {

// The training step's constants are single-precision values widened to double.
constexpr double kRateOffset = static_cast<double>(0.3f);   // 0.300000012
constexpr double kDecayScale = static_cast<double>(2e-5f);  // 0.0000199999995
constexpr double kDeltaCap = static_cast<double>(0.15f);    // 0.150000006
constexpr float kDeltaCapSingle = 0.15f;
constexpr double kNoDecayAbove = 0.99999;
constexpr double kDamping = 0.75;

}  // namespace

void ScaleNode(NodeRecord& node, double factor) {
  node.Bias *= factor;
  node.weights[0] *= factor;
  node.weights[1] *= factor;
}

void ScaleNetwork(Network& net, double factor) {
  if (factor > kNoDecayAbove) factor = 1.0;
  ScaleNode(net.ON, factor);
  ScaleNode(net.hidden[0], factor);
  ScaleNode(net.hidden[1], factor);
}

void DampNode(NodeRecord& node) {
  node.Bias *= kDamping;
  node.weights[0] *= kDamping;
  node.weights[1] *= kDamping;
  node.Output *= kDamping;
  node.Delta *= kDamping;
}

void DampNetwork(Network& net) {
  DampNode(net.ON);
  DampNode(net.hidden[0]);
  DampNode(net.hidden[1]);
}

double Activation(double value) { return 1.0 / (1.0 + std::exp(value * -1.0)); }

double Evaluate(Network& net, double input1, double input2) {
  for (NodeRecord& h : net.hidden) {
    h.Output = Activation(h.Bias + h.weights[0] * input1 + h.weights[1] * input2);
  }
  NodeRecord& on = net.ON;
  on.Output = Activation(on.Bias + on.weights[0] * net.hidden[0].Output +
                         on.weights[1] * net.hidden[1].Output);
  return on.Output;
}

void TrainStep(Network& net, double learnRate, double input1, double input2, double target) {
  const double eta = learnRate;

  // Weight decay: shrinks the network only while the rate is far from its floor of 0.3.
  const double off = eta - kRateOffset;
  const double offSquared = off * off;
  ScaleNetwork(net, 1.0 - offSquared * offSquared * kDecayScale);

  // Forward pass (inputs before weights, as the step has always multiplied them).
  NodeRecord& h1 = net.hidden[0];
  NodeRecord& h2 = net.hidden[1];
  NodeRecord& on = net.ON;
  h1.Output = Activation(h1.Bias + input1 * h1.weights[0] + input2 * h1.weights[1]);
  h2.Output = Activation(h2.Bias + input1 * h2.weights[0] + input2 * h2.weights[1]);
  on.Output = Activation(on.Bias + h1.Output * on.weights[0] + h2.Output * on.weights[1]);

  // Output error term: the sigmoid's derivative o(1 - o) times the error, capped from above
  // only, the cap compared in single precision.
  const double o = on.Output;
  on.Delta = o * (1.0 - o) * (target - o) * (eta * 0.5);
  if (ToSingle(on.Delta) > kDeltaCapSingle) on.Delta = kDeltaCap;

  // Hidden error terms, back-propagated through the output weights as they were before this
  // step, capped on both sides.
  for (int i = 0; i < 2; ++i) {
    NodeRecord& h = net.hidden[static_cast<std::size_t>(i)];
    const double hOut = h.Output;
    h.Delta = hOut * (1.0 - hOut) * (on.weights[static_cast<std::size_t>(i)] * on.Delta) * eta;
    if (h.Delta > kDeltaCap) {
      h.Delta = kDeltaCap;
    } else if (h.Delta < -kDeltaCap) {
      h.Delta = -kDeltaCap;
    }
  }

  // Hidden updates.
  for (NodeRecord& h : net.hidden) {
    h.Bias = h.Bias + eta * h.Delta;
    h.weights[0] = h.weights[0] + eta * input1 * h.Delta;
    h.weights[1] = h.weights[1] + eta * input2 * h.Delta;
  }

  // Output updates, with the hidden outputs of this step's forward pass.
  on.Bias = on.Bias + eta * on.Delta;
  on.weights[0] = on.weights[0] + eta * h1.Output * on.Delta;
  on.weights[1] = on.weights[1] + eta * h2.Output * on.Delta;
}

}  // namespace quillmere
