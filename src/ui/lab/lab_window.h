#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lab/lab_job.h"
#include "lab/lab_run.h"
#include "lab/rule.h"
#include "lab/study_job.h"
#include "text/report.h"
#include "ui/lab/lab_controls.h"
#include "ui/lab/start_list.h"

class QLabel;
class QProgressBar;
class QTabWidget;

namespace quillmere {

class FrameClock;

class HistogramView;
class StartStudyView;

// The main window's training table, copied when asked.
using TableSource = std::function<std::array<std::string, 12>()>;
// Sets the main window to a start, as a restored report does.
// `name` says which start it is ("XOR start 201 of seed 1, from the lab").
using StartOpener = std::function<void(const ReportContents&, const std::string& name)>;

// "Quillmere: the lab": trains many random starts of a table (the main window's or a preset's)
// by a rule on the lab's own threads, at a lower priority, so the main window trains on
// undisturbed; shows the progress, then the histograms, the summaries as quillmere-lab prints
// them and a list of the starts kept (the first of each class not learnt, the slowest learnt),
// any of which every rule then trains again beside the list (its error, its rows in the hidden
// plane) and any of which opens in the main window. Compare runs the four presets by the rule,
// Compare rules every rule on the table, with the same seeds.
class LabWindow : public QWidget {
  Q_OBJECT

 public:
  // At most this many starts of each table are listed: the unlearnt ones first, then the
  // slowest learnt ones.
  static constexpr int kListedUnlearnt = static_cast<int>(StartList::kListedUnlearnt);
  static constexpr int kListedSlowest = static_cast<int>(StartList::kListedSlowest);

  // The progress bar and the study follow the frames of `clock` while a run or a study is under
  // way.
  LabWindow(TableSource table, StartOpener opener, FrameClock& clock, QWidget* parent = nullptr);
  ~LabWindow() override;

  // Runs the chosen table by the chosen rule; Compare runs the four presets by it; Compare
  // rules runs the chosen table by every rule.
  void run();
  void compare();
  void compareRules();
  // Stops the run under way; what is done is shown, marked incomplete.
  void cancel();
  bool running() const { return m_job != nullptr; }
  // Whether the rules are training the chosen start.
  bool studying() const { return m_study != nullptr; }

  // The plans of the last run and what they found.
  const std::vector<LabPlan>& plans() const { return m_plans; }
  const std::vector<LabResults>& results() const { return m_results; }

  // The size its parts ask for; its least size is small, as its parts scroll when the screen
  // is smaller than they are.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  // The window was shown or hidden.
  void shownChanged(bool shown);
  // A run ended, finished or cancelled, and its figures are shown.
  void runEnded();
  // The chosen start's study is shown (or why it could not be made).
  void studyShown();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // How the plans of a run are laid side by side.
  enum class Kind { One, FourTables, EveryRule };

  QTabWidget* makeResultTabs();
  void connectParts();
  std::array<std::string, 12> chosenCells() const;
  RuleSettings chosenRule() const;
  LabPlan planFor(const std::array<std::string, 12>& cells, RuleSettings rule) const;
  void start(std::vector<LabPlan> plans, std::vector<std::string> names, Kind kind);
  void follow();
  // Holds the clock's frames while a run or a study is under way, and lets them go after.
  void followFrames(bool on);
  // Waits for the job's thread and shows what it found.
  void finish();
  void showResults();
  void setRunning(bool running);
  void ruleChosen();
  void updateNotice();
  void studyChosen();
  void showStudy();
  void openStart(ListedStart start);

  TableSource m_table;
  StartOpener m_opener;
  LabControls m_c;  // the fields and the buttons
  QProgressBar* m_progress;
  QTabWidget* m_tabs;
  HistogramView* m_histogram;
  QWidget* m_content;  // every part of the window, in its scroll area
  QLabel* m_summary;
  StartList* m_list;
  StartStudyView* m_studyView;
  FrameClock& m_clock;
  bool m_following = false;  // the clock is held for this window
  std::unique_ptr<LabJob> m_job;
  std::unique_ptr<StudyJob> m_study;
  std::optional<ListedStart> m_studied;  // the start the study is of
  std::vector<LabPlan> m_plans;
  std::vector<std::string> m_names;  // "XOR", "your own table", by plan
  Kind m_kind = Kind::One;
  std::vector<LabResults> m_results;
};

}  // namespace quillmere
