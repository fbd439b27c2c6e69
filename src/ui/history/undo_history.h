#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "commands/panel.h"
#include "commands/saved_state.h"
#include "commands/session.h"
#include "commands/sheet.h"

namespace quillmere {

// The user's changes of the network and the training table, to be undone and redone one by one,
// on a QUndoStack. A change is whatever happens while it is open: a click's command, a drag from
// press to release, a whole batch, a stretch of continuous training from start to stop. A change
// opened while another is open belongs to that one (a drag during continuous training is part of
// the stretch), and a change that left the state as it was keeps no step.
//
// Undo puts the state before the change back (the network's fifteen numbers, the learning rate,
// the texts), as it was bit for bit, then shows the weights and draws the diagram. Asked while a
// change is open (a batch or continuous training under way, a run yielding), undo first stops
// what runs, waits for the change to close, and then undoes it.
class UndoHistory : public QObject {
  Q_OBJECT

 public:
  // The steps kept; older ones are forgotten.
  static constexpr int kSteps = 1000;

  // Changes of a merging kind follow each other into one step: the keys typed into one cell
  // until it is left, the key presses on one weight bar.
  enum class Merge { None, Cell, Weight };

  // `stopRuns` stops whatever trains (continuous training, a batch) at its next yield.
  UndoHistory(Session& session, Sheet& sheet, Panel& panel, std::function<void()> stopRuns,
              QObject* parent = nullptr);
  ~UndoHistory() override;

  // Opens a change named `name` ("Train", "the drag of HN(1).Weight(1)"); the state now is what
  // undo puts back. Inside an open change, this only nests.
  void open(const QString& name);
  // Closes the change opened last. The outermost close keeps a step when the state changed; a
  // step of a merging kind with the same `key` as the step before it joins that one.
  void close(Merge merge = Merge::None, int key = 0);
  // A change the user holds open (a drag from press to release): a second hold before the
  // release, or a release without a hold, changes nothing.
  void hold(const QString& name);
  void release();
  // `work` as one change named `name`.
  void record(const QString& name, const std::function<void()>& work);
  // The step before cannot take any more merging changes (its cell was left).
  void seal() { m_sealed = true; }

  // Forgets every step: what the window starts with is nothing to undo.
  void forget();

  void undo();
  void redo();
  // What undo and redo would undo or redo now ("Train 400 times"); empty when nothing.
  QString undoName() const;
  QString redoName() const;
  const QUndoStack& stack() const { return m_stack; }

 Q_SIGNALS:
  // What undo or redo would do changed.
  void changed();

 private:
  class Step;
  enum class Pending { None, Undo, Redo };

  std::shared_ptr<const SavedState> saved();
  void putBack(const std::shared_ptr<const SavedState>& state);
  void asked(Pending what);

  Session& m_session;
  Sheet& m_sheet;
  Panel& m_panel;
  std::function<void()> m_stopRuns;
  QUndoStack m_stack;
  int m_depth = 0;
  QString m_openName;
  std::shared_ptr<const SavedState> m_before;  // the state when the open change began
  std::shared_ptr<const SavedState> m_last;    // the state the newest step left, shared
  bool m_sealed = true;
  bool m_held = false;
  bool m_puttingBack = false;
  Pending m_pending = Pending::None;
};

}  // namespace quillmere
