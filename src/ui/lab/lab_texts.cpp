#include "ui/lab/lab_texts.h"

#include <QLocale>
#include <QStringList>

#include "commands/training_row.h"
#include "lab/start.h"
#include "ui/surface/surface_texts.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

QString Number(double value) {
  return QLocale::c().toString(value, 'g', 6);
}

QString CountWord(int count) {
  static const std::array<const char*, 5> kWords{"no", "one", "two", "three", "four"};
  return count >= 0 && count < int(kWords.size()) ? QString::fromLatin1(kWords[std::size_t(count)])
                                                  : QString::number(count);
}

// "a, b and c".
QString Joined(QStringList items) {
  if (items.isEmpty()) return {};
  const QString last = items.takeLast();
  return items.isEmpty() ? last : items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The rule of each class and the words the literature has for it, as the README's table has them.
struct ClassWords {
  FailureClass failure;
  QString rule;
  QString literature;
};

std::array<ClassWords, 6> Classes() {
  return {{
      {FailureClass::None,
       QStringLiteral("the largest row error, read back from its text, fell below %1 after some "
                      "run (or epoch) within the cap: the rule continuous training stops at")
           .arg(Number(kLearntLimit)),
       QString()},
      {FailureClass::BlownUp, QStringLiteral("a weight, a bias or the largest error is not finite"),
       QStringLiteral("divergence, exploding weights")},
      {FailureClass::Saturated,
       QStringLiteral("a hidden node puts out within %1 of 0 or 1 on at least %2 rows of the "
                      "table: its sigmoid's slope is almost 0 there, so those rows hardly train it")
           .arg(Number(kSaturationMargin), CountWord(kSaturatedRows)),
       QStringLiteral("saturated hidden units, flat spots, premature saturation")},
      {FailureClass::Plateau,
       QStringLiteral("the largest error moved by less than %1 over the last tenth of the runs "
                      "(or epochs)")
           .arg(Number(kPlateauChange)),
       QStringLiteral("a plateau; the \u201clocal minimum\u201d of the early reports")},
      {FailureClass::Slow,
       QStringLiteral("the largest error is lower at the cap than a tenth of the runs before: "
                      "still falling, it needed more runs"),
       QStringLiteral("slow convergence")},
      {FailureClass::Oscillating,
       QStringLiteral("none of these: the largest error moved over the last tenth of the runs "
                      "but did not fall"),
       QStringLiteral("oscillation")},
  }};
}

QString Capitalised(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

}  // namespace

QString OutcomeName(FailureClass failure) {
  return failure == FailureClass::None ? QStringLiteral("learnt")
                                       : ToQString(FailureClassName(failure));
}

QString ClassMeaning(FailureClass failure) {
  for (const ClassWords& words : Classes()) {
    if (words.failure != failure) continue;
    QString text = Capitalised(words.rule);
    if (!words.literature.isEmpty()) text += QStringLiteral(" (") + words.literature + ")";
    return text + QLatin1Char('.');
  }
  return {};
}

QString ClassGuide() {
  QString html =
      QStringLiteral(
          "<p>A start is <b>learnt</b> when %1.</p><p>For a start not learnt, the first of these "
          "rules that holds at the cap names it:</p><table cellspacing=\"2\" cellpadding=\"2\">")
          .arg(Classes()[0].rule);
  for (const ClassWords& words : Classes()) {
    if (words.failure == FailureClass::None) continue;
    html += QStringLiteral("<tr><td><b>%1</b></td><td>%2 <i>(%3)</i></td></tr>")
                .arg(OutcomeName(words.failure), Capitalised(words.rule), words.literature);
  }
  return html + QStringLiteral("</table>");
}

// "Train 3" for row 2, as the main window's training table names it.
static QString rowCaption(int row) {
  return QString::fromStdString(RowCaption(row));
}

QString CellCaption(int cell) {
  const int column = cell % 3;
  const QString name =
      column == 2 ? QStringLiteral("target") : QStringLiteral("input %1").arg(column + 1);
  return QStringLiteral("%1's %2").arg(rowCaption(cell / 3), name);
}

QString SkippedRowsNotice(const std::array<std::string, 12>& cells) {
  QStringList named;
  QStringList rows;
  for (int row = 0; row < 4; ++row) {
    const TrainingRow reading = ReadTrainingRow(cells, row);
    if (reading.complete()) continue;
    rows << rowCaption(row);
    for (int column = 0; column < 3; ++column) {
      if (reading.cells[std::size_t(column)]) continue;
      const std::string& text = cells[std::size_t(3 * row + column)];
      named << QStringLiteral("%1 (%2)").arg(
          CellCaption(3 * row + column),
          text.empty() ? QStringLiteral("empty")
                       : QStringLiteral("\u201c%1\u201d").arg(ToQString(text)));
    }
  }
  if (rows.isEmpty()) return {};
  const QString cellsText =
      Joined(named) + (named.size() == 1 ? QStringLiteral(" is not a number. ")
                                         : QStringLiteral(" are not numbers. "));
  if (rows.size() == 4) {
    return cellsText + QStringLiteral("Every rule skips a row with such a cell: none trains.");
  }
  const bool one = rows.size() == 1;
  return cellsText + QStringLiteral(
                         "Every rule skips %1, so nothing trains %2: a start is learnt only if "
                         "training the other rows brings %3 below %4 too.")
                         .arg(Joined(rows),
                              one ? QStringLiteral("that row") : QStringLiteral("those rows"),
                              one ? QStringLiteral("its error") : QStringLiteral("their errors"),
                              Number(kLearntLimit));
}

QString RuleName(Rule rule) {
  return ToQString(Info(rule).name);
}

QString RuleWords(Rule rule) {
  return Capitalised(ToQString(Info(rule).words));
}

QString HiddenPlaneKey(const std::array<std::string, 12>& cells) {
  const std::array<SurfaceRow, 4> rows = ReadSurfaceRows(cells);
  QStringList lines{QStringLiteral("The points are the rows"),
                    QStringLiteral("at their hidden outputs:")};
  for (int row = 0; row < 4; ++row) {
    const SurfaceRow& r = rows[std::size_t(row)];
    lines << QStringLiteral("%1 at (%2, %3)%4")
                 .arg(rowCaption(row), CoordinateText(r.input1), CoordinateText(r.input2),
                      row < 3 ? QStringLiteral(",") : QStringLiteral(";"));
  }
  lines << QStringLiteral("filled by the target,") << QStringLiteral("hollow where a cell")
        << QStringLiteral("is not a number.");
  return lines.join(QLatin1Char('\n'));
}

}  // namespace quillmere
