#include "ui/learning/step_texts.h"

#include <QStringList>
#include <cmath>

#include "commands/ranking.h"
#include "commands/training_row.h"
#include "model/parameters.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

const QString kMinus = QStringLiteral("\u2212");
const QString kTimes = QStringLiteral(" \u00d7 ");

// The program's own minus sign and no bare point: "-.25" -> "−0.25".
QString readable(const std::string& text) {
  QString out = QString::fromStdString(text);
  if (out.startsWith(QLatin1Char('.'))) out.prepend(QLatin1Char('0'));
  // The zero goes in behind the hyphen, which therefore has to be replaced after this test and not
  // before: "-.25" becomes "-0.25" and then "−0.25".
  if (out.startsWith(QStringLiteral("-."))) out.insert(1, QLatin1Char('0'));
  if (out.startsWith(QLatin1Char('-'))) out.replace(0, 1, kMinus);
  return out;
}

// A line built twice as it goes: with four decimals, and with exact numbers.
class Line {
 public:
  // Words go into both forms unchanged, so the two can differ only in how their numbers are
  // written.
  Line& operator<<(const QString& words) {
    m_line.text += words;
    m_line.exact += words;
    return *this;
  }
  Line& operator<<(double number) { return put(number, number, 4); }
  // " + 0.5000" or " − 0.5000": a term after the first of a sum.
  Line& plus(double number) {
    // signbit also catches a negative zero, which compares equal to 0. A NaN may carry a sign bit
    // too, and is kept out so that it follows a plus.
    const bool negative = std::signbit(number) && !std::isnan(number);
    *this << (negative ? QStringLiteral(" \u2212 ") : QStringLiteral(" + "));
    return put(number, negative ? -number : number, 4);
  }
  // A number with `decimals` places shown.
  Line& precise(double number, int decimals) { return put(number, number, decimals); }
  // Moves the line out, so a Line is finished after this call.
  StepLine done() { return std::move(m_line); }

 private:
  // Writes `written` (the number, or its size after a sign) and keeps `number`.
  Line& put(double number, double written, int decimals) {
    // `written` and `number` differ only for a negative term in a sum: for -0.5 the texts hold 0.5
    // after a separate minus, while `numbers` keeps -0.5. One entry is added to each of the three
    // lists, so the same index means the same number in all of them.
    const QString shown = StepNumberText(written, decimals);
    const QString exact = readable(RoundTripText(written));
    m_line.text += shown;
    m_line.exact += exact;
    m_line.numbers.push_back(number);
    m_line.shown << shown;
    m_line.exactShown << exact;
    return *this;
  }

  StepLine m_line;
};

QString nodeName(int node) {
  return QString::fromLatin1(node == 2 ? "ON" : node == 0 ? "HN(1)" : "HN(2)");
}

// Returns a reference into `net`, so the result must not outlive the record it came from.
const NodeRecord& nodeOf(const Network& net, int node) {
  return node == 2 ? net.ON : net.hidden[static_cast<std::size_t>(node)];
}

QString rowName(int row) {
  return QString::fromStdString(RowCaption(row));
}

// "HN(1) = σ(b + w1 × x1 + w2 × x2) = σ(sum) = out", from the numbers the pass used.
StepLine forwardLine(const StepRecord& r, int node) {
  // The weights come from the decayed network, as the decay precedes the forward pass. The output
  // node's two inputs are the outputs of hidden nodes 0 and 1.
  const NodeRecord& n = nodeOf(r.decayed, node);
  const double a = node == 2 ? r.outputs[0] : r.input1;
  const double b = node == 2 ? r.outputs[1] : r.input2;
  Line line;
  line << nodeName(node) << QStringLiteral(" = \u03c3(") << n.Bias;
  line.plus(n.Weight(1)) << kTimes << a;
  line.plus(n.Weight(2)) << kTimes << b;
  line << QStringLiteral(") = \u03c3(") << r.sums[static_cast<std::size_t>(node)]
       << QStringLiteral(") = ") << r.outputs[static_cast<std::size_t>(node)];
  return line.done();
}

// What a cap did to a term.
void capWords(Line& line, const StepRecord& r, int node) {
  const auto at = static_cast<std::size_t>(node);
  // `terms` holds the value after the cap and `rawTerms` the one before it. The output node's
  // wording speaks of an upper limit, the hidden nodes' of a limit on both sides.
  if (r.capped[at]) {
    line << QStringLiteral(": beyond the cap, so ") << r.terms[at];
  } else {
    line << (node == 2 ? QStringLiteral(": not above the cap of 0.15, kept")
                       : QStringLiteral(": within \u00b10.15, kept"));
  }
}

// With o = 0.6, t = 1 and η = 0.5 the line multiplies 0.6 × 0.4 × 0.4 × 0.25, which makes 0.024.
StepLine outputTermLine(const StepRecord& r) {
  const double o = r.outputs[2];
  Line line;
  line << QStringLiteral("Output error term o(1 \u2212 o)(t \u2212 o)(\u03b7/2) = ") << o << kTimes
       << (1.0 - o) << kTimes << (r.target - o) << kTimes << (r.learnRate * 0.5)
       << QStringLiteral(" = ") << r.rawTerms[2];
  capWords(line, r, 2);
  return line.done();
}

