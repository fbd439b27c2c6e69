// A seeded monkey on the real window: it posts clicks, drags, typing, continuous training on and
// off, batches, Halve Net and Reset Weights, lets them interleave with the runs' yields, and
// checks after every event that every text still reads as the program writes numbers and that
// runs nest within their bound. At the end Reset Weights and the AND table must still learn.
//
// QUILLMERE_SOAK_EVENTS sets the number of events (10,000 by default), QUILLMERE_SOAK_SEED the
// seed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <random>

#include "../commands/fake_panel.h"
#include "commands/commands.h"
#include "text/number_text.h"
#include "ui/program.h"

namespace quillmere {
namespace {

long long envNumber(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoll(value) : fallback;
}

// Types `text` into the cell key by key, as a keyboard with every character on it would.
void typeInto(QWidget* cell, const QString& text) {
  if (text.isEmpty()) {
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &erase);
    return;
  }
  for (char32_t codePoint : text.toUcs4()) {
    const QString typed = QString::fromUcs4(&codePoint, 1);
    const int key = codePoint < 128 ? static_cast<int>(QChar(codePoint).toUpper().unicode()) : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
    QCoreApplication::sendEvent(cell, &press);
    QCoreApplication::sendEvent(cell, &release);
  }
}

class Monkey {
 public:
  Monkey(MainForm& form, std::uint32_t seed) : m_random(seed) {
    for (const char* name : {"btnTrain", "Command1", "continuous", "btnReset", "Command3", "btnAND",
                             "btnOR", "btnXOR", "btnNXOR", "btnTest"}) {
      m_buttons.push_back(form.findChild<QPushButton*>(QString::fromLatin1(name)));
    }
    for (QScrollBar* bar : form.findChildren<QScrollBar*>()) m_bars.push_back(bar);
    for (int i = 0; i < 12; ++i) {
      m_cells.push_back(form.findChild<QLineEdit*>(QStringLiteral("TrainData_%1").arg(i)));
    }
  }

