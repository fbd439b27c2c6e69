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

void ClearDeltas(Network& net) {
  net.hidden[0].Delta = 0;
  net.hidden[1].Delta = 0;
  net.ON.Delta = 0;
}

namespace {

// e^-value, the exponential of value x -1: the first half of the sigmoid.
double expOfMinus(double value) {
  return std::exp(value * -1.0);
}

// 1 / (1 + e), the second half of the sigmoid, given e = e^-value.
double logistic(double e) {
  return 1.0 / (1.0 + e);
}

}  // namespace

double Activation(double value) {
  return logistic(expOfMinus(value));
}

namespace {

// The forward pass, inlined into Evaluate and the training step: called, it made the step about a
// quarter slower.
[[gnu::always_inline]] inline ForwardPass forward(const Network& net, double input1,
                                                  double input2) {
  const NodeRecord& h1 = net.hidden[0];
  const NodeRecord& h2 = net.hidden[1];
  const NodeRecord& on = net.ON;
  ForwardPass pass;
  // Inputs before weights, as the step has always multiplied them. Both hidden exponentials
  // are formed before either division, so that the two independent calls follow each other
  // directly; the output node needs both results.
  pass.sum1 = h1.Bias + input1 * h1.weights[0] + input2 * h1.weights[1];
  pass.sum2 = h2.Bias + input1 * h2.weights[0] + input2 * h2.weights[1];
  const double e1 = expOfMinus(pass.sum1);
  const double e2 = expOfMinus(pass.sum2);
  pass.out1 = logistic(e1);
  pass.out2 = logistic(e2);
  pass.sumO = on.Bias + pass.out1 * on.weights[0] + pass.out2 * on.weights[1];
  pass.output = Activation(pass.sumO);
  return pass;
}

}  // namespace

ForwardPass Forward(const Network& net, double input1, double input2) {
  return forward(net, input1, input2);
}

double Evaluate(Network& net, double input1, double input2) {
  const ForwardPass pass = forward(net, input1, input2);
  net.hidden[0].Output = pass.out1;
  net.hidden[1].Output = pass.out2;
  net.ON.Output = pass.output;
  return pass.output;
}

namespace {

// Whether a hidden error term lies beyond the cap on either side, compared in double precision.
bool beyondHiddenCap(double delta) {
  return delta > kDeltaCap || delta < -kDeltaCap;
}

// A hidden error term limited to [-cap, cap], compared in double precision.
double capHiddenDelta(double delta) {
  if (delta > kDeltaCap) return kDeltaCap;
  if (delta < -kDeltaCap) return -kDeltaCap;
  return delta;
}

}  // namespace

