// Speed of the lab's epoch rules against the same work written without them: online through its
// trainer against a plain loop of the same arithmetic, and each FANN rule through its trainer
// against FANN called directly. Every iteration trains the same XOR starts for the same epochs and
// reads the network back after each epoch, as the lab does to judge a start. Prints the ratios
// after the table.
#include <benchmark/benchmark.h>
#include <doublefann.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "lab/lab_options.h"
#include "lab/rule.h"
#include "lab/start.h"
#include "rate_reporter.h"

namespace {

using namespace quillmere;

using Values = std::array<double, kParameterCount>;

constexpr std::uint64_t kStarts = 16;
constexpr int kEpochs = 50 * static_cast<int>(kEpochsPerRun);  // the row updates of 50 runs
constexpr double kEta = 0.7;
constexpr double kMomentum = 0.5;

struct Row {
  double x1, x2, t;
};
constexpr std::array<Row, 4> kXor = {{{0, 0, 0.1}, {0, 1, 0.9}, {1, 0, 0.9}, {1, 1, 0.1}}};

std::vector<Values> starts() {
  StartPlan plan;
  plan.cells = PresetCells(Preset::Xor);
  std::vector<Values> all;
  for (std::uint64_t index = 0; index < kStarts; ++index) all.push_back(DrawStart(plan, index));
  return all;
}

void countEpochs(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * std::int64_t(kStarts) * kEpochs);
}

// --- online ----------------------------------------------------------------------------

void BM_OnlineTrainer(benchmark::State& state) {
  const std::vector<Values> all = starts();
  const auto cells = PresetCells(Preset::Xor);
  for (auto _ : state) {
    for (const Values& start : all) {
      auto trainer = MakeEpochTrainer({Rule::Online, kEta, kMomentum}, cells, start);
      for (int epoch = 0; epoch < kEpochs; ++epoch) {
        trainer->TrainEpoch();
        Network net = trainer->Net();
        benchmark::DoNotOptimize(net);
      }
    }
  }
  countEpochs(state);
}
BENCHMARK(BM_OnlineTrainer)->Unit(benchmark::kMillisecond);

double sigmoid(double x) {
  return 1.0 / (1.0 + std::exp(-x));
}

// One weight's update: Δ = η × term + α × Δ_previous.
void update(double& w, double& last, double term) {
  last = kEta * term + kMomentum * last;
  w += last;
}

// The same arithmetic written out: nine numbers in the order of Parameter and their last changes.
void BM_OnlineByHand(benchmark::State& state) {
  const std::vector<Values> all = starts();
  for (auto _ : state) {
    for (const Values& start : all) {
      Values w = start;
      Values last{};
      for (int epoch = 0; epoch < kEpochs; ++epoch) {
        for (const Row& r : kXor) {
          const double h1 = sigmoid(w[6] + r.x1 * w[0] + r.x2 * w[1]);
          const double h2 = sigmoid(w[7] + r.x1 * w[2] + r.x2 * w[3]);
          const double o = sigmoid(w[8] + h1 * w[4] + h2 * w[5]);
          const double dO = (r.t - o) * o * (1 - o);
          const double d1 = h1 * (1 - h1) * w[4] * dO;
          const double d2 = h2 * (1 - h2) * w[5] * dO;
          const Values terms = {d1 * r.x1, d1 * r.x2, d2 * r.x1, d2 * r.x2, dO * h1,
                                dO * h2,   d1,        d2,        dO};
          for (std::size_t i = 0; i < kParameterCount; ++i) update(w[i], last[i], terms[i]);
        }
        Network net;
        for (const ParameterInfo& p : kParameters) ValueOf(net, p.id) = w[Index(p.id)];
        benchmark::DoNotOptimize(net);
      }
    }
  }
  countEpochs(state);
}
BENCHMARK(BM_OnlineByHand)->Unit(benchmark::kMillisecond);

// --- FANN ------------------------------------------------------------------------------

