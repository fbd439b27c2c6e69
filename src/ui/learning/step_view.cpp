#include "ui/learning/step_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "ui/learning/step_texts.h"
#include "ui/widgets/left_to_right_combo_box.h"
#include "ui/widgets/wrapped_label.h"

namespace quillmere {
namespace {

// Lines of one step: the row, the rate, three forward sums, three error terms, nine changes.
constexpr int kStepLines = 2 + 3 + 3 + 9;

}  // namespace

StepView::StepView(QWidget* parent) : QWidget(parent) {
  setObjectName("learningSteps");
  setAccessibleName(tr("One run, step by step"));

  auto* layout = new QVBoxLayout(this);
  m_choice = new WrappedLabel(QString(), this);
  m_choice->setAccessibleName(tr("What the last run chose"));
  layout->addWidget(m_choice);

  auto* scrub = new QHBoxLayout;
  m_scrubber = new QSlider(Qt::Horizontal, this);
  m_scrubber->setObjectName("learningStepScrubber");
  m_scrubber->setAccessibleName(tr("Step of the run"));
  m_scrubber->setRange(0, 0);
  m_scrubber->setPageStep(8);
  m_scrubber->setEnabled(false);
  m_position = new QLabel(this);
  m_position->setTextFormat(Qt::PlainText);
  m_position->setMinimumWidth(m_position->fontMetrics().horizontalAdvance("Step 56 of 56") + 8);
  scrub->addWidget(m_scrubber, 1);
  scrub->addWidget(m_position);
  layout->addLayout(scrub);

  auto* grid = new QVBoxLayout;
  grid->setSpacing(2);
  for (int i = 0; i < kStepLines; ++i) {
    auto* line = new WrappedLabel(QString(), this);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->setObjectName(QStringLiteral("learningStepLine_%1").arg(i));
    if (i == 2 || i == 5 || i == 8) line->setContentsMargins(0, 4, 0, 0);
    grid->addWidget(line);
    m_lines.push_back(line);
  }
  layout->addLayout(grid);

  auto* explanation = new WrappedLabel(RuleExplanation(), this);
  explanation->setAccessibleName(tr("How this rule differs from plain gradient descent"));
  QFont small = explanation->font();
  small.setItalic(true);
  explanation->setFont(small);
  layout->addWidget(explanation);

  auto* once = new QHBoxLayout;
  m_row = new LeftToRightComboBox(this);
  m_row->setObjectName("learningStepRow");
  m_row->setAccessibleName(tr("Row for one step"));
  for (int row = 0; row < 4; ++row) m_row->addItem(tr("row %1 (Train %2)").arg(row).arg(row + 1));
  m_oneStep = new QPushButton(tr("One step"), this);
  m_oneStep->setObjectName("learningStepOnce");
  m_oneStep->setToolTip(
      tr("One training step on the chosen row at the rate of the next run, "
         "as a change of the network by hand: no test, no chart column"));
  once->addWidget(new QLabel(tr("One step on"), this));
  once->addWidget(m_row);
  once->addWidget(m_oneStep);
  once->addStretch(1);
  layout->addLayout(once);
  layout->addStretch(1);

  connect(m_scrubber, &QSlider::valueChanged, this, &StepView::showStep);
  connect(m_oneStep, &QPushButton::clicked, this,
          [this] { Q_EMIT oneStepRequested(m_row->currentIndex()); });
  showRun(RunSteps{});
}

void StepView::showRun(const RunSteps& run) {
  m_choice->setText(DescribeRunChoice(run));
  m_choice->setAccessibleDescription(m_choice->text());
  m_steps = run.recorded ? ReplaySteps(run) : std::vector<StepRecord>{};
  // One entry for each step, so that m_rows[i] belongs to m_steps[i]. Bursts of 32 steps on row 3
  // and 24 on row 2 give 56 entries, with the change of row at index 32.
  m_rows.clear();
  for (const StepBurst& b : run.bursts)
    m_rows.insert(m_rows.end(), static_cast<std::size_t>(b.steps), b.row);
  // Without steps the count less one would be -1, so the slider then rests on 0 and showStep finds
  // nothing to show.
  const int last = std::max(0, stepCount() - 1);
  // Setting the range and the value could each fire showStep. With the signals blocked it runs
  // once, by the direct call below, which is also needed when the slider's value happens to stay
  // the same.
  const QSignalBlocker quiet(m_scrubber);
  m_scrubber->setRange(0, last);
  m_scrubber->setEnabled(stepCount() > 1);
  m_scrubber->setValue(last);
  showStep(last);
}

void StepView::showSingleStep(const StepRecord& step, int row) {
  m_choice->setText(tr("One step by hand on row %1 (Train %2).").arg(row).arg(row + 1));
  m_choice->setAccessibleDescription(m_choice->text());
  m_steps = {step};
  m_rows = {row};
  const QSignalBlocker quiet(m_scrubber);
  m_scrubber->setRange(0, 0);
  m_scrubber->setEnabled(false);
  m_scrubber->setValue(0);
  showStep(0);
}

int StepView::currentStep() const {
  // The slider stands on 0 even when there are no steps, so the list has to be asked first.
  return m_steps.empty() ? -1 : m_scrubber->value();
}

void StepView::setCurrentStep(int index) {
  // Goes through the slider, which holds the index within its range and calls showStep when the
  // value changes.
  m_scrubber->setValue(index);
}

void StepView::showStep(int index) {
  if (m_steps.empty() || index < 0 || index >= stepCount()) {
    for (QLabel* line : m_lines) {
      line->clear();
      line->setToolTip({});
    }
    m_position->setText(tr("no step"));
    m_scrubber->setAccessibleDescription(tr("No step to show"));
    return;
  }
  const auto at = static_cast<std::size_t>(index);
  const QList<StepLine> lines = DescribeStep(m_steps[at], m_rows[at], index, stepCount());
  // Runs over the labels and not the lines: labels without a line are blanked, and no line beyond
  // the last label is read.
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const bool has = i < static_cast<std::size_t>(lines.size());
    m_lines[i]->setText(has ? lines[static_cast<qsizetype>(i)].text : QString());
    m_lines[i]->setToolTip(has ? lines[static_cast<qsizetype>(i)].exact : QString());
    m_lines[i]->setAccessibleName(has ? lines[static_cast<qsizetype>(i)].text : QString());
  }
  m_position->setText(tr("Step %1 of %2").arg(index + 1).arg(stepCount()));
  m_scrubber->setAccessibleDescription(m_position->text());
}

QStringList StepView::shownLines() const {
  QStringList out;
  for (const QLabel* line : m_lines) out << line->text();
  return out;
}

}  // namespace quillmere
