// The FANN rules against FANN called directly: the same network built by hand with FANN's API and
// trained by fann_train_epoch on the same rows has the same nine weights after every epoch, to
// the bit; and the lab's parameters land on the connections they name.
#include "lab/fann_rules.h"

#include <doublefann.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/network_fixtures.h"
#include "lab/lab_options.h"
#include "lab/rule.h"
#include "lab/start.h"

namespace quillmere {
namespace {

using Values = std::array<double, kParameterCount>;
using Cells = std::array<std::string, 12>;

// The neurons of FANN's 2-2-1 network each parameter links: inputs 0 and 1 with bias 2, hidden
// nodes 3 and 4 with bias 5, the output 6.
struct Connection {
  unsigned from, to;
  Parameter parameter;
};
constexpr std::array<Connection, kParameterCount> kConnections{{
    {0, 3, Parameter::Hidden1Weight1},
    {1, 3, Parameter::Hidden1Weight2},
    {2, 3, Parameter::Hidden1Bias},
    {0, 4, Parameter::Hidden2Weight1},
    {1, 4, Parameter::Hidden2Weight2},
    {2, 4, Parameter::Hidden2Bias},
    {3, 6, Parameter::OutputWeight1},
    {4, 6, Parameter::OutputWeight2},
    {5, 6, Parameter::OutputBias},
}};

struct FannDeleter {
  void operator()(fann* ann) const { fann_destroy(ann); }
};
struct DataDeleter {
  void operator()(fann_train_data* data) const { fann_destroy_train(data); }
};
using FannPointer = std::unique_ptr<fann, FannDeleter>;
using DataPointer = std::unique_ptr<fann_train_data, DataDeleter>;

struct Row {
  double x1, x2, t;
};

// The network built by hand: the lab's shape and sigmoid, the algorithm, rate and momentum, and
// each weight set on its connection.
FannPointer handNetwork(fann_train_enum algorithm, float eta, float momentum, const Values& start) {
  FannPointer ann(fann_create_standard(3, 2, 2, 1));
  fann_set_activation_function_hidden(ann.get(), FANN_SIGMOID);
  fann_set_activation_function_output(ann.get(), FANN_SIGMOID);
  fann_set_activation_steepness_hidden(ann.get(), 0.5);
  fann_set_activation_steepness_output(ann.get(), 0.5);
  fann_set_training_algorithm(ann.get(), algorithm);
  fann_set_learning_rate(ann.get(), eta);
  fann_set_learning_momentum(ann.get(), momentum);
  for (const Connection& c : kConnections) {
    fann_set_weight(ann.get(), c.from, c.to, start[Index(c.parameter)]);
  }
  return ann;
}

DataPointer handData(const std::vector<Row>& rows) {
  DataPointer data(fann_create_train(static_cast<unsigned>(rows.size()), 2, 1));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    data->input[i][0] = rows[i].x1;
    data->input[i][1] = rows[i].x2;
    data->output[i][0] = rows[i].t;
  }
  return data;
}

// The weights of FANN's connections by Parameter; NaN for a parameter no connection holds.
Values handWeights(fann* ann) {
  std::vector<fann_connection> links(fann_get_total_connections(ann));
  fann_get_connection_array(ann, links.data());
  Values v;
  v.fill(std::numeric_limits<double>::quiet_NaN());
  for (const fann_connection& link : links) {
    for (const Connection& c : kConnections) {
      if (c.from == link.from_neuron && c.to == link.to_neuron) v[Index(c.parameter)] = link.weight;
    }
  }
  return v;
}

// Nine different numbers, none of them a neighbour's negative or a simple multiple.
constexpr Values kDistinct = {0.11, -0.23, 0.37, -0.41, 0.53, -0.67, 0.71, -0.83, 0.97};

TEST(FannWeights, SetsEachConnectionFromItsParameter) {
  FannPointer ann(fann_create_standard(3, 2, 2, 1));
  SetFannWeights(ann.get(), kDistinct);
  EXPECT_EQ(fann_get_total_connections(ann.get()), kParameterCount);
  EXPECT_EQ(fixtures::WeightBits(handWeights(ann.get())), fixtures::WeightBits(kDistinct));
}

TEST(FannWeights, ReadsEachConnectionAsItsParameter) {
  FannPointer ann(fann_create_standard(3, 2, 2, 1));
  for (const Connection& c : kConnections) {
    fann_set_weight(ann.get(), c.from, c.to, kDistinct[Index(c.parameter)]);
  }
  const Network net = ReadFannWeights(ann.get());
  EXPECT_EQ(fixtures::WeightBits(fixtures::weightsOf(net)), fixtures::WeightBits(kDistinct));
  for (const NodeRecord* node : {&net.HN(1), &net.HN(2), &net.ON}) {
    EXPECT_EQ(node->Output, 0.0);
    EXPECT_EQ(node->Delta, 0.0);
  }
}

struct Case {
  const char* name;
  Rule rule;
  fann_train_enum algorithm;
  double eta;
  double momentum;
  Cells cells;
  std::vector<Row> rows;  // the rows that train, in table order
};

std::vector<Case> cases() {
  const Cells xorCells = PresetCells(Preset::Xor);
  const std::vector<Row> xorRows = {{0, 0, 0.1}, {0, 1, 0.9}, {1, 0, 0.9}, {1, 1, 0.1}};
  // Inputs that are not 0 and 1, so that an input used in the wrong place shows.
  const Cells oddCells = {"0.3",  "-1.5", "0.8", "2",    "0.25", "0.1",
                          "-0.7", "1",    "0.6", "1.25", "-0.4", "0.35"};
  const std::vector<Row> oddRows = {
      {0.3, -1.5, 0.8}, {2, 0.25, 0.1}, {-0.7, 1, 0.6}, {1.25, -0.4, 0.35}};
  // Row 1's second input is not a number: rows 0, 2 and 3 train.
  Cells skipped = xorCells;
  skipped[4] = "one";
  const std::vector<Row> skippedRows = {xorRows[0], xorRows[2], xorRows[3]};

  const std::array<std::pair<Rule, fann_train_enum>, 4> rules{{
      {Rule::FannIncremental, FANN_TRAIN_INCREMENTAL},
      {Rule::FannBatch, FANN_TRAIN_BATCH},
      {Rule::FannRprop, FANN_TRAIN_RPROP},
      {Rule::FannQuickprop, FANN_TRAIN_QUICKPROP},
  }};
  std::vector<Case> all;
  for (const auto& [rule, algorithm] : rules) {
    all.push_back({"xor", rule, algorithm, 0.7, 0.0, xorCells, xorRows});
    // A rate and momentum unlike FANN's defaults (0.7 and 0), so that one left unset shows.
    all.push_back({"xor, rate 0.4, momentum 0.6", rule, algorithm, 0.4, 0.6, xorCells, xorRows});
    all.push_back({"odd table, rate 1.3", rule, algorithm, 1.3, 0.2, oddCells, oddRows});
    all.push_back({"row 1 skipped", rule, algorithm, 0.9, 0.3, skipped, skippedRows});
  }
  return all;
}

// The momentum the options promise below 1 stays below 1 as FANN's float; the others are the
// float nearest them.
TEST(FannRules, AMomentumBelowOneStaysBelowOneAsAFloat) {
  const std::vector<std::pair<double, float>> cases{
      {0.0, 0.0f},
      {0.5, 0.5f},
      {0.9, 0.9f},
      {std::nextafter(1.0, 0.0), std::nextafter(1.0f, 0.0f)},
      {1.0 - 1e-9, std::nextafter(1.0f, 0.0f)},
  };
  for (const auto& [momentum, kept] : cases) {
    EXPECT_EQ(FannMomentum(momentum), kept) << momentum;
    EXPECT_LT(FannMomentum(momentum), 1.0f) << momentum;
  }
}

TEST(FannRules, TrainAsFannCalledDirectlyEveryEpoch) {
  StartPlan plan;
  plan.range = 3.0f;
  for (const Case& c : cases()) {
    const DataPointer data = handData(c.rows);
    for (std::uint64_t index : {0u, 1u, 2u}) {
      SCOPED_TRACE(testing::Message()
                   << Info(c.rule).name << ", " << c.name << ", start " << index);
      const Values start = DrawStart(plan, index);
      auto trainer = MakeEpochTrainer({c.rule, c.eta, c.momentum}, c.cells, start);
      ASSERT_NE(trainer, nullptr);
      const FannPointer ann = handNetwork(c.algorithm, static_cast<float>(c.eta),
                                          static_cast<float>(c.momentum), start);
      ASSERT_EQ(fixtures::WeightBits(fixtures::weightsOf(trainer->Net())),
                fixtures::WeightBits(handWeights(ann.get())));
      for (int epoch = 1; epoch <= 30; ++epoch) {
        ASSERT_EQ(trainer->TrainEpoch(), static_cast<long long>(c.rows.size()));
        fann_train_epoch(ann.get(), data.get());
        ASSERT_EQ(fixtures::WeightBits(fixtures::weightsOf(trainer->Net())),
                  fixtures::WeightBits(handWeights(ann.get())))
            << "epoch " << epoch;
      }
    }
  }
}

}  // namespace
}  // namespace quillmere
