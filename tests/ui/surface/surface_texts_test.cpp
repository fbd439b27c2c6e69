// What the decision-surface window says in words: read-outs, number texts, descriptions.
#include "ui/surface/surface_texts.h"

#include <gtest/gtest.h>

#include <limits>

#include "shown_form.h"

namespace quillmere {
namespace {

// HN(1): 0.213 + 4.65 x1 - 3.239 x2; HN(2): -1.5 + 2 x1 + 0.25 x2; ON: -0.75 + 3 h1 - 6.5 h2.
constexpr SurfaceParameters kHandSet{4.65, -3.239, 2, 0.25, 3, -6.5, 0.213, -1.5, -0.75};

// A network that computes XOR: HN(1) is OR, HN(2) is AND, the output HN(1) and not HN(2).
constexpr SurfaceParameters kXorNet{10, 10, 10, 10, 10, -10, -5, -15, -5};

std::array<std::string, 12> table(const std::array<const char*, 4>& targets) {
  return {"0", "0", targets[0], "0", "1", targets[1], "1", "0", targets[2], "1", "1", targets[3]};
}

TEST(SurfaceTexts, TheReadOutPlugsTheNumbersIntoEachSum) {
  EXPECT_EQ(SurfaceReadOut(kHandSet, 1, 0),
            "input 1 = 1, input 2 = 0\n"
            "HN(1) = σ(0.213 + 4.650 × 1 − 3.239 × 0) = 0.9923\n"
            "HN(2) = σ(−1.500 + 2.000 × 1 + 0.250 × 0) = 0.6225\n"
            "ON = σ(−0.750 + 3.000 × 0.9923 − 6.500 × 0.6225) = 0.1396");
  EXPECT_EQ(SurfaceReadOut(kHandSet, 0.25, -0.5),
            "input 1 = 0.25, input 2 = −0.5\n"
            "HN(1) = σ(0.213 + 4.650 × 0.25 − 3.239 × −0.5) = 0.9523\n"
            "HN(2) = σ(−1.500 + 2.000 × 0.25 + 0.250 × −0.5) = 0.2451\n"
            "ON = σ(−0.750 + 3.000 × 0.9523 − 6.500 × 0.2451) = 0.6257");
}

TEST(SurfaceTexts, NumbersHaveTheirDecimalsALeadingZeroAndTheRealMinusSign) {
  struct Case {
    QString (*write)(double);
    double value;
    const char* text;
  };
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases{
      {CoordinateText, 1, "1"},
      {CoordinateText, 0, "0"},
      {CoordinateText, 0.5, "0.5"},
      {CoordinateText, -0.31274, "−0.3127"},
      {CoordinateText, 0.00004, "0"},
      {CoordinateText, -0.00004, "0"},
      {CoordinateText, 1.23456, "1.2346"},
      {CoordinateText, kNaN, "NaN"},
      {WeightText, 0.213, "0.213"},
      {WeightText, -3.239, "−3.239"},
      {WeightText, 12.5, "12.500"},
      {WeightText, -0.0004, "0.000"},
      {OutputText, 0.99233, "0.9923"},
      {OutputText, 1, "1.0000"},
      {OutputText, 0, "0.0000"},
      {OutputText, kNaN, "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.write(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(SurfaceTexts, RowsAreReadStrictlyAndPlacedLenientlyWhenACellIsNotANumber) {
  std::array<std::string, 12> cells = table({"0.1", "0.9", "nine", "0.1"});
  cells[3] = " 0.25 ";
  cells[9] = "1x";
  const std::array<SurfaceRow, 4> rows = ReadSurfaceRows(cells);
  EXPECT_TRUE(rows[0].complete);
  EXPECT_EQ(rows[1].input1, 0.25);
  EXPECT_TRUE(rows[1].complete);
  EXPECT_FALSE(rows[2].complete);  // the target is a word
  EXPECT_FALSE(rows[2].target.has_value());
  EXPECT_EQ(rows[2].input1, 1);
  EXPECT_FALSE(rows[3].complete);  // "1x" is not a number as a whole
  EXPECT_EQ(rows[3].input1, 1);    // but it is placed at its leading number
  EXPECT_EQ(rows[3].target, 0.1);
}

TEST(SurfaceTexts, DescriptionsSayWhichRowsAreOnTheTrueSideAndWhatThatComputes) {
  struct Case {
    NodeId node;
    SurfaceParameters p;
    std::array<const char*, 4> targets;
    const char* description;
  };
  const std::vector<Case> cases{
      {NodeId::Output,
       kXorNet,
       {"0.1", "0.9", "0.9", "0.1"},
       "Output above 0.5 for rows 1 and 2 (Train 2 and Train 3): XOR learnt"},
      {NodeId::Output,
       kXorNet,
       {"0.1", "0.1", "0.1", "0.9"},
       "Output above 0.5 for rows 1 and 2 (Train 2 and Train 3): computes XOR"},
      {NodeId::Output,
       kXorNet,
       {"0.1", "0.9", "x", "0.1"},
       "Output above 0.5 for row 1 (Train 2). Hollow: row 2 (Train 3), a cell is not a number"},
      {NodeId::Output,
       SurfaceParameters{},
       {"0.1", "0.9", "0.9", "0.1"},
       "Output above 0.5 for no row"},
      {NodeId::Hidden1,
       kXorNet,
       {"0.1", "0.9", "0.9", "0.1"},
       "HN(1) above 0.5 for rows 1, 2 and 3 (Train 2, Train 3 and Train 4). Its 0.5 line: "
       "−5.000 + 10.000 × input 1 + 10.000 × input 2 = 0"},
      {NodeId::Hidden2,
       kXorNet,
       {"0.1", "0.9", "0.9", "0.1"},
       "HN(2) above 0.5 for row 3 (Train 4). Its 0.5 line: "
       "−15.000 + 10.000 × input 1 + 10.000 × input 2 = 0"},
      {NodeId::Hidden2,
       SurfaceParameters{},
       {"0.1", "0.9", "0.9", "0.1"},
       "HN(2) above 0.5 for no row. Both its weights are 0: it puts out the same everywhere"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SurfaceMapDescription(c.node, c.p, ReadSurfaceRows(table(c.targets))),
              QString::fromUtf8(c.description));
  }
  // Every row true, and a table that is learnt but is none of the presets.
  SurfaceParameters high{};
  high[Index(Parameter::OutputBias)] = 3;
  EXPECT_EQ(SurfaceMapDescription(NodeId::Output, high,
                                  ReadSurfaceRows(table({"0.9", "0.9", "0.9", "0.9"}))),
            "Output above 0.5 for every row: the table learnt");
}

TEST(SurfaceTexts, TheHiddenPlaneSaysHowTheOutputsLinePartsTheRows) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  SurfaceParameters flat = kXorNet;  // the output's weights 0: the same output everywhere
  flat[4] = 0;
  flat[5] = 0;
  SurfaceParameters broken = kXorNet;
  broken[8] = nan;
  SurfaceParameters low = kXorNet;  // ON.Bias far below anything the hidden outputs add
  low[8] = -40;
  struct Case {
    const char* what;
    SurfaceParameters p;
    std::array<const char*, 4> targets;
    const char* starts;
  };
  const Case cases[] = {
      {"XOR learnt",
       kXorNet,
       {".1", ".9", ".9", ".1"},
       "The output's line separates rows 1 and 2 (Train 2 and Train 3) from rows 0 and 3 "
       "(Train 1 and Train 4), as their targets ask. Row 0 (Train 1) at HN(1) "},
      {"XOR on the AND table",
       kXorNet,
       {".1", ".1", ".1", ".9"},
       "The output's line separates rows 1 and 2 (Train 2 and Train 3) from rows 0 and 3 "
       "(Train 1 and Train 4). Row 0"},
      {"every row false, as asked",
       low,
       {".1", ".1", ".1", ".1"},
       "The output's line leaves every row on its false side, as their targets ask. Row 0"},
      {"every row false, not as asked",
       low,
       {".1", ".9", ".9", ".1"},
       "The output's line leaves every row on its false side. Row 0"},
      {"no line",
       flat,
       {".1", ".9", ".9", ".1"},
       "The output's weights are both 0: it has no line and puts out the same for every row. "},
      {"not finite",
       broken,
       {".1", ".9", ".9", ".1"},
       "The output's line is not drawn: a weight or bias is not finite. "},
      {"a hollow row",
       kXorNet,
       {"x", ".9", ".9", ".1"},
       "The output's line separates rows 1 and 2 (Train 2 and Train 3) from row 3 (Train 4), as "
       "their targets ask. Row 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString said = HiddenSpaceDescription(c.p, ReadSurfaceRows(table(c.targets)));
    EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.starts))) << said.toStdString();
    EXPECT_EQ(said.contains("Hollow: row 0 (Train 1), a cell is not a number"),
              std::string(c.what) == "a hollow row")
        << said.toStdString();
  }
  // Each row's place, with the hidden outputs' four decimals.
  const QString said =
      HiddenSpaceDescription(kXorNet, ReadSurfaceRows(table({".1", ".9", ".9", ".1"})));
  const NodeOutputs corner = OutputsAt(kXorNet, 1, 1);
  EXPECT_TRUE(said.contains("Row 3 (Train 4) at HN(1) " + OutputText(corner.hidden1) + ", HN(2) " +
                            OutputText(corner.hidden2)))
      << said.toStdString();
}

}  // namespace
}  // namespace quillmere
