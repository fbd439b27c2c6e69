// The textbook rules, online and batch, against the same arithmetic written out weight by weight:
// every weight and bias the same bits after every epoch, with and without momentum, on the rows
// that train and on no others.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "fixtures/network_fixtures.h"
#include "lab/lab_options.h"
#include "lab/rule.h"
#include "lab/start.h"

namespace quillmere {
namespace {

using Values = std::array<double, kParameterCount>;
using Cells = std::array<std::string, 12>;

// The nine numbers by name, in the order of Parameter.
struct Named {
  double h1w1 = 0, h1w2 = 0, h2w1 = 0, h2w2 = 0, ow1 = 0, ow2 = 0, h1b = 0, h2b = 0, ob = 0;
};

Named named(const Values& v) {
  return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
}
Values values(const Named& n) {
  return {n.h1w1, n.h1w2, n.h2w1, n.h2w2, n.ow1, n.ow2, n.h1b, n.h2b, n.ob};
}

struct Row {
  double x1, x2, t;
};

double sigmoid(double x) {
  return 1.0 / (1.0 + std::exp(-x));
}

// The nine products δ × input of one row. The sums add the bias, then input 1's term, then
// input 2's, as the model's forward pass does.
Named gradient(const Named& n, const Row& r) {
  const double h1 = sigmoid(n.h1b + r.x1 * n.h1w1 + r.x2 * n.h1w2);
  const double h2 = sigmoid(n.h2b + r.x1 * n.h2w1 + r.x2 * n.h2w2);
  const double o = sigmoid(n.ob + h1 * n.ow1 + h2 * n.ow2);
  const double dO = (r.t - o) * o * (1 - o);
  const double d1 = h1 * (1 - h1) * n.ow1 * dO;
  const double d2 = h2 * (1 - h2) * n.ow2 * dO;
  return {d1 * r.x1, d1 * r.x2, d2 * r.x1, d2 * r.x2, dO * h1, dO * h2, d1, d2, dO};
}

// A network trained by hand: its numbers and the last change of each.
struct ByHand {
  Named net;
  Named last;
  double eta;
  double momentum;

  void step(double& w, double& change, double g) const {
    change = eta * g + momentum * change;
    w += change;
  }
  void update(const Named& g) {
    step(net.h1w1, last.h1w1, g.h1w1);
    step(net.h1w2, last.h1w2, g.h1w2);
    step(net.h2w1, last.h2w1, g.h2w1);
    step(net.h2w2, last.h2w2, g.h2w2);
    step(net.ow1, last.ow1, g.ow1);
    step(net.ow2, last.ow2, g.ow2);
    step(net.h1b, last.h1b, g.h1b);
    step(net.h2b, last.h2b, g.h2b);
    step(net.ob, last.ob, g.ob);
  }
  void onlineEpoch(const std::vector<Row>& rows) {
    for (const Row& r : rows) update(gradient(net, r));
  }
  void batchEpoch(const std::vector<Row>& rows) {
    Named sum;
    for (const Row& r : rows) {
      const Named g = gradient(net, r);
      sum.h1w1 += g.h1w1;
      sum.h1w2 += g.h1w2;
      sum.h2w1 += g.h2w1;
      sum.h2w2 += g.h2w2;
      sum.ow1 += g.ow1;
      sum.ow2 += g.ow2;
      sum.h1b += g.h1b;
      sum.h2b += g.h2b;
      sum.ob += g.ob;
    }
    update(sum);
  }
};

// A table whose inputs are not 0 and 1, so that an input used in the wrong place shows.
const Cells kOddTable = {"0.3",  "-1.5", "0.8", "2",    "0.25", "0.1",
                         "-0.7", "1",    "0.6", "1.25", "-0.4", "0.35"};
const std::vector<Row> kOddRows = {
    {0.3, -1.5, 0.8}, {2, 0.25, 0.1}, {-0.7, 1, 0.6}, {1.25, -0.4, 0.35}};
const std::vector<Row> kXorRows = {{0, 0, 0.1}, {0, 1, 0.9}, {1, 0, 0.9}, {1, 1, 0.1}};

// The XOR table with row 1's target not a number: the rows 0, 2 and 3 train.
Cells xorWithoutRow1() {
  Cells cells = PresetCells(Preset::Xor);
  cells[5] = "0.9 x";
  return cells;
}

struct Case {
  const char* name;
  Rule rule;
  double eta;
  double momentum;
  Cells cells;
  std::vector<Row> rows;  // the rows that train, by hand
};

std::vector<Case> cases() {
  const Cells xorCells = PresetCells(Preset::Xor);
  const std::vector<Row> xorLess1 = {kXorRows[0], kXorRows[2], kXorRows[3]};
  std::vector<Case> all;
  for (Rule rule : {Rule::Online, Rule::Batch}) {
    all.push_back({"xor", rule, 0.7, 0.0, xorCells, kXorRows});
    all.push_back({"xor with momentum", rule, 0.7, 0.9, xorCells, kXorRows});
    all.push_back({"odd table, large rate", rule, 2.5, 0.5, kOddTable, kOddRows});
    all.push_back({"row 1 skipped", rule, 1.1, 0.3, xorWithoutRow1(), xorLess1});
  }
  return all;
}

TEST(TextbookRules, TrainAsTheArithmeticByHandEveryEpoch) {
  StartPlan plan;
  plan.range = 4.0f;
  for (const Case& c : cases()) {
    for (std::uint64_t index : {0u, 1u, 2u}) {
      SCOPED_TRACE(testing::Message()
                   << Info(c.rule).name << ", " << c.name << ", start " << index);
      const Values start = DrawStart(plan, index);
      auto trainer = MakeEpochTrainer({c.rule, c.eta, c.momentum}, c.cells, start);
      ASSERT_NE(trainer, nullptr);
      ByHand hand{named(start), Named{}, c.eta, c.momentum};
      for (int epoch = 1; epoch <= 40; ++epoch) {
        ASSERT_EQ(trainer->TrainEpoch(), static_cast<long long>(c.rows.size()));
        if (c.rule == Rule::Online) {
          hand.onlineEpoch(c.rows);
        } else {
          hand.batchEpoch(c.rows);
        }
        ASSERT_EQ(fixtures::WeightBits(fixtures::weightsOf(trainer->Net())),
                  fixtures::WeightBits(values(hand.net)))
            << "epoch " << epoch;
      }
    }
  }
}

}  // namespace
}  // namespace quillmere
