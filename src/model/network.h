#pragma once

#include <array>
#include <cassert>

namespace quillmere {

// One node of the 2-2-1 network.
struct NodeRecord {
  double Bias = 0.0;  // added to the weighted input sum; trained like a weight on input 1
  std::array<double, 2> weights{};  // incoming weights; reach them as Weight(1) and Weight(2)
  double Output = 0.0;              // activation from the most recent forward pass
  double Delta = 0.0;  // error term of the most recent training step, times the learning rate

  // Weight(j), j = 1 or 2: in a hidden node it multiplies network input j, in the output node
  // the output of hidden node j.
  double& Weight(int j) {
    assert(j == 1 || j == 2);
    return weights[static_cast<std::size_t>(j - 1)];
  }
  double Weight(int j) const {
    assert(j == 1 || j == 2);
    return weights[static_cast<std::size_t>(j - 1)];
  }
};

// The whole network: two hidden nodes and the output node. The three records share one
// cache-line-aligned block, so a training step touches as few lines as possible.
struct alignas(64) Network {
  std::array<NodeRecord, 2> hidden{};  // HN(1) and HN(2)
  NodeRecord ON;                       // the output node

  // HN(i), i = 1 or 2.
  NodeRecord& HN(int i) {
    assert(i == 1 || i == 2);
    return hidden[static_cast<std::size_t>(i - 1)];
  }
  const NodeRecord& HN(int i) const {
    assert(i == 1 || i == 2);
    return hidden[static_cast<std::size_t>(i - 1)];
  }
};

// Multiplies the node's bias and both weights by factor; Output and Delta stay.
void ScaleNode(NodeRecord& node, double factor);

// ScaleNode on ON, HN(1), HN(2); a factor above 0.99999 counts as exactly 1.
void ScaleNetwork(Network& net, double factor);

// Multiplies bias, both weights, Output and Delta of the node by 0.75.
void DampNode(NodeRecord& node);

// DampNode on ON, HN(1), HN(2).
void DampNetwork(Network& net);

// Every error term 0, as a network starts again (Reset Weights, a restored report).
void ClearDeltas(Network& net);

// The logistic sigmoid 1 / (1 + e^-value): 0 where e^-value overflows, 1 for large values.
double Activation(double value);

// What one forward pass computes: each node's bias plus its weighted inputs, and its output.
struct ForwardPass {
  double sum1 = 0, sum2 = 0, sumO = 0;  // HN(1), HN(2), ON
  double out1 = 0, out2 = 0, output = 0;
};

// The forward pass for one pair of inputs, changing nothing: the one the Test command, the
// training step and the read-outs all compute.
ForwardPass Forward(const Network& net, double input1, double input2);

// Forward pass for one pair of inputs; stores every node's Output and returns ON.Output.
double Evaluate(Network& net, double input1, double input2);

// One back-propagation step on the row (input1, input2) -> target with learning rate learnRate:
// weight decay, forward pass, capped error terms, then the updates of every bias and weight.
void TrainStep(Network& net, double learnRate, double input1, double input2, double target);

// Every number one training step computes, as it computed them: what a learner reads to follow
// the step. Nodes are indexed HN(1), HN(2), ON.
struct StepRecord {
  double learnRate = 0, input1 = 0, input2 = 0, target = 0;
  double decayFactor = 1;            // 1 - (rate - 0.3)^4 x 0.00002
  bool decayActed = false;           // false when the factor counted as 1
  Network before;                    // the network as the step found it
  Network decayed;                   // after the decay: the numbers the forward pass used
  std::array<double, 3> sums{};      // bias plus weighted inputs
  std::array<double, 3> outputs{};   // the sigmoid of each sum
  std::array<double, 3> rawTerms{};  // the error terms before their caps
  std::array<bool, 3> capped{};      // whether a cap replaced the term
  std::array<double, 3> terms{};     // the error terms as the updates used them (the Deltas)
  // What each update added, by Parameter: the rate times the input times the node's term.
  std::array<double, 9> changes{};
  Network after;  // the network the step left
};

// The same step, with the same bits, that also fills `record`.
void TrainStep(Network& net, double learnRate, double input1, double input2, double target,
               StepRecord& record);

}  // namespace quillmere
