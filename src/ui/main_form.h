#pragma once

// MainForm is Quillmere's one window: it builds every control from the layout table, owns the
// session (the network, the learning rate, the mean error and the random source) and is the
// Panel through which the commands read and write what the user sees.
//
// How a click becomes a picture: a click on "Train" calls TrainCommand with the session and this
// window. The command runs the Test command (four forward passes whose row errors it writes into
// lblNetOut and the largest into lblTotError), ranks the rows in List1 by those texts, runs 32
// training steps on the worst row and 24 on the second, asks the window to ShowWeights, yields once
// to pending events (where other clicks, ticks and drags run to their ends), tests again, asks the
// window to draw the network diagram into picNetork and advance the error chart in picError, and
// finally reads lblTotError back as the next learning rate plus 0.3. The texts of the window are
// the state: the total error exists only in lblTotError, the training table only in the twelve
// cells.
//
// The tooltips of the value labels, the output rows and the diagram are read-outs worked out when
// they are shown; they, the copied report and the keyboard shortcuts (which press the buttons)
// read the session and the texts and change neither.

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "commands/panel.h"
#include "commands/session.h"
#include "ui/periodic_timer.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace quillmere {

class PictureWidget;

class MainForm : public QWidget, public Panel {
  Q_OBJECT

 public:
  explicit MainForm(QWidget* parent = nullptr);
  ~MainForm() override;

  // The session the commands work on.
  Session& session() { return m_session; }
  const Session& session() const { return m_session; }

  // True once the window has been closed; every run stops at its next yield.
  bool isClosing() const { return m_closing; }

  // Panel
  std::string TrainCell(int index) const override;
  void SetTrainCell(int index, std::string_view text) override;
  void MarkTrainCell(int index, bool notANumber) override;
  std::string RowErrorText(int row) const override;
  void SetRowErrorText(int row, std::string_view text) override;
  std::string TotalErrorText() const override;
  void SetTotalErrorText(std::string_view text) override;
  void SetLearnRateText(std::string_view text) override;
  void ClearRanking() override;
  void AddRanking(std::string_view entry) override;
  int RankingCount() const override;
  std::string RankingEntry(int index) const override;
  void ShowWeights() override;
  void DrawNetwork() override;
  void DrawError() override;
  bool Yield() override;
  void PressPreset(Preset preset) override;
  bool ContinuousTimerEnabled() const override;
  void SetContinuousTimerEnabled(bool enabled) override;
  void SetContinuousCaption(std::string_view caption) override;
  void SetBatchEnabled(bool enabled) override;

  // Chooses a preset at random and presses its button.
  void RandomTrain();

 Q_SIGNALS:
  // The user closed the window: the program ends.
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // One of the nine weight and bias scroll bars with what it sets and shows.
  struct WeightControl {
    QScrollBar* bar = nullptr;
    QLabel* label = nullptr;
    double* value = nullptr;
    const char* caption = "";  // "HN(1).Weight(1)", ...
  };

  void createControls();
  void describeControls();
  void chainTabOrder();
  void connectEvents();
  void createShortcuts();
  void startUp();
  // The read-out of a control with live values at `pos`, worked out now; nothing for a control
  // without them, an empty text where such a control shows nothing.
  std::optional<QString> liveToolTip(const QWidget* widget, QPoint pos) const;
  QString rowToolTip(int row) const;
  QString diagramToolTip(QPoint pos) const;
  // Puts the plain-text report of the network and the tables on the clipboard.
  void copyReport();
  void weightDragged(std::size_t control, int position);
  QPushButton* presetButton(Preset preset) const;

  Session m_session;
  bool m_closing = false;
  bool m_showingWeights = false;  // positions set by ShowWeights never reach the network

  std::array<QLineEdit*, 12> m_trainData{};
  std::array<QLabel*, 4> m_lblNetOut{};
  std::array<QLabel*, 8> m_rowInputs{};  // the output table's input captions, two per row
  std::array<bool, 12> m_markedCells{};
  QLabel* m_lblTotError = nullptr;
  QLabel* m_lblLearnRate = nullptr;
  QListWidget* m_list1 = nullptr;
  std::vector<std::string> m_rankingEntries;  // List1's entries, in their order
  PictureWidget* m_picNetork = nullptr;
  PictureWidget* m_picError = nullptr;
  QPushButton* m_btnTrain = nullptr;
  QPushButton* m_btnTest = nullptr;
  QPushButton* m_command1 = nullptr;
  QPushButton* m_continuous = nullptr;
  QPushButton* m_btnReset = nullptr;
  QPushButton* m_command3 = nullptr;
  QPushButton* m_btnAND = nullptr;
  QPushButton* m_btnOR = nullptr;
  QPushButton* m_btnXOR = nullptr;
  QPushButton* m_btnNXOR = nullptr;
  std::array<WeightControl, 9> m_weights{};  // in ShowWeights' order: six weights, three biases
  PeriodicTimer m_tmrContinuous;
  QImage m_background;
};

}  // namespace quillmere
