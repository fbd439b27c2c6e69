#include "lab/textbook_rules.h"

#include <cmath>
#include <utility>

#include "lab/rule_values.h"

namespace quillmere {
namespace {

using Values = std::array<double, kParameterCount>;

constexpr std::size_t kH1W1 = Index(Parameter::Hidden1Weight1);
constexpr std::size_t kH1W2 = Index(Parameter::Hidden1Weight2);
constexpr std::size_t kH2W1 = Index(Parameter::Hidden2Weight1);
constexpr std::size_t kH2W2 = Index(Parameter::Hidden2Weight2);
constexpr std::size_t kOW1 = Index(Parameter::OutputWeight1);
constexpr std::size_t kOW2 = Index(Parameter::OutputWeight2);
constexpr std::size_t kH1B = Index(Parameter::Hidden1Bias);
constexpr std::size_t kH2B = Index(Parameter::Hidden2Bias);
constexpr std::size_t kOB = Index(Parameter::OutputBias);

// The logistic sigmoid 1 / (1 + e^-x), as the model's Activation computes it.
double sigmoid(double x) {
  return 1.0 / (1.0 + std::exp(x * -1.0));
}

// The nine terms δ × input of one row, by Parameter, for the numbers `w` as they stand. The
// forward pass is the model's (Forward), the same sums in the same order, written here so that it
// is inlined: called, it made an epoch about a tenth slower. Each error term carries the
// sigmoid's derivative at the node's output y, y × (1 − y):
//   δ_o = (t − o) × o × (1 − o)
//   δ_h = h × (1 − h) × w_o × δ_o, with w_o the output weight from hidden node h
// The input of a hidden weight is the network's input, of an output weight the hidden node's
// output, of a bias 1.
Values rowTerms(const Values& w, const TrainedRow& row) {
  const double h1 = sigmoid(w[kH1B] + row.input1 * w[kH1W1] + row.input2 * w[kH1W2]);
  const double h2 = sigmoid(w[kH2B] + row.input1 * w[kH2W1] + row.input2 * w[kH2W2]);
  const double o = sigmoid(w[kOB] + h1 * w[kOW1] + h2 * w[kOW2]);
  const double deltaO = (row.target - o) * o * (1.0 - o);
  const double delta1 = h1 * (1.0 - h1) * w[kOW1] * deltaO;
  const double delta2 = h2 * (1.0 - h2) * w[kOW2] * deltaO;
  Values terms{};
  terms[kH1W1] = delta1 * row.input1;
  terms[kH1W2] = delta1 * row.input2;
  terms[kH2W1] = delta2 * row.input1;
  terms[kH2W2] = delta2 * row.input2;
  terms[kOW1] = deltaO * h1;
  terms[kOW2] = deltaO * h2;
  terms[kH1B] = delta1;
  terms[kH2B] = delta2;
  terms[kOB] = deltaO;
  return terms;
}

// Every weight and bias changes by Δ = η × term + α × Δ_previous, its own last change.
void applyChanges(Values& w, const Values& terms, double eta, double momentum, Values& previous) {
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    const double change = eta * terms[i] + momentum * previous[i];
    w[i] += change;
    previous[i] = change;
  }
}

// What both textbook rules hold: the network, the rows, the rate and momentum, the last changes.
class TextbookTrainer : public EpochTrainer {
 public:
  TextbookTrainer(const RuleSettings& settings, std::vector<TrainedRow> rows, const Values& start)
      : m_values(start),
        m_rows(std::move(rows)),
        m_eta(settings.eta),
        m_momentum(settings.momentum) {}

  Network Net() const override { return NetworkOf(m_values); }

 protected:
  Values m_values;  // the weights and biases, by Parameter
  std::vector<TrainedRow> m_rows;
  double m_eta;
  double m_momentum;
  Values m_previous{};  // each weight's and bias's last change, by Parameter; 0 at the start
};

class OnlineTrainer final : public TextbookTrainer {
 public:
  using TextbookTrainer::TextbookTrainer;

  long long TrainEpoch() override {
    for (const TrainedRow& row : m_rows) {
      applyChanges(m_values, rowTerms(m_values, row), m_eta, m_momentum, m_previous);
    }
    return static_cast<long long>(m_rows.size());
  }
};

class BatchTrainer final : public TextbookTrainer {
 public:
  using TextbookTrainer::TextbookTrainer;

  long long TrainEpoch() override {
    if (m_rows.empty()) return 0;
    Values sums{};
    for (const TrainedRow& row : m_rows) {
      const Values terms = rowTerms(m_values, row);
      for (std::size_t i = 0; i < kParameterCount; ++i) sums[i] += terms[i];
    }
    applyChanges(m_values, sums, m_eta, m_momentum, m_previous);
    return static_cast<long long>(m_rows.size());
  }
};

}  // namespace

std::unique_ptr<EpochTrainer> MakeOnlineTrainer(const RuleSettings& settings,
                                                std::vector<TrainedRow> rows,
                                                const std::array<double, kParameterCount>& start) {
  return std::make_unique<OnlineTrainer>(settings, std::move(rows), start);
}

std::unique_ptr<EpochTrainer> MakeBatchTrainer(const RuleSettings& settings,
                                               std::vector<TrainedRow> rows,
                                               const std::array<double, kParameterCount>& start) {
  return std::make_unique<BatchTrainer>(settings, std::move(rows), start);
}

}  // namespace quillmere
