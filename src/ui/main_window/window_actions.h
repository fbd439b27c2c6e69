#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <memory>

#include "ui/desktop/window_gone_filter.h"

class QAction;

namespace quillmere {

class LabWindow;
class LearningFollower;
class Panel;
class ReportTransfer;
class Sheet;
class StateChanges;
class SurfaceWindow;
class UndoHistory;
struct FormControls;
struct Session;

// The main window's commands as actions, each with its shortcut: the four training buttons'
// (an action presses its button, so it does what the click does, and nothing while the button is
// disabled), Halve Net and the four tables (without a shortcut), Copy, Paste, Open and Save of the
// report, and the windows of what the network computes and of how it learns. Undo and Redo come
// first, each naming the step it would undo or redo. The context menu lists them all. The four
// training shortcuts and Ctrl+L work from every window of the program; the others only in the
// main window, since the other windows give Ctrl+C, Ctrl+S and Ctrl+D meanings of their own.
class WindowActions : public QObject {
  Q_OBJECT

 public:
  // Adds the actions to `window`, whose controls are `controls`; the report's transfers act on
  // `session` and `sheet` with `panel` as their host, the other windows only read them and
  // follow what `changes` tells; undo and redo act on `undo`.
  WindowActions(QWidget& window, const FormControls& controls, Session& session, Sheet& sheet,
                Panel& panel, LearningFollower& follower, UndoHistory& undo,
                const StateChanges& changes);
  ~WindowActions() override;

  // Opens the context menu at `globalPos`, without waiting for a choice, so that a batch or
  // continuous training goes on meanwhile.
  void showContextMenu(QPoint globalPos);

  // Marks the Continuous entry as running or not.
  void showContinuous(bool running);

  // The decision-surface window, once it has been opened.
  SurfaceWindow* surfaceWindow() const { return m_surface.get(); }
  // Closes the decision-surface window if it is open.
  void closeSurface();

  // The lab window, once it has been opened.
  LabWindow* labWindow() const { return m_lab.get(); }
  // Closes the lab window if it is open: a run under way stops.
  void closeLab();

 private:
  // Opens the decision-surface window, or closes it when it is open.
  void toggleSurface();
  // Opens the lab window, or closes it when it is open.
  void toggleLab();
  // Undo and Redo, named after what they would undo and redo now.
  void addUndoActions(UndoHistory& undo);

  QWidget& m_window;
  const Session& m_session;
  const Sheet& m_sheet;
  const Panel& m_panel;
  LearningFollower& m_learning;
  const StateChanges& m_changes;
  QList<QAction*> m_actions;  // in the order the context menu lists them
  QAction* m_continuousAction = nullptr;
  QAction* m_surfaceAction = nullptr;
  std::unique_ptr<SurfaceWindow> m_surface;
  WindowGoneFilter m_surfaceGone;  // a surface window destroyed from outside is made anew
  ReportTransfer* m_transfer = nullptr;
  QAction* m_labAction = nullptr;
  std::unique_ptr<LabWindow> m_lab;
  WindowGoneFilter m_labGone;  // a lab window destroyed from outside stops its run, made anew
};

}  // namespace quillmere
