#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "commands/run_steps.h"
#include "model/network.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace quillmere {

// One training run, step by step: what the run ranked and which rows it trained, a scrubber over
// its steps, and for the chosen step every number it computed, in words. "One step" asks for a
// single step on a chosen row; the view then shows that step the same way.
class StepView : public QWidget {
  Q_OBJECT

 public:
  explicit StepView(QWidget* parent = nullptr);

  // Shows the run's steps (worked out again from what the run kept), the scrubber on its last.
  void showRun(const RunSteps& run);

  // Shows one step made on its own, on training row `row`.
  void showSingleStep(const StepRecord& step, int row);

  // The step the scrubber stands on, from 0; -1 when there is none.
  int currentStep() const;
  void setCurrentStep(int index);
  int stepCount() const { return static_cast<int>(m_steps.size()); }

  // The lines shown for the current step, as a screen reader reads them.
  QStringList shownLines() const;

 Q_SIGNALS:
  // "One step" on training row `row` (0 to 3).
  void oneStepRequested(int row);

 private:
  void showStep(int index);

  QLabel* m_choice = nullptr;
  QSlider* m_scrubber = nullptr;
  QLabel* m_position = nullptr;
  std::vector<QLabel*> m_lines;
  QComboBox* m_row = nullptr;
  QPushButton* m_oneStep = nullptr;

  std::vector<StepRecord> m_steps;
  std::vector<int> m_rows;  // the training row of each step
};

}  // namespace quillmere
