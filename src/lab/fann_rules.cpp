#include "lab/fann_rules.h"

#include <doublefann.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <mutex>
#include <new>
#include <span>

#include "lab/rule_values.h"

namespace quillmere {
namespace {

// One connection of FANN's 2-2-1 network and the parameter it holds. FANN numbers the neurons
// layer by layer, each layer's bias neuron after its nodes: inputs 0 and 1, bias 2; hidden nodes
// 3 and 4, bias 5; the output 6.
struct Link {
  unsigned from;        // the neuron the connection comes from
  unsigned to;          // the neuron it feeds
  Parameter parameter;  // the lab's name of its weight
};

inline constexpr std::array<Link, kParameterCount> kLinks{{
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

using Connections = std::array<fann_connection, kParameterCount>;

// kSlots[to][from]: the index (by Parameter) of the weight from neuron `from` to neuron `to`;
// kNoSlot for two neurons no connection joins.
inline constexpr std::size_t kNoSlot = kParameterCount;
inline constexpr auto kSlots = [] {
  std::array<std::array<std::size_t, 6>, 7> slots{};
  for (auto& row : slots) row.fill(kNoSlot);
  for (const Link& link : kLinks) slots[link.to][link.from] = Index(link.parameter);
  return slots;
}();

std::size_t slotOf(const fann_connection& connection) {
  if (connection.to_neuron >= kSlots.size() || connection.from_neuron >= kSlots[0].size()) {
    return kNoSlot;
  }
  return kSlots[connection.to_neuron][connection.from_neuron];
}

Connections connectionsOf(fann* ann) {
  assert(fann_get_total_connections(ann) == kParameterCount);
  Connections connections{};
  fann_get_connection_array(ann, connections.data());
  return connections;
}

struct FannDeleter {
  void operator()(fann* ann) const { fann_destroy(ann); }
};
struct TrainDataDeleter {
  void operator()(fann_train_data* data) const { fann_destroy_train(data); }
};
using FannPointer = std::unique_ptr<fann, FannDeleter>;
using TrainDataPointer = std::unique_ptr<fann_train_data, TrainDataDeleter>;

// No error text from this network or data set: FANN would write it to stderr.
template <typename Structure>
Structure* quiet(Structure* structure) {
  if (structure == nullptr) throw std::bad_alloc();
  fann_set_error_log(reinterpret_cast<struct fann_error*>(structure), nullptr);
  return structure;
}

// The lab's shape: 2-2-1, the sigmoid on the hidden and output layers. FANN's sigmoid is
// 1 / (1 + e^(-2 s x)): steepness s = 0.5 makes it the logistic 1 / (1 + e^-x).
FannPointer makeShape() {
  FannPointer ann(quiet(fann_create_standard(3, 2, 2, 1)));
  fann_set_activation_function_hidden(ann.get(), FANN_SIGMOID);
  fann_set_activation_function_output(ann.get(), FANN_SIGMOID);
  fann_set_activation_steepness_hidden(ann.get(), 0.5);
  fann_set_activation_steepness_output(ann.get(), 0.5);
  return ann;
}

// A new network of the lab's shape. Creating one seeds C's rand() and draws the weights from it,
// a state the whole process shares; copying one draws nothing. So the shape is created once, and
// copied one copy at a time, as FANN promises nothing of its functions on several threads.
FannPointer copyShape() {
  static const FannPointer shape = makeShape();
  static std::mutex copying;
  const std::lock_guard lock(copying);
  return FannPointer(quiet(fann_copy(shape.get())));
}

// The rows as FANN's training data, in table order.
TrainDataPointer makeData(const std::vector<TrainedRow>& rows) {
  TrainDataPointer data(quiet(fann_create_train(static_cast<unsigned>(rows.size()), 2, 1)));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    data->input[i][0] = rows[i].input1;
    data->input[i][1] = rows[i].input2;
    data->output[i][0] = rows[i].target;
  }
  return data;
}

fann_train_enum algorithmOf(Rule rule) {
  switch (rule) {
    case Rule::FannIncremental:
      return FANN_TRAIN_INCREMENTAL;
    case Rule::FannBatch:
      return FANN_TRAIN_BATCH;
    case Rule::FannQuickprop:
      return FANN_TRAIN_QUICKPROP;
    default:
      assert(rule == Rule::FannRprop);
      return FANN_TRAIN_RPROP;
  }
}

class FannTrainer final : public EpochTrainer {
 public:
  FannTrainer(const RuleSettings& settings, const std::vector<TrainedRow>& rows,
              const std::array<double, kParameterCount>& start)
      : m_ann(copyShape()), m_rows(static_cast<long long>(rows.size())) {
    fann_set_training_algorithm(m_ann.get(), algorithmOf(settings.rule));
    // FANN keeps both as floats; the rules that do not use them ignore them.
    fann_set_learning_rate(m_ann.get(), static_cast<float>(settings.eta));
    fann_set_learning_momentum(m_ann.get(), FannMomentum(settings.momentum));
    SetFannWeights(m_ann.get(), start);
    // No data set of no rows: FANN's batch rules would divide by their number.
    if (!rows.empty()) m_data = makeData(rows);
  }

  long long TrainEpoch() override {
    if (!m_data) return 0;
    fann_train_epoch(m_ann.get(), m_data.get());
    return m_rows;
  }

  Network Net() const override { return ReadFannWeights(m_ann.get()); }

 private:
  FannPointer m_ann;
  TrainDataPointer m_data;  // none when no row trains
  long long m_rows;
};

}  // namespace

std::unique_ptr<EpochTrainer> MakeFannTrainer(const RuleSettings& settings,
                                              const std::vector<TrainedRow>& rows,
                                              const std::array<double, kParameterCount>& start) {
  return std::make_unique<FannTrainer>(settings, rows, start);
}

void SetFannWeights(fann* ann, const std::array<double, kParameterCount>& values) {
  Connections connections = connectionsOf(ann);
  for (fann_connection& c : connections) {
    const std::size_t slot = slotOf(c);
    if (slot != kNoSlot) c.weight = values[slot];
  }
  fann_set_weight_array(ann, connections.data(), static_cast<unsigned>(connections.size()));
}

Network ReadFannWeights(fann* ann) {
  Connections connections;  // filled by FANN
  fann_get_connection_array(ann, connections.data());
  // The weights by Parameter, and one more slot for a connection of no parameter.
  std::array<double, kNoSlot + 1> v;
  for (const fann_connection& c : connections) v[slotOf(c)] = c.weight;
  return NetworkOf(std::span<const double, kParameterCount>(v.data(), kParameterCount));
}

float FannMomentum(double momentum) {
  return std::min(static_cast<float>(momentum), std::nextafter(1.0f, 0.0f));
}

}  // namespace quillmere
