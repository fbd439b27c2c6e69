// Speed of the network model against FANN's double-precision network of the same shape
// (2-2-1, logistic sigmoid, incremental back-propagation, no momentum), and of one headless
// training run: the model's arithmetic alone, and the real Train command writing and reading its
// texts through a panel of strings. Prints the ratios after the table.
#include <benchmark/benchmark.h>
#include <doublefann.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "commands/run_steps.h"
#include "model/network.h"
#include "model/random_source.h"
#include "string_panel.h"
#include "text/number_text.h"

namespace {

using quillmere::Network;

struct Row {
  double input1, input2, target;
};
constexpr std::array<Row, 4> kXor = {{{0, 0, 0.1}, {0, 1, 0.9}, {1, 0, 0.9}, {1, 1, 0.1}}};

// Rate 1 leaves the weight decay off (factor 0.9999952 counts as 1); rate 4 applies it.
constexpr double kRateNoDecay = 1.0;
constexpr double kRateDecay = 4.0;

// The network lives in static storage, aligned to its cache line as the type asks.
Network g_net;

void seedNetwork(Network& net) {
  quillmere::RandomSource random;
  net = Network{};
  quillmere::RandomizeWeights(net, random);
}

// A FANN network with the same shape, activation, rate and starting weights as ours.
struct fann* makeFann(const Network& net, float rate) {
  struct fann* ann = fann_create_standard(3, 2, 2, 1);
  fann_set_activation_function_hidden(ann, FANN_SIGMOID);
  fann_set_activation_function_output(ann, FANN_SIGMOID);
  // FANN's sigmoid is 1 / (1 + e^(-2 s x)): steepness 0.5 makes it 1 / (1 + e^-x).
  fann_set_activation_steepness_hidden(ann, 0.5);
  fann_set_activation_steepness_output(ann, 0.5);
  fann_set_learning_momentum(ann, 0.0f);
  fann_set_train_error_function(ann, FANN_ERRORFUNC_LINEAR);
  fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
  fann_set_learning_rate(ann, rate);

  // Neurons: 0, 1 inputs, 2 bias; 3, 4 hidden, 5 bias; 6 output.
  std::vector<struct fann_connection> links(fann_get_total_connections(ann));
  fann_get_connection_array(ann, links.data());
  for (struct fann_connection& c : links) {
    const quillmere::NodeRecord& node =
        c.to_neuron == 6 ? net.ON : net.HN(c.to_neuron == 3 ? 1 : 2);
    const unsigned from = c.to_neuron == 6 ? c.from_neuron - 3 : c.from_neuron;
    c.weight = from == 2 ? node.Bias : node.Weight(static_cast<int>(from) + 1);
  }
  fann_set_weight_array(ann, links.data(), static_cast<unsigned>(links.size()));
  return ann;
}

// --- One step per row ------------------------------------------------------------------

void BM_TrainStep(benchmark::State& state) {
  const double rate = state.range(0) == 1 ? kRateNoDecay : kRateDecay;
  seedNetwork(g_net);
  std::size_t r = 0;
  for (auto _ : state) {
    const Row& row = kXor[r++ & 3];
    quillmere::TrainStep(g_net, rate, row.input1, row.input2, row.target);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(g_net.ON.Output);
}
BENCHMARK(BM_TrainStep)->ArgName("rate")->Arg(1)->Arg(4);

void BM_FannTrain(benchmark::State& state) {
  const float rate = state.range(0) == 1 ? 1.0f : 4.0f;
  seedNetwork(g_net);
  struct fann* ann = makeFann(g_net, rate);
  std::array<std::array<fann_type, 2>, 4> inputs{};
  std::array<fann_type, 4> targets{};
  for (std::size_t i = 0; i < 4; ++i) {
    inputs[i] = {kXor[i].input1, kXor[i].input2};
    targets[i] = kXor[i].target;
  }
  std::size_t r = 0;
  for (auto _ : state) {
    const std::size_t i = r++ & 3;
    fann_train(ann, inputs[i].data(), &targets[i]);
    benchmark::ClobberMemory();
  }
  fann_destroy(ann);
}
BENCHMARK(BM_FannTrain)->ArgName("rate")->Arg(1)->Arg(4);

// --- One forward pass ------------------------------------------------------------------

void BM_Evaluate(benchmark::State& state) {
  seedNetwork(g_net);
  std::size_t r = 0;
  for (auto _ : state) {
    const Row& row = kXor[r++ & 3];
    benchmark::DoNotOptimize(quillmere::Evaluate(g_net, row.input1, row.input2));
  }
}
BENCHMARK(BM_Evaluate);

void BM_FannRun(benchmark::State& state) {
  seedNetwork(g_net);
  struct fann* ann = makeFann(g_net, 1.0f);
  std::array<std::array<fann_type, 2>, 4> inputs{};
  for (std::size_t i = 0; i < 4; ++i) inputs[i] = {kXor[i].input1, kXor[i].input2};
  std::size_t r = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fann_run(ann, inputs[r++ & 3].data()));
  }
  fann_destroy(ann);
}
BENCHMARK(BM_FannRun);