namespace {

// What the plain step records: nothing, so that it compiles to the bare arithmetic.
struct NoRecord {
  void start(const Network&, double, double, double, double) {}
  void decay(double, bool, const Network&) {}
  void forward(double, double, double, double, double, double) {}
  void term(int, double, bool, double) {}
  void changes(const std::array<double, 9>&) {}
  void finish(const Network&) {}
};

// Fills a StepRecord as the step goes.
struct FullRecord {
  StepRecord& r;
  void start(const Network& net, double eta, double input1, double input2, double target) {
    r.learnRate = eta;
    r.input1 = input1;
    r.input2 = input2;
    r.target = target;
    r.before = net;
  }
  void decay(double factor, bool acted, const Network& net) {
    r.decayFactor = factor;
    r.decayActed = acted;
    r.decayed = net;
  }
  void forward(double sum1, double sum2, double sumO, double out1, double out2, double o) {
    r.sums = {sum1, sum2, sumO};
    r.outputs = {out1, out2, o};
  }
  void term(int node, double raw, bool capped, double used) {
    const auto at = static_cast<std::size_t>(node);
    r.rawTerms[at] = raw;
    r.capped[at] = capped;
    r.terms[at] = used;
  }
  void changes(const std::array<double, 9>& c) { r.changes = c; }
  void finish(const Network& net) { r.after = net; }
};

template <class Record>
void trainStep(Network& net, double learnRate, double input1, double input2, double target,
               Record& record) {
  const double eta = learnRate;
  record.start(net, eta, input1, input2, target);

  // Weight decay: shrinks the network only while the rate is far from its floor of 0.3. A
  // factor that counts as 1 would multiply every number by 1, which changes no bit.
  const double off = eta - kRateOffset;
  const double offSquared = off * off;
  const double factor = 1.0 - offSquared * offSquared * kDecayScale;
  const bool decays = !(factor > kNoDecayAbove);
  if (decays) ScaleNetwork(net, factor);
  record.decay(factor, decays, net);

  // The forward pass. Every number is read once and kept in a local until the records are
  // written at the end.
  const ForwardPass pass = forward(net, input1, input2);
  const double out1 = pass.out1, out2 = pass.out2, o = pass.output;
  NodeRecord& h1 = net.hidden[0];
  NodeRecord& h2 = net.hidden[1];
  NodeRecord& on = net.ON;
  const double b1 = h1.Bias, w11 = h1.weights[0], w12 = h1.weights[1];
  const double b2 = h2.Bias, w21 = h2.weights[0], w22 = h2.weights[1];
  const double bo = on.Bias, wo1 = on.weights[0], wo2 = on.weights[1];
  record.forward(pass.sum1, pass.sum2, pass.sumO, out1, out2, o);

  // Output error term: the sigmoid's derivative o(1 - o) times the error, capped from above
  // only, the cap compared in single precision.
  const double rawO = o * (1.0 - o) * (target - o) * (eta * 0.5);
  const bool cappedO = ToSingle(rawO) > kDeltaCapSingle;
  const double deltaO = cappedO ? kDeltaCap : rawO;

  // Hidden error terms, back-propagated through the output weights as they were before this
  // step, capped on both sides: h(1 - h) times the share of the output's error term.
  const double raw1 = out1 * (1.0 - out1) * (wo1 * deltaO) * eta;
  const double raw2 = out2 * (1.0 - out2) * (wo2 * deltaO) * eta;
  const double delta1 = capHiddenDelta(raw1);
  const double delta2 = capHiddenDelta(raw2);
  record.term(0, raw1, beyondHiddenCap(raw1), delta1);
  record.term(1, raw2, beyondHiddenCap(raw2), delta2);
  record.term(2, rawO, cappedO, deltaO);

  // The nine changes, in the order of the window's parameters: the hidden nodes' weights, the
  // output's weights, then the three biases; each is the rate times its input times the term.
  const std::array<double, 9> change = {
      eta * input1 * delta1, eta * input2 * delta1, eta * input1 * delta2,
      eta * input2 * delta2, eta * out1 * deltaO,   eta * out2 * deltaO,
      eta * delta1,          eta * delta2,          eta * deltaO,
  };
  record.changes(change);

  // Hidden updates.
  h1.Bias = b1 + change[6];
  h1.weights[0] = w11 + change[0];
  h1.weights[1] = w12 + change[1];
  h2.Bias = b2 + change[7];
  h2.weights[0] = w21 + change[2];
  h2.weights[1] = w22 + change[3];

  // Output updates, with the hidden outputs of this step's forward pass.
  on.Bias = bo + change[8];
  on.weights[0] = wo1 + change[4];
  on.weights[1] = wo2 + change[5];

  h1.Output = out1;
  h2.Output = out2;
  on.Output = o;
  h1.Delta = delta1;
  h2.Delta = delta2;
  on.Delta = deltaO;
  record.finish(net);
}

}  // namespace

void TrainStep(Network& net, double learnRate, double input1, double input2, double target) {
  NoRecord none;
  trainStep(net, learnRate, input1, input2, target, none);
}

void TrainStep(Network& net, double learnRate, double input1, double input2, double target,
               StepRecord& record) {
  FullRecord full{record};
  trainStep(net, learnRate, input1, input2, target, full);
}

}  // namespace quillmere
