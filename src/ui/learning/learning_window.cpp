#include "ui/learning/learning_window.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <sstream>

#include "commands/learnt.h"
#include "ui/desktop/replace_question.h"
#include "ui/desktop/save_target.h"
#include "ui/learning/error_curve.h"
#include "ui/learning/step_view.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

QString paceText(int runsPerSecond) {
  if (runsPerSecond == 0) return QStringLiteral("as fast as it goes");
  return runsPerSecond == 1 ? QStringLiteral("1 run a second")
                            : QStringLiteral("%1 runs a second").arg(runsPerSecond);
}

}  // namespace

LearningWindow::LearningWindow(const RunHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window), m_history(history) {
  setObjectName("learningWindow");
  setWindowTitle(QStringLiteral("Quillmere: how it learns"));
  setAccessibleName(windowTitle());
  setAccessibleDescription(
      tr("The run counter, the error curve of every run, the pace of "
         "continuous training and the last run step by step"));

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  m_runs = new QLabel(this);
  m_runs->setObjectName("learningRuns");
  m_runs->setTextFormat(Qt::PlainText);
  m_runs->setAccessibleName(tr("Run counter"));
  QFont bold = m_runs->font();
  bold.setBold(true);
  m_runs->setFont(bold);
  top->addWidget(m_runs, 1);

  top->addWidget(new QLabel(tr("Pace:"), this));
  m_pace = new QComboBox(this);
  m_pace->setObjectName("learningPace");
  m_pace->setAccessibleName(tr("Pace of continuous training"));
  for (int pace : kPaces) m_pace->addItem(paceText(pace), pace);
  top->addWidget(m_pace);

  m_until = new QPushButton(tr("Train until learnt"), this);
  m_until->setObjectName("learningUntil");
  m_until->setToolTip(
      tr("Train run after run until the largest row error is below %1, or "
         "10,000 runs have passed (Ctrl+U)")
          .arg(ToQString(kLearntLimitText)));
  m_until->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  top->addWidget(m_until);
  layout->addLayout(top);

  m_outcome = new QLabel(this);
  m_outcome->setObjectName("learningUntilOutcome");
  m_outcome->setTextFormat(Qt::PlainText);
  m_outcome->setAccessibleName(tr("Outcome of Train until learnt"));
  layout->addWidget(m_outcome);

  auto* split = new QSplitter(Qt::Vertical, this);
  auto* curveBox = new QWidget(split);
  auto* curveLayout = new QVBoxLayout(curveBox);
  curveLayout->setContentsMargins(0, 0, 0, 0);
  m_curve = new ErrorCurve(history, curveBox);
  curveLayout->addWidget(m_curve, 1);
  auto* under = new QHBoxLayout;
  m_readOut = new QLabel(curveBox);
  m_readOut->setObjectName("learningReadOut");
  m_readOut->setTextFormat(Qt::PlainText);
  m_readOut->setText(tr("Point at the curve, or give it the focus and use the arrow keys."));
  under->addWidget(m_readOut, 1);
  m_logarithmic = new QCheckBox(tr("Logarithmic error scale"), curveBox);
  m_logarithmic->setObjectName("learningLogScale");
  under->addWidget(m_logarithmic);
  curveLayout->addLayout(under);
  split->addWidget(curveBox);

  auto* scroll = new QScrollArea(split);
  scroll->setWidgetResizable(true);
  m_steps = new StepView(scroll);
  scroll->setWidget(m_steps);
  split->addWidget(scroll);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);

  connect(m_curve, &ErrorCurve::readOutChanged, this, [this](const QString& text) {
    if (!text.isEmpty()) m_readOut->setText(text);
  });
  connect(m_logarithmic, &QCheckBox::toggled, m_curve, &ErrorCurve::setLogarithmic);
  connect(m_pace, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT paceChanged(pace()); });
  connect(m_until, &QPushButton::clicked, this, [this] {
    if (m_untilRunning) {
      Q_EMIT stopRequested();
    } else {
      Q_EMIT untilLearntRequested();
    }
  });
  connect(m_steps, &StepView::oneStepRequested, this, &LearningWindow::oneStepRequested);

  auto* saveAction = new QAction(tr("Save the curve…"), this);
  saveAction->setShortcut(QKeySequence::Save);
  saveAction->setShortcutContext(Qt::WindowShortcut);
  connect(saveAction, &QAction::triggered, this, &LearningWindow::save);
  auto* copyAction = new QAction(tr("Copy the curve"), this);
  copyAction->setShortcut(QKeySequence::Copy);
  copyAction->setShortcutContext(Qt::WindowShortcut);
  connect(copyAction, &QAction::triggered, this, &LearningWindow::copyPicture);
  addActions({saveAction, copyAction});
  setContextMenuPolicy(Qt::ActionsContextMenu);

  resize(760, 720);
  setMinimumSize(420, 420);
  historyChanged();
}