// --- One headless training run ---------------------------------------------------------

// The Test command without its texts: four forward passes at the logical inputs, the row
// errors |t - y| * 2 kept in single precision, the largest and the mean.
struct TestResult {
  std::array<float, 4> errors;
  float largest;
  float mean;
};

TestResult test(Network& net, const std::array<Row, 4>& table) {
  TestResult t{};
  for (int r = 0; r < 4; ++r) {
    quillmere::Evaluate(net, r >> 1, r & 1);
    float e = static_cast<float>((table[static_cast<std::size_t>(r)].target - net.ON.Output) * 2.0);
    if (e < 0.0f) e = -e;
    t.errors[static_cast<std::size_t>(r)] = e;
  }
  t.largest = t.errors[0];
  for (std::size_t r = 1; r < 4; ++r) {
    if (t.errors[r] > t.largest) t.largest = t.errors[r];
  }
  t.mean = (t.errors[0] + t.errors[1] + t.errors[2] + t.errors[3]) / 4.0f;
  return t;
}

// An error as its four-decimal text ranks it; equal texts rank the higher row as the worse.
long rankKey(float error, int row) {
  return std::lround(static_cast<double>(error) * 10000.0) * 4 + row;
}

// Ranks the rows by error, 32 steps on the worst and 24 on the second, tests again and
// returns the next learning rate: the largest error to four decimals plus 0.3.
double headlessRun(Network& net, const std::array<Row, 4>& table, double learnRate) {
  if (learnRate == 0.0) learnRate = 4.0;
  const TestResult before = test(net, table);
  int worst = 0;
  int second = -1;
  long worstKey = rankKey(before.errors[0], 0);
  long secondKey = -1;
  for (int r = 1; r < 4; ++r) {
    const long key = rankKey(before.errors[static_cast<std::size_t>(r)], r);
    if (key > worstKey) {
      second = worst;
      secondKey = worstKey;
      worst = r;
      worstKey = key;
    } else if (key > secondKey) {
      second = r;
      secondKey = key;
    }
  }
  for (const auto& [row, steps] : {std::pair{worst, 32}, std::pair{second, 24}}) {
    const Row& cells = table[static_cast<std::size_t>(row)];
    for (int k = 0; k < steps; ++k) {
      quillmere::TrainStep(net, learnRate, cells.input1, cells.input2, cells.target);
    }
  }
  const TestResult after = test(net, table);
  return std::round(static_cast<double>(after.largest) * 10000.0) / 10000.0 + 0.3;
}

void BM_HeadlessRun(benchmark::State& state) {
  seedNetwork(g_net);
  double learnRate = 0.0;
  for (auto _ : state) {
    learnRate = headlessRun(g_net, kXor, learnRate);
    benchmark::DoNotOptimize(learnRate);
  }
}
BENCHMARK(BM_HeadlessRun);

// The same run as the program makes it: the Train command, its texts written and read back.
void BM_CommandRun(benchmark::State& state) {
  quillmere::Session session;
  quillmere::bench::StartSession(session);
  quillmere::bench::StringPanel panel;
  // The command lives in a library of its own, so nothing of it can be optimised away here.
  for (auto _ : state) quillmere::TrainCommand(session, panel.sheet(), panel);
}
BENCHMARK(BM_CommandRun);

// The same, keeping each run's steps for a learner to follow them.
void BM_CommandRunKeepingSteps(benchmark::State& state) {
  quillmere::Session session;
  quillmere::bench::StartSession(session);
  quillmere::bench::StringPanel panel;
  quillmere::RunSteps log;
  panel.stepLog = &log;
  for (auto _ : state) quillmere::TrainCommand(session, panel.sheet(), panel);
  benchmark::DoNotOptimize(log.bursts.data());
}
BENCHMARK(BM_CommandRunKeepingSteps);

// --- Number texts ----------------------------------------------------------------------

// Row errors as the Test command meets them while a table is learnt: singles from 0 to 1.8.
std::array<float, 64> sampleErrors() {
  std::array<float, 64> errors{};
  quillmere::RandomSource random;
  for (float& e : errors) e = random.Next() * 1.8f;
  return errors;
}