void BM_FannTrainer(benchmark::State& state, Rule rule) {
  const std::vector<Values> all = starts();
  const auto cells = PresetCells(Preset::Xor);
  for (auto _ : state) {
    for (const Values& start : all) {
      auto trainer = MakeEpochTrainer({rule, kEta, kMomentum}, cells, start);
      for (int epoch = 0; epoch < kEpochs; ++epoch) {
        trainer->TrainEpoch();
        Network net = trainer->Net();
        benchmark::DoNotOptimize(net);
      }
    }
  }
  countEpochs(state);
}

// FANN's neurons each parameter links: inputs 0, 1, bias 2; hidden 3, 4, bias 5; the output 6.
constexpr std::array<std::pair<unsigned, unsigned>, kParameterCount> kLinks{
    {{0, 3}, {1, 3}, {0, 4}, {1, 4}, {3, 6}, {4, 6}, {2, 3}, {2, 4}, {5, 6}}};

// FANN called directly, made as the trainer makes it, by copying a network of the lab's shape
// (created before the timing), so that both sides pay the same for a new network.
void BM_FannDirect(benchmark::State& state, fann_train_enum algorithm) {
  const std::vector<Values> all = starts();
  fann* shape = fann_create_standard(3, 2, 2, 1);
  fann_set_activation_function_hidden(shape, FANN_SIGMOID);
  fann_set_activation_function_output(shape, FANN_SIGMOID);
  fann_set_activation_steepness_hidden(shape, 0.5);
  fann_set_activation_steepness_output(shape, 0.5);
  std::array<fann_connection, kParameterCount> links{};
  for (auto _ : state) {
    for (const Values& start : all) {
      fann* ann = fann_copy(shape);
      fann_set_error_log(reinterpret_cast<struct fann_error*>(ann), nullptr);
      fann_set_training_algorithm(ann, algorithm);
      fann_set_learning_rate(ann, static_cast<float>(kEta));
      fann_set_learning_momentum(ann, static_cast<float>(kMomentum));
      for (std::size_t i = 0; i < kParameterCount; ++i) {
        fann_set_weight(ann, kLinks[i].first, kLinks[i].second, start[i]);
      }
      fann_train_data* data = fann_create_train(4, 2, 1);
      fann_set_error_log(reinterpret_cast<struct fann_error*>(data), nullptr);
      for (unsigned r = 0; r < 4; ++r) {
        data->input[r][0] = kXor[r].x1;
        data->input[r][1] = kXor[r].x2;
        data->output[r][0] = kXor[r].t;
      }
      for (int epoch = 0; epoch < kEpochs; ++epoch) {
        fann_train_epoch(ann, data);
        fann_get_connection_array(ann, links.data());
        benchmark::DoNotOptimize(links);
      }
      fann_destroy_train(data);
      fann_destroy(ann);
    }
  }
  fann_destroy(shape);
  countEpochs(state);
}

BENCHMARK_CAPTURE(BM_FannTrainer, incremental, Rule::FannIncremental)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FannDirect, incremental, FANN_TRAIN_INCREMENTAL)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FannTrainer, batch, Rule::FannBatch)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FannDirect, batch, FANN_TRAIN_BATCH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FannTrainer, rprop, Rule::FannRprop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FannDirect, rprop, FANN_TRAIN_RPROP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FannTrainer, quickprop, Rule::FannQuickprop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FannDirect, quickprop, FANN_TRAIN_QUICKPROP)->Unit(benchmark::kMillisecond);

void printRatio(const RateReporter& reporter, const char* what, const std::string& trainer,
                const std::string& direct, double target) {
  const double a = reporter.rate(trainer);
  const double b = reporter.rate(direct);
  if (a <= 0 || b <= 0) return;
  std::printf("%-36s %.3f (%.0f / %.0f epochs/s, target >= %.2f)\n", what, a / b, a, b, target);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  printRatio(reporter, "online trainer / by hand:", "BM_OnlineTrainer", "BM_OnlineByHand", 0.8);
  for (const char* rule : {"incremental", "batch", "rprop", "quickprop"}) {
    const std::string what = std::string("fann-") + rule + " trainer / direct:";
    printRatio(reporter, what.c_str(), std::string("BM_FannTrainer/") + rule,
               std::string("BM_FannDirect/") + rule, 0.9);
  }
  return 0;
}
