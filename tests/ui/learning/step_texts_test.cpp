#include "ui/learning/step_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "commands/run_steps.h"
#include "model/parameters.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

// A random network, row and rate, stepped once with its record.
struct Stepped {
  StepRecord r;
};

Stepped randomStep(std::mt19937_64& random) {
  std::uniform_real_distribution<double> weight(-3, 3);
  Network net;
  for (const ParameterInfo& p : kParameters) ValueOf(net, p.id) = weight(random);
  const double rates[] = {4, 1, 0.45, 2.2};
  Stepped s;
  TrainStep(net, rates[random() % 4], static_cast<double>(random() % 2),
            static_cast<double>(random() % 2), (random() % 2) ? 0.9 : 0.1, s.r);
  return s;
}

// A text the step view writes, read back: the real minus sign as a minus.
double readBack(QString text) {
  text.replace(QStringLiteral("\u2212"), QStringLiteral("-"));
  return ReadShownNumber(text.toStdString());
}

// Every number a line shows appears in its text rounded and in its tooltip exactly, in order
// (a term's sign may stand apart from its digits).
void expectNumbersShown(const StepLine& line) {
  ASSERT_EQ(line.shown.size(), static_cast<qsizetype>(line.numbers.size()));
  ASSERT_EQ(line.exactShown.size(), static_cast<qsizetype>(line.numbers.size()));
  qsizetype atText = 0, atExact = 0;
  for (qsizetype i = 0; i < line.shown.size(); ++i) {
    const double n = line.numbers[static_cast<std::size_t>(i)];
    atText = line.text.indexOf(line.shown[i], atText);
    atExact = line.exact.indexOf(line.exactShown[i], atExact);
    ASSERT_GE(atText, 0) << line.text.toStdString();
    ASSERT_GE(atExact, 0) << line.exact.toStdString();
    atText += line.shown[i].size();
    atExact += line.exactShown[i].size();
    const double exact = readBack(line.exactShown[i]);
    EXPECT_TRUE(exact == n || exact == -n) << line.exactShown[i].toStdString() << " for " << n;
    EXPECT_NEAR(std::abs(readBack(line.shown[i])), std::abs(n), 0.5e-4 + 1e-12)
        << line.shown[i].toStdString();
  }
}

TEST(StepTexts, EveryNumberShownIsTheOneTheStepComputed) {
  std::mt19937_64 random(11);
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    const StepRecord r = randomStep(random).r;
    const QList<StepLine> lines = DescribeStep(r, 2, 5, 56);
    ASSERT_EQ(lines.size(), 2 + 3 + 3 + 9);
    for (const StepLine& line : lines) expectNumbersShown(line);

    EXPECT_EQ(lines[0].numbers, (std::vector<double>{r.input1, r.input2, r.target}));
    EXPECT_EQ(lines[1].numbers, (std::vector<double>{r.learnRate, r.decayFactor}));
    // The forward pass: the decayed numbers, the node's inputs, its sum and output.
    for (int node = 0; node < 3; ++node) {
      const auto& n = lines[2 + node].numbers;
      const NodeRecord& d =
          node == 2 ? r.decayed.ON : r.decayed.hidden[static_cast<std::size_t>(node)];
      const double a = node == 2 ? r.outputs[0] : r.input1;
      const double b = node == 2 ? r.outputs[1] : r.input2;
      EXPECT_EQ(n, (std::vector<double>{d.Bias, d.Weight(1), a, d.Weight(2), b,
                                        r.sums[static_cast<std::size_t>(node)],
                                        r.outputs[static_cast<std::size_t>(node)]}));
    }
    // The output term: its factors multiply, in the step's order, to the term it computed.
    const auto& o = lines[5].numbers;
    ASSERT_GE(o.size(), 5u);
    EXPECT_EQ(o[0] * o[1] * o[2] * o[3], r.rawTerms[2]);
    EXPECT_EQ(o[4], r.rawTerms[2]);
    if (r.capped[2]) {
      EXPECT_EQ(o.back(), r.terms[2]);
    }
    for (int node = 0; node < 2; ++node) {
      const auto& h = lines[6 + node].numbers;
      ASSERT_GE(h.size(), 6u);
      EXPECT_EQ(h[0] * h[1] * (h[2] * h[3]) * h[4], r.rawTerms[static_cast<std::size_t>(node)]);
      EXPECT_EQ(h[3], r.terms[2]);
      EXPECT_EQ(h[5], r.rawTerms[static_cast<std::size_t>(node)]);
    }
    // The nine changes: from the number found to the number left, by the step's own increment.
    for (const ParameterInfo& p : kParameters) {
      const auto& c = lines[8 + static_cast<qsizetype>(Index(p.id))].numbers;
      EXPECT_TRUE(lines[8 + static_cast<qsizetype>(Index(p.id))].text.startsWith(
          QString::fromUtf8(p.name.data(), static_cast<qsizetype>(p.name.size()))));
      ASSERT_EQ(c.size(), r.decayActed ? 4u : 3u);
      EXPECT_EQ(c.front(), ValueOf(r.before, p.id));
      EXPECT_EQ(c[1], ValueOf(r.after, p.id));
      EXPECT_EQ(c.back(), r.changes[Index(p.id)]);
      EXPECT_EQ(ValueOf(r.decayed, p.id) + c.back(), ValueOf(r.after, p.id));
    }
  }
}

TEST(StepTexts, TheLinesSayWhatTheCapsAndTheDecayDid) {
  Network zero;
  StepRecord up;
  TrainStep(zero, 4, 1, 0, 0.9, up);  // the output term 0.2 is capped, the decay acts
  const QList<StepLine> lines = DescribeStep(up, 2, 0, 56);
  EXPECT_TRUE(lines[0].text.startsWith("Step 1 of 56: Train 3, inputs 1.0000 and 0.0000"));
  EXPECT_TRUE(lines[1].text.contains("acted")) << lines[1].text.toStdString();
  EXPECT_TRUE(lines[5].text.endsWith("beyond the cap, so 0.1500")) << lines[5].text.toStdString();
  EXPECT_TRUE(lines[6].text.contains("within \u00b10.15, kept"));
  StepRecord calm;
  Network net = zero;
  TrainStep(net, 1, 0, 1, 0.4, calm);
  const QList<StepLine> calmLines = DescribeStep(calm, 1, 3, 56);
  EXPECT_TRUE(calmLines[1].text.contains("counts as 1, no decay"));
  EXPECT_TRUE(calmLines[5].text.contains("not above the cap"));
  EXPECT_TRUE(RuleExplanation().contains("\u00bd\u03b7\u00b3"));
}

TEST(StepTexts, TheRunsChoiceNamesTheRankingAndTheRowsTrained) {
  RunSteps run;
  EXPECT_TRUE(DescribeRunChoice(run).startsWith("No run recorded yet"));
  run.recorded = true;
  run.ranking = {".1000 0", ".2000 1", ".7000 2", ".8000 3"};
  run.learnRate = 4;
  run.bursts = {{3, 1, 1, 0.1, 32}, {2, 1, 0, 0.9, 24}};
  EXPECT_EQ(DescribeRunChoice(run),
            "The ranking list ordered the rows by their error: Train 1 .1000, Train 2 .2000, "
            "Train 3 .7000, Train 4 .8000 (the last is the worst). Trained: Train 4 (1, 1) 32 "
            "steps, then Train 3 (1, 0) 24 steps, at \u03b7 = 4.0000.");
  run.bursts.clear();
  EXPECT_TRUE(DescribeRunChoice(run).contains("no step was made"));
}

}  // namespace
}  // namespace quillmere
