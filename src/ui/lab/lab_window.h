#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lab/lab_job.h"
#include "lab/lab_run.h"
#include "text/report.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace quillmere {

// The main window's training table, copied when asked.
using TableSource = std::function<std::array<std::string, 12>()>;
// Sets the main window to a start, as a restored report does.
using StartOpener = std::function<void(const ReportContents&)>;

// "Quillmere: the lab": trains many random starts of a table (the main window's or a preset's)
// on the lab's own threads, at a lower priority, so the main window trains on undisturbed; shows
// the progress, then the histogram of the runs to learn, the summary's figures and a list of the
// starts not learnt and the slowest ones, any of which opens in the main window. Compare runs the
// four presets with the same seeds and shows them side by side.
class LabWindow : public QWidget {
  Q_OBJECT

 public:
  // At most this many starts of each table are listed: the unlearnt ones first, then the
  // slowest learnt ones.
  static constexpr int kListedUnlearnt = 200;
  static constexpr int kListedSlowest = 20;

  LabWindow(TableSource table, StartOpener opener, QWidget* parent = nullptr);
  ~LabWindow() override;

  // Runs the chosen table; Compare runs the four presets.
  void run();
  void compare();
  // Stops the run under way; what is done is shown, marked incomplete.
  void cancel();
  bool running() const { return m_job != nullptr; }

  // The plans of the last run and what they found.
  const std::vector<LabPlan>& plans() const { return m_plans; }
  const std::vector<LabResults>& results() const { return m_results; }

 Q_SIGNALS:
  // The window was shown or hidden.
  void shownChanged(bool shown);
  // A run ended, finished or cancelled, and its figures are shown.
  void runEnded();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  LabPlan planFor(const std::array<std::string, 12>& cells) const;
  void start(std::vector<LabPlan> plans, std::vector<std::string> names);
  void follow();
  // Waits for the job's thread and shows what it found.
  void finish();
  void showResults();
  void setRunning(bool running);
  void openItem(QListWidgetItem* item);

  TableSource m_table;
  StartOpener m_opener;
  QComboBox* m_tableChoice;
  QSpinBox* m_starts;
  QSpinBox* m_cap;
  QDoubleSpinBox* m_range;
  QSpinBox* m_seed;
  QPushButton* m_run;
  QPushButton* m_compare;
  QPushButton* m_cancel;
  QProgressBar* m_progress;
  QLabel* m_histogram;
  QLabel* m_summary;
  QListWidget* m_list;
  QPushButton* m_open;
  QTimer m_follow;  // the progress bar follows the run 20 times a second
  std::unique_ptr<LabJob> m_job;
  std::vector<LabPlan> m_plans;
  std::vector<std::string> m_names;  // "XOR", "your own table", by plan
  std::vector<LabResults> m_results;
};

}  // namespace quillmere