  // Posts one user action; it runs when events are next handled, perhaps inside a run's yield.
  void act() {
    const int kind = pick(1000);
    if (kind < 300) {
      postClick(m_buttons[0]);  // Train, the most common click
    } else if (kind < 303) {
      postClick(m_buttons[1]);  // a batch of 400 runs: rare, it is long
    } else if (kind < 330) {
      postClick(m_buttons[2]);  // Continuous on or off
    } else if (kind < 400) {
      postClick(m_buttons[static_cast<std::size_t>(3 + pick(7))]);  // Reset, Halve, presets, Test
    } else if (kind < 600) {
      QScrollBar* bar = m_bars[static_cast<std::size_t>(pick(static_cast<int>(m_bars.size())))];
      const int position = pick(121) - 60;  // also beyond the ends
      QMetaObject::invokeMethod(
          bar,
          [bar, position] {
            bar->setSliderDown(true);
            bar->setSliderPosition(position);
            bar->setSliderDown(false);
          },
          Qt::QueuedConnection);
    } else if (kind < 650) {
      QScrollBar* bar = m_bars[static_cast<std::size_t>(pick(static_cast<int>(m_bars.size())))];
      const auto action = static_cast<QAbstractSlider::SliderAction>(1 + pick(4));
      QMetaObject::invokeMethod(
          bar, [bar, action] { bar->triggerAction(action); }, Qt::QueuedConnection);
    } else {
      QLineEdit* cell = m_cells[static_cast<std::size_t>(pick(12))];
      const QString text = randomText();
      QMetaObject::invokeMethod(
          cell,
          [cell, text] {
            cell->selectAll();
            typeInto(cell, text);
          },
          Qt::QueuedConnection);
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

  void postClick(QPushButton* button) {
    const QPointF centre(button->width() / 2.0, button->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QCoreApplication::postEvent(
          button, new QMouseEvent(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier));
    }
  }

  QString randomText() {
    static const QStringList kTexts{"",
                                    "-",
                                    ".",
                                    "1e400",
                                    "-1e400",
                                    "nan",
                                    "inf",
                                    "-inf",
                                    "1e-400",
                                    "0",
                                    "1",
                                    "0.1",
                                    "0.9",
                                    "1e308",
                                    "-1e308",
                                    "1e30",
                                    "4.9e-324",
                                    "12",
                                    "-7.5",
                                    " 0.5 ",
                                    "0x10",
                                    "1,5",
                                    "١٢",
                                    "１",
                                    "٣.٥",
                                    "0.1.2",
                                    "1e",
                                    "+",
                                    "e5",
                                    "99999999999999999999999",
                                    QString(300, QLatin1Char('9')),
                                    QString(1000, QLatin1Char('x')),
                                    "ünïcödé",
                                    "🙂",
                                    "\t1\t",
                                    "NaN",
                                    "Inf"};
    if (pick(4) == 0) {  // a random number
      std::uniform_real_distribution<double> exponent(-12, 12);
      const double value = std::pow(10.0, exponent(m_random)) * (pick(2) ? 1 : -1);
      return QString::number(value, 'g', 1 + pick(17));
    }
    return kTexts[pick(static_cast<int>(kTexts.size()))];
  }

  std::mt19937 m_random;
  std::vector<QPushButton*> m_buttons;
  std::vector<QScrollBar*> m_bars;
  std::vector<QLineEdit*> m_cells;
};

// Every number text the window shows: a pattern's digits or a non-finite text; or the label's
// text before its first write.
bool readsAsShown(const QString& text, int decimals, const QString& initial) {
  if (text == initial) return true;
  if (text == QLatin1String(kNotANumberText.data()) ||
      text == QLatin1String(kInfinityText.data()) ||
      text == QLatin1String(kMinusInfinityText.data())) {
    return true;
  }
  const QRegularExpression pattern(QStringLiteral("^-?([1-9][0-9]*)?\\.[0-9]{%1}$").arg(decimals));
  return pattern.match(text).hasMatch();
}

TEST(Soak, TheWindowSurvivesAMonkeyAndStillLearns) {
  const long long events = envNumber("QUILLMERE_SOAK_EVENTS", 10000);
  const auto seed = static_cast<std::uint32_t>(envNumber("QUILLMERE_SOAK_SEED", 20261220));
  Program program;
  MainForm& form = program.form;
  form.show();
  Monkey monkey(form, seed);

  QList<QLabel*> errorLabels;
  for (int row = 0; row < 4; ++row) {
    errorLabels << form.findChild<QLabel*>(QStringLiteral("lblNetOut_%1").arg(row));
  }
  QList<QLabel*> weightLabels;
  for (const char* name : {"lblHidden1_1", "lblHidden1_2", "lblHidden2_1", "lblHidden2_2",
                           "lblOutput_1", "lblOutput_2", "lblBias1", "lblBias2", "lblBiasO"}) {
    weightLabels << form.findChild<QLabel*>(QString::fromLatin1(name));
  }
  QLabel* total = form.findChild<QLabel*>(QStringLiteral("lblTotError"));
  QLabel* rate = form.findChild<QLabel*>(QStringLiteral("lblLearnRate"));

  std::mt19937 pace(seed ^ 0x9e3779b9u);
  for (long long event = 0; event < events; ++event) {
    monkey.act();
    // Sometimes let several actions pile up, so they run inside each other's yields.
    if (std::uniform_int_distribution<int>(0, 2)(pace) == 0) continue;
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    ASSERT_LE(program.counted.deepest, Document::kMaxYieldDepth);
    ASSERT_EQ(program.document.yieldDepth(), 0) << "event " << event;
    for (QLabel* label : errorLabels) {
      ASSERT_TRUE(readsAsShown(label->text(), 4, QString())) << label->text().toStdString();
    }
    ASSERT_TRUE(readsAsShown(total->text(), 4, QStringLiteral("lblTotError")))
        << total->text().toStdString();
    ASSERT_TRUE(readsAsShown(rate->text(), 3, QStringLiteral("lblLearnRate")))
        << rate->text().toStdString();
    for (QLabel* label : weightLabels) {
      ASSERT_TRUE(readsAsShown(label->text(), 3, QString())) << label->text().toStdString();
    }
  }

  // A way back: stop continuous training, Reset Weights, the AND table, and it learns.
  QPushButton* continuous = form.findChild<QPushButton*>(QStringLiteral("continuous"));
  if (continuous->text() == QLatin1String("stop")) continuous->click();
  while (!form.findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled()) {
    QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  const RandomSource randomBeforeReset = form.document().session().random;
  form.findChild<QPushButton*>(QStringLiteral("btnReset"))->click();
  form.findChild<QPushButton*>(QStringLiteral("btnAND"))->click();
  QPushButton* train = form.findChild<QPushButton*>(QStringLiteral("btnTrain"));
  constexpr int kRunLimit = 4000;
  int runs = 0;
  do {
    train->click();
    ++runs;
  } while (runs < kRunLimit && !(ReadLeadingNumber(total->text().toStdString()) < 0.1));
  EXPECT_LT(ReadLeadingNumber(total->text().toStdString()), 0.1) << "after " << runs << " runs";

  // It learns exactly as a program that never met the monkey does from the same random state.
  Session fresh;
  fresh.random = randomBeforeReset;
  fixtures::FakePanel panel;
  ResetWeightsCommand(fresh, panel);
  ApplyPreset(panel.sheet(), Preset::And);
  int freshRuns = 0;
  do {
    TrainCommand(fresh, panel.sheet(), panel);
    ++freshRuns;
  } while (freshRuns < kRunLimit && !(ReadLeadingNumber(panel.sheet().TotalError()) < 0.1));
  EXPECT_EQ(runs, freshRuns);
  EXPECT_EQ(total->text().toStdString(), panel.sheet().TotalError());
  EXPECT_EQ(form.document().session().net.ON.weights, fresh.net.ON.weights);

  std::printf(
      "soak: %lld events, seed %u, %lld runs, deepest nesting %d, relearnt AND in %d runs\n",
      events, seed, program.counted.runs, program.counted.deepest, runs);
}

}  // namespace
}  // namespace quillmere
