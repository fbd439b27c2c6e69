#pragma once

#include <QList>
#include <QObject>
#include <QWidget>
#include <memory>

#include "ui/app/companion_window.h"
#include "ui/desktop/key_map.h"
#include "ui/desktop/key_repeat_filter.h"
#include "ui/document/document.h"

class QAction;

namespace quillmere {

class LabWindow;
class LearningWindow;
class SurfaceWindow;

// The program: the document, its four windows (the main window, and the companions of what the
// network computes, of how it learns and the lab, each made when first asked for) and the
// commands that work from every window, keyed as the key map says. Every window is a view of the
// document; this is the one place where they are made, and none of them reaches another.
class Application : public QObject {
  Q_OBJECT

 public:
  // The document at its start-up state and the main window showing it, not shown yet.
  Application();
  ~Application() override;

  // The document every window shows, and the main window.
  Document& document() { return m_document; }
  QWidget& mainWindow() const { return *m_main; }
  // The companion windows, once they have been made.
  SurfaceWindow* surfaceWindow() const;
  LearningWindow* learningWindow() const;
  LabWindow* labWindow() const;

  // Opens the companion window, or closes it when it is open, as its key does.
  void toggleSurface() { m_surface.toggle(); }
  void toggleLearning() { m_learning.toggle(); }
  void toggleLab() { m_lab.toggle(); }

  // The program-wide commands' actions, in the key map's order.
  const QList<QAction*>& actions() const { return m_everywhere; }
  // The action of a program-wide command.
  QAction* action(KeyCommand command) const;

 Q_SIGNALS:
  // The main window was closed: the program ends.
  void closed();

 private:
  void createActions();
  void addUndoActions();
  // Gives a new window the program-wide commands.
  void addActionsTo(QWidget* window);
  void closeAll();
  std::unique_ptr<QWidget> makeSurface();
  std::unique_ptr<QWidget> makeLearning();
  std::unique_ptr<QWidget> makeLab();

  Document m_document;                // outlives every view of it
  KeyRepeatFilter m_keyRepeatFilter;  // a held key presses once
  QList<QAction*> m_everywhere;
  std::unique_ptr<QWidget> m_main;
  CompanionWindow m_surface;
  CompanionWindow m_learning;
  CompanionWindow m_lab;
};

}  // namespace quillmere