QString LearningWindow::counterText() const {
  const std::int64_t runs = m_history.runs();
  QString text =
      runs == 1 ? tr("1 run since the start")
                : tr("%1 runs since the start").arg(QString::fromStdString(RunNumberText(runs)));
  if (!m_problem.isEmpty()) text += QStringLiteral(" \u00b7 ") + m_problem;
  const int learnt = m_history.problemsLearnt();
  if (learnt > 0) {
    text += QStringLiteral(" \u00b7 ") +
            (learnt == 1 ? tr("1 problem learnt") : tr("%1 problems learnt").arg(learnt));
  }
  return text;
}

void LearningWindow::historyChanged() {
  m_runs->setText(counterText());
  m_runs->setAccessibleDescription(m_runs->text());
  m_curve->historyChanged();
}

void LearningWindow::setProblem(const QString& problem) {
  m_problem = problem;
  m_runs->setText(counterText());
  m_runs->setAccessibleDescription(m_runs->text());
}

void LearningWindow::showRun(const RunSteps& run) {
  m_steps->showRun(run);
}

void LearningWindow::showSingleStep(const StepRecord& step, int row) {
  m_steps->showSingleStep(step, row);
}

void LearningWindow::setUntilRunning(bool running) {
  m_untilRunning = running;
  m_until->setText(running ? tr("Stop") : tr("Train until learnt"));
  m_until->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  if (running) m_outcome->setText(tr("Training until learnt…"));
}

void LearningWindow::setUntilOutcome(const QString& outcome) {
  m_outcome->setText(outcome);
  m_outcome->setAccessibleDescription(outcome);
}

int LearningWindow::pace() const {
  return m_pace->currentData().toInt();
}

void LearningWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void LearningWindow::copyPicture() {
  QGuiApplication::clipboard()->setImage(m_curve->picture(m_curve->size(), devicePixelRatioF()));
}

void LearningWindow::save() {
  if (m_saveDialog && m_saveDialog->isVisible()) {
    m_saveDialog->raise();
    return;
  }
  auto* dialog = new QFileDialog(
      this, tr("Save the error curve"), QStringLiteral("error-curve.png"),
      tr("PNG picture (*.png);;SVG drawing (*.svg);;Numbers, one run a line (*.csv)"));
  dialog->setObjectName("saveCurveDialog");
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // The dialog would ask in a box that waits for an answer; the question is asked below instead.
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  m_saveDialog = dialog;
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
    ConfirmSave(
        this, tr("Save the error curve"), QStringLiteral("replaceCurveQuestion"), path,
        [this, path](const QString& problem) {
          tellSaved(path, {problem, {}});
        },
        [this, path] { saveTo(path); });
  });
  dialog->show();
}

void LearningWindow::saveTo(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  QByteArray bytes;
  if (suffix == QLatin1String("csv")) {
    std::ostringstream out;
    m_history.writeCsv(out);
    bytes = QByteArray::fromStdString(out.str());
  } else if (suffix == QLatin1String("svg")) {
    bytes = m_curve->svg(m_curve->size());
  } else {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    m_curve->picture(m_curve->size(), devicePixelRatioF()).save(&buffer, "PNG");
  }
  tellSaved(path, SaveToRegularFile(path, bytes));
}

void LearningWindow::tellSaved(const QString& path, const FileWrite& write) {
  QString said = write.written()
                     ? tr("The curve was saved to %1.").arg(path)
                     : tr("The curve was not saved to %1: %2.").arg(path, write.problem);
  if (!write.ownerNote.isEmpty()) said += ' ' + write.ownerNote;
  m_readOut->setText(said);
}

}  // namespace quillmere