// Takes the output term after its cap, since that is what is passed back. With h = 0.5, a weight
// of 2, δ(ON) = 0.1 and η = 0.4 the product is 0.02.
StepLine hiddenTermLine(const StepRecord& r, int node) {
  const auto at = static_cast<std::size_t>(node);
  const double h = r.outputs[at];
  Line line;
  line << nodeName(node)
       << QStringLiteral(" error term h(1 \u2212 h) \u00d7 ON.Weight(%1) \u00d7 ").arg(node + 1)
       << QStringLiteral("\u03b4(ON) \u00d7 \u03b7 = ") << h << kTimes << (1.0 - h) << kTimes
       << r.decayed.ON.Weight(node + 1) << kTimes << r.terms[2] << kTimes << r.learnRate
       << QStringLiteral(" = ") << r.rawTerms[at];
  capWords(line, r, node);
  return line.done();
}

// "HN(1).Weight(1): 0.5000 → 0.5492, moved by η × input 1 × δ(HN(1)) = 0.0492".
StepLine changeLine(const StepRecord& r, const ParameterInfo& p) {
  const int node = static_cast<int>(p.node);
  const double before = ValueOf(r.before, p.id);
  const double decayed = ValueOf(r.decayed, p.id);
  const double after = ValueOf(r.after, p.id);
  Line line;
  line << QString::fromUtf8(p.name.data(), static_cast<qsizetype>(p.name.size()))
       << QStringLiteral(": ") << before << QStringLiteral(" \u2192 ") << after;
  // The change is counted from the decayed value, so that value is named whenever the decay acted;
  // otherwise before, change and after would not add up for the reader.
  if (r.decayActed) line << QStringLiteral(", decayed to ") << decayed << QStringLiteral(", then");
  line << QStringLiteral(" moved by \u03b7");
  // Weight 0 marks a bias, which has no input to name. A hidden weight multiplies a table input,
  // an output weight a hidden node's output.
  if (p.weight != 0 && node != 2) {
    line << QStringLiteral(" \u00d7 input %1").arg(p.weight);
  } else if (p.weight != 0) {
    line << QStringLiteral(" \u00d7 HN(%1)'s output").arg(p.weight);
  }
  line << QStringLiteral(" \u00d7 \u03b4(") << nodeName(node) << QStringLiteral(") = ")
       << r.changes[Index(p.id)];
  return line.done();
}

}  // namespace

QString StepNumberText(double value, int decimals) {
  return readable(FormatPattern(value, decimals));
}

QList<StepLine> DescribeStep(const StepRecord& r, int row, int index, int count) {
  QList<StepLine> lines;
  {
    Line line;
    line << QStringLiteral("Step %1 of %2: %3, inputs ").arg(index + 1).arg(count).arg(rowName(row))
         << r.input1 << QStringLiteral(" and ") << r.input2 << QStringLiteral(", target ")
         << r.target;
    lines << line.done();
  }
  {
    Line line;
    line << QStringLiteral("Learning rate \u03b7 = ") << r.learnRate
         << QStringLiteral("; decay factor 1 \u2212 (\u03b7 \u2212 0.3)\u2074 \u00d7 0.00002 = ");
    // The factor lies so close to 1 that four decimals would hide it: η = 1.3 gives 0.99998, which
    // acts, while η = 0.8 gives 0.99999875, which counts as 1.
    line.precise(r.decayFactor, 6);
    line << (r.decayActed ? QStringLiteral(": acted, every weight and bias shrank by that factor")
                          : QStringLiteral(": above 0.99999, counts as 1, no decay"));
    lines << line.done();
  }
  for (int node = 0; node < 3; ++node) lines << forwardLine(r, node);
  lines << outputTermLine(r) << hiddenTermLine(r, 0) << hiddenTermLine(r, 1);
  for (const ParameterInfo& p : kParameters) lines << changeLine(r, p);
  return lines;
}

QString DescribeRunChoice(const RunSteps& run) {
  if (!run.recorded) return QStringLiteral("No run recorded yet: train once with this view open.");
  // The ranking list's entries are "error row"; the rows go by their captions here.
  QStringList entries;
  for (const std::string& e : run.ranking) {
    const int row = RowOfRankingEntry(e);
    const std::string error = e.substr(0, e.rfind(' '));
    entries << (row < 0 ? QString::fromStdString(e)
                        : QStringLiteral("%1 %2").arg(rowName(row), QString::fromStdString(error)));
  }
  QString text = QStringLiteral(
                     "The ranking list ordered the rows by their error: %1 (the last is "
                     "the worst).")
                     .arg(entries.join(QStringLiteral(", ")));
  QStringList trained;
  for (const StepBurst& b : run.bursts) {
    trained << QStringLiteral("%1 %2 steps")
                   .arg(QString::fromStdString(RowCaptionWithInputs(b.row)))
                   .arg(b.steps);
  }
  if (trained.isEmpty()) {
    text += QStringLiteral(" Neither row it chose could be read as numbers: no step was made.");
  } else {
    text += QStringLiteral(" Trained: %1, at \u03b7 = %2.")
                .arg(trained.join(QStringLiteral(", then ")), StepNumberText(run.learnRate));
  }
  return text;
}

// The powers follow from the lines above: η/2 in the output term times η in the update makes ½η²,
// and the hidden term brings in one more η. At η = 0.5 these are 0.125 and 0.0625. A change of the
// rule has to be made here too.
QString RuleExplanation() {
  return QStringLiteral(
      "Plain gradient descent moves every weight by the rate times the slope of \u00bd(t \u2212 "
      "o)\u00b2. "
      "This rule uses \u03b7 twice: once inside the error terms and again in the updates, so an "
      "output weight moves by \u00bd\u03b7\u00b2 times that slope and a hidden weight by "
      "\u00bd\u03b7\u00b3 times it, before the caps of 0.15 limit the terms. While \u03b7 is far "
      "from 0.3 the decay also shrinks the whole network a little at every step.");
}

}  // namespace quillmere
