#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "commands/panel.h"
#include "commands/saved_state.h"
#include "commands/session.h"
#include "commands/sheet.h"

namespace quillmere {

// The user's changes of the network and the training table, to be undone and redone one by one.
// A change is whatever happens while it is open: a click's command, a drag from press to
// release, a whole batch, a stretch of continuous training from start to stop. A change opened
// while another is open belongs to that one (a drag during continuous training is part of the
// stretch), and a change that left the state as it was keeps no step.
//
// Undo puts the state before the change back (the network's fifteen numbers, the learning rate,
// the texts), as it was bit for bit, then shows the weights and draws the diagram. Asked while a
// change is open (a batch or continuous training under way, a run yielding), undo first stops
// what runs, waits for the change to close, and then undoes it.
//
// The history keeps the newest kSteps steps, and of those no more than kBytes take together: a
// step holds the states before and after its change, and steps that follow each other share
// the state between them. The oldest steps go first, never the newest one.
class UndoHistory : public QObject {
  Q_OBJECT

 public:
  // The steps kept; older ones are forgotten.
  static constexpr int kSteps = 1000;
  // The bytes the kept steps may take together (64 MB); older ones are forgotten.
  static constexpr std::size_t kBytes = std::size_t{64} << 20;

  // Changes of a merging kind follow each other into one step: the keys typed into one cell
  // until it is left, the key presses on one weight bar.
  enum class Merge { None, Cell, Weight };

  // `stopRuns` stops whatever trains (continuous training, a batch) at its next yield; `running`
  // tells whether a run is yielding now.
  UndoHistory(Session& session, Sheet& sheet, Panel& panel, std::function<void()> stopRuns,
              std::function<bool()> running, QObject* parent = nullptr);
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
  // Whether there is a step to undo or to redo now.
  bool canUndo() const { return m_done > 0; }
  bool canRedo() const { return m_done < m_steps.size(); }
  // The steps kept, to undo and to redo.
  int steps() const { return static_cast<int>(m_steps.size()); }
  // The bytes the kept steps take: their records, names and states, each shared state once.
  std::size_t bytes() const { return m_bytes; }

 Q_SIGNALS:
  // What undo or redo would do changed.
  void changed();
  // Undo (or redo, `redo`) put back the state before (after) the step named `name`;
  // `networkChanged` tells whether that changed any weight or bias.
  void stepPutBack(bool redo, const QString& name, bool networkChanged);

 private:
  // One step: the states before and after a change, and the bytes each takes.
  struct Step {
    QString name;
    std::shared_ptr<const SavedState> before;
    std::shared_ptr<const SavedState> after;
    std::size_t beforeBytes = 0;
    std::size_t afterBytes = 0;
    int mergeKey = -1;  // steps of a merging kind with the same key join; -1 for none
  };
  enum class Pending { None, Undo, Redo };

  std::shared_ptr<const SavedState> saved();
  void putBack(const std::shared_ptr<const SavedState>& state);
  void asked(Pending what);
  // Keeps the change that ended in `after` as the newest step, or joins it to the newest.
  void push(std::shared_ptr<const SavedState> after, int mergeKey);
  // Forgets the oldest steps until the kept ones are within kSteps and kBytes.
  void trim();
  // The bytes of the kept steps, counted afresh.
  std::size_t counted() const;

  Session& m_session;
  Sheet& m_sheet;
  Panel& m_panel;
  std::function<void()> m_stopRuns;
  std::function<bool()> m_running;
  std::deque<Step> m_steps;  // the oldest first
  std::size_t m_done = 0;    // the steps before this one are done, the others undone
  std::size_t m_bytes = 0;   // what the kept steps take
  int m_depth = 0;
  QString m_openName;
  std::shared_ptr<const SavedState> m_before;  // the state when the open change began
  std::shared_ptr<const SavedState> m_last;    // the state the newest step left, shared
  bool m_sealed = true;
  bool m_held = false;
  Pending m_pending = Pending::None;
};

}  // namespace quillmere
