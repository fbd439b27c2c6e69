#pragma once

// MainForm is Quillmere's main window, a view of the document (document.h): it builds every
// control from the layout table, shows the document's state in them and turns the user's clicks,
// drags and typing into the document's commands.
//
// How a click becomes a picture: a click on "Train" asks the document to train. The document
// runs TrainCommand, which writes the row errors into the sheet, trains, shows the weights, yields
// once to pending events, tests again, draws and sets the next learning rate; the document says
// each of these as a signal. Every write to the sheet reaches lblNetOut, lblTotError,
// lblLearnRate, List1 and the cells at once (sheet_mirror.h), so the widgets always show what the
// sheet holds; a text typed into a cell goes into the sheet as it is typed. The weights' labels
// and bars follow weightsShown, picNetork diagramDue and picError chartDue. While continuous
// training runs faster than the screen shows, those texts, List1, the weights and both pictures
// follow once a frame of the document's frame clock instead, and at once when it stops
// (paced_views.h): the screen shows one state a frame, and the document holds every state.
//
// The controls come from the layout table (form_controls.h); the tooltips of the value labels, the
// output rows and the diagram are read-outs worked out when they are shown (read_outs.h). They
// and the copied report read the session and the sheet and change neither.

#include <QImage>
#include <QList>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "drawing/error_chart.h"
#include "ui/desktop/window_gone_filter.h"
#include "ui/main_window/form_controls.h"

class QAction;

namespace quillmere {

class BreakdownWatch;
class Document;
class FramePacer;
class PacedViews;
class SheetMirror;
class WindowActions;

class MainForm : public QWidget {
  Q_OBJECT

 public:
  // Shows `document` and gives it the user's commands.
  explicit MainForm(Document& document, QWidget* parent = nullptr);
  ~MainForm() override;

  // The document this window shows.
  Document& document() const { return m_document; }

  // What the widgets are brought up to date by: at once, or once a frame while continuous
  // training runs.
  PacedViews& pacedViews() const { return *m_views; }

  // The program-wide commands the context menu lists before and after the window's own.
  void setProgramActions(const QList<QAction*>& first, const QList<QAction*>& last);

 Q_SIGNALS:
  // The user closed the window: the program ends.
  void closed();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void setUpWindow();
  void connectCommands();
  void connectWeightBars();
  void followDocument();
  void weightDragged(Parameter p, int position);
  // Notes the weights ShowWeights shows, and shows them when the views are not held.
  void weightsShown();
  // Brings the views in `parts` (PacedViews::Part) up to date.
  void showViews(unsigned parts);
  void showWeightViews();
  void showDiagram();
  void chartDue(const ErrorColumn& column);
  // The buttons and the views as what runs now says.
  void runningChanged();
  // Disables Command1 during a series of runs, keeping the focus off the next control.
  void setBatchEnabled(bool enabled);
  // True while continuous training runs faster than a tick a frame: the views follow once a frame.
  bool viewsHeld() const;

  Document& m_document;
  FormControls m_controls;
  QImage m_background;
  std::unique_ptr<WindowActions> m_actions;     // the window's own commands and the context menu
  WindowGoneFilter m_windowGone;                // a window destroyed from outside closes
  std::unique_ptr<BreakdownWatch> m_breakdown;  // the notice over the output table
  SheetMirror* m_mirror = nullptr;              // the sheet in the widgets
  FramePacer* m_pacer = nullptr;                // repaints at most once a frame
  PacedViews* m_views = nullptr;                // when the widgets follow
  // What the views still have to show: the weights as ShowWeights last found them, the last
  // position each bar was given since the views were shown, and the chart's columns.
  std::array<double, 9> m_weightsShown{};
  std::array<std::optional<int>, 9> m_positionsDue{};
  std::vector<ErrorColumn> m_chartDue;
  bool m_showingWeights = false;  // positions set by showing the weights never reach the network
  bool m_batchTookFocus = false;  // Command1 had the focus as its batch began
};

}  // namespace quillmere