// An error text written, as the Test command writes it, and read back, as the Train command
// reads the total error.
void BM_ErrorText(benchmark::State& state) {
  const std::array<float, 64> errors = sampleErrors();
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string text = quillmere::FormatError(errors[i++ & 63]);
    benchmark::DoNotOptimize(quillmere::ReadShownNumber(text));
  }
}
BENCHMARK(BM_ErrorText);

// The learning rate's text: the total error read back plus 0.3, written with three decimals.
void BM_RateText(benchmark::State& state) {
  const std::array<float, 64> errors = sampleErrors();
  std::size_t i = 0;
  for (auto _ : state) {
    const double rate = std::round(double(errors[i++ & 63]) * 10000.0) / 10000.0 + 0.3;
    benchmark::DoNotOptimize(quillmere::FormatLearnRate(rate));
  }
}
BENCHMARK(BM_RateText);

// --- Ratios ----------------------------------------------------------------------------

// The console table, plus the CPU time per iteration of every benchmark kept by name (the
// median where repetitions were asked for).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations <= 0) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.str();
      if (median || m_median.count(name) == 0) {
        m_nanoseconds[name] = run.GetAdjustedCPUTime() * nanosecondsPer(run.time_unit);
        if (median) m_median[name] = true;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Nanoseconds per iteration, or a negative number when the benchmark did not run.
  double nanoseconds(const std::string& name) const {
    const auto it = m_nanoseconds.find(name);
    return it == m_nanoseconds.end() ? -1.0 : it->second;
  }

 private:
  static double nanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      case benchmark::kNanosecond:
        break;
    }
    return 1.0;
  }

  std::map<std::string, double> m_nanoseconds;
  std::map<std::string, bool> m_median;
};

void printRatio(const RatioReporter& reporter, const char* label, const std::string& ours,
                const std::string& theirs, double target) {
  const double a = reporter.nanoseconds(ours);
  const double b = reporter.nanoseconds(theirs);
  if (a < 0.0 || b <= 0.0) return;
  std::printf("%s ratio: %.3f (%.1f ns / %.1f ns, target <= %.2f)%s\n", label, a / b, a, b, target,
              a / b <= target ? "" : "  MISSED");
}

// FANN and our model must compute the same function from the same weights, or the
// comparison means nothing.
bool sameForwardPass() {
  seedNetwork(g_net);
  struct fann* ann = makeFann(g_net, 1.0f);
  bool same = true;
  for (const Row& row : kXor) {
    fann_type in[2] = {row.input1, row.input2};
    const double theirs = fann_run(ann, in)[0];
    const double ours = quillmere::Evaluate(g_net, row.input1, row.input2);
    if (std::abs(theirs - ours) > 1e-12) {
      std::fprintf(stderr, "FANN gives %.17g, the model %.17g for (%g, %g)\n", theirs, ours,
                   row.input1, row.input2);
      same = false;
    }
  }
  fann_destroy(ann);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (!sameForwardPass()) return 1;
  // The machine may be busy: by default every benchmark runs nine times, interleaved with the
  // others in random order, and the medians are compared. Flags given on the command line
  // come later and win.
  std::vector<char*> args = {argv[0]};
  char repetitions[] = "--benchmark_repetitions=9";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  char minTime[] = "--benchmark_min_time=0.1";
  args.insert(args.end(), {repetitions, interleave, aggregatesOnly, minTime});
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n");
  printRatio(reporter, "TrainStep/fann_train (rate 1, no decay)", "BM_TrainStep/rate:1",
             "BM_FannTrain/rate:1", 0.6);
  printRatio(reporter, "TrainStep/fann_train (rate 4, decay)", "BM_TrainStep/rate:4",
             "BM_FannTrain/rate:4", 0.6);
  printRatio(reporter, "Evaluate/fann_run", "BM_Evaluate", "BM_FannRun", 0.45);
  const double run = reporter.nanoseconds("BM_HeadlessRun");
  if (run >= 0.0) {
    std::printf("headless training run: %.3f us (target <= 5 us)%s\n", run / 1000.0,
                run <= 5000.0 ? "" : "  MISSED");
  }
  const double commandRun = reporter.nanoseconds("BM_CommandRun");
  if (commandRun >= 0.0) {
    std::printf("the Train command without a window: %.3f us (target <= 4 us)%s\n",
                commandRun / 1000.0, commandRun <= 4000.0 ? "" : "  MISSED");
  }
  printRatio(reporter, "Train command / the model's run alone", "BM_CommandRun", "BM_HeadlessRun",
             1.3);
  printRatio(reporter, "Train command keeping its steps / without", "BM_CommandRunKeepingSteps",
             "BM_CommandRun", 1.1);
  return 0;
}
