#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

class QAction;
class QWidget;

namespace quillmere {

class Document;
class ReportTransfer;
struct FormControls;

// The main window's own commands as actions and its context menu. Of its own: Halve Net and the
// tables (without a key; each presses its button), and Copy, Paste, Open and Save of the report,
// keyed as the key map says. The menu lists the program-wide commands the program gives it
// (undo and redo, the four training commands, the other windows) around them.
class WindowActions : public QObject {
  Q_OBJECT

 public:
  // Adds the actions to `window`, whose controls are `controls`; the report's transfers act on
  // `document`.
  WindowActions(QWidget& window, const FormControls& controls, Document& document);

  // The program-wide commands the menu lists before and after the window's own.
  void setProgramActions(const QList<QAction*>& first, const QList<QAction*>& last);

  // Opens the context menu at `globalPos`, without waiting for a choice, so that a batch or
  // continuous training goes on meanwhile.
  void showContextMenu(QPoint globalPos);

 private:
  void addReportActions(Document& document);
  QAction* separator();

  QWidget& m_window;
  QList<QAction*> m_first;  // the program's commands the menu lists first
  QList<QAction*> m_own;    // the window's own, in the menu's order
  QList<QAction*> m_last;   // and those it lists last
  ReportTransfer* m_transfer = nullptr;
};

}  // namespace quillmere
