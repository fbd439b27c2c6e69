#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <memory>

class QAction;

namespace quillmere {

class LearningFollower;
class Panel;
class Sheet;
class SurfaceWindow;
struct FormControls;
struct Session;

// The main window's commands as actions, each with its shortcut: the four training buttons'
// (an action presses its button, so it does what the click does, and nothing while the button is
// disabled), Copy, Paste, Open and Save of the report, and the window of what the network
// computes. The context menu lists them all.
class WindowActions : public QObject {
  Q_OBJECT

 public:
  // Adds the actions to `window`, whose controls are `controls`; the report's transfers act on
  // `session` and `sheet` with `panel` as their host, the other windows only read them.
  WindowActions(QWidget& window, const FormControls& controls, Session& session, Sheet& sheet,
                Panel& panel, LearningFollower& follower);
  ~WindowActions() override;

  // Opens the context menu at `globalPos`, without waiting for a choice, so that a batch or
  // continuous training goes on meanwhile.
  void showContextMenu(QPoint globalPos);

  // The decision-surface window, once it has been opened.
  SurfaceWindow* surfaceWindow() const { return m_surface.get(); }
  // Closes the decision-surface window if it is open.
  void closeSurface();

 private:
  // Opens the decision-surface window, or closes it when it is open.
  void toggleSurface();

  QWidget& m_window;
  const Session& m_session;
  const Sheet& m_sheet;
  LearningFollower& m_learning;
  QList<QAction*> m_actions;  // in the order the context menu lists them
  QAction* m_surfaceAction = nullptr;
  std::unique_ptr<SurfaceWindow> m_surface;
};

}  // namespace quillmere
