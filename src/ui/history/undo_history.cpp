#include "ui/history/undo_history.h"

#include <QTimer>
#include <utility>

namespace quillmere {

// One step: the state before a change and after it.
class UndoHistory::Step : public QUndoCommand {
 public:
  Step(UndoHistory& history, const QString& name, std::shared_ptr<const SavedState> before,
       std::shared_ptr<const SavedState> after, int id)
      : QUndoCommand(name),
        m_history(history),
        m_before(std::move(before)),
        m_after(std::move(after)),
        m_id(id) {}

  void undo() override { m_history.putBack(m_before); }
  // The stack redoes a step as it is pushed: the change has been made already then.
  void redo() override {
    if (m_made) m_history.putBack(m_after);
    m_made = true;
  }
  int id() const override { return m_id; }
  bool mergeWith(const QUndoCommand* other) override {
    if (m_history.m_sealed) return false;
    m_after = static_cast<const Step*>(other)->m_after;
    // Typed and typed away again: the step goes.
    setObsolete(SameState(*m_before, *m_after));
    return true;
  }

 private:
  UndoHistory& m_history;
  std::shared_ptr<const SavedState> m_before;
  std::shared_ptr<const SavedState> m_after;
  int m_id;
  bool m_made = false;
};

UndoHistory::UndoHistory(Session& session, Sheet& sheet, Panel& panel,
                         std::function<void()> stopRuns, QObject* parent)
    : QObject(parent),
      m_session(session),
      m_sheet(sheet),
      m_panel(panel),
      m_stopRuns(std::move(stopRuns)) {
  m_stack.setUndoLimit(kSteps);
  connect(&m_stack, &QUndoStack::indexChanged, this, &UndoHistory::changed);
}

UndoHistory::~UndoHistory() = default;

std::shared_ptr<const SavedState> UndoHistory::saved() {
  SavedState now = SaveState(m_session, m_sheet);
  // Steps that follow each other share the state between them.
  if (m_last && SameState(*m_last, now)) return m_last;
  return std::make_shared<const SavedState>(std::move(now));
}

void UndoHistory::open(const QString& name) {
  if (m_depth++ > 0) return;
  m_openName = name;
  m_before = saved();
  Q_EMIT changed();
}

void UndoHistory::close(Merge merge, int key) {
  if (m_depth == 0 || --m_depth > 0) return;
  std::shared_ptr<const SavedState> after = saved();
  if (!SameState(*m_before, *after)) {
    int id = -1;
    if (merge == Merge::Cell) id = 1000 + key;
    if (merge == Merge::Weight) id = 2000 + key;
    m_stack.push(new Step(*this, m_openName, std::move(m_before), after, id));
    m_sealed = merge == Merge::None;
    m_last = std::move(after);
  }
  m_before.reset();
  m_openName.clear();
  Q_EMIT changed();

  const Pending pending = std::exchange(m_pending, Pending::None);
  if (pending != Pending::None) asked(pending);
}

void UndoHistory::hold(const QString& name) {
  if (std::exchange(m_held, true)) return;
  open(name);
}

void UndoHistory::release() {
  if (std::exchange(m_held, false)) close();
}

void UndoHistory::record(const QString& name, const std::function<void()>& work) {
  open(name);
  work();
  close();
}

void UndoHistory::putBack(const std::shared_ptr<const SavedState>& state) {
  // What putting back writes is no change of its own.
  ++m_depth;
  PutBackState(m_session, m_sheet, m_panel, *state);
  --m_depth;
  m_last = state;
  m_sealed = true;
}

void UndoHistory::forget() {
  m_stack.clear();
  m_last.reset();
  m_sealed = true;
  Q_EMIT changed();
}

void UndoHistory::undo() {
  asked(Pending::Undo);
}

void UndoHistory::redo() {
  asked(Pending::Redo);
}

void UndoHistory::asked(Pending what) {
  if (m_depth > 0 || m_session.runDepth > 0) {
    // Something runs: it stops at its next yield, and the change it makes is undone as it closes.
    m_pending = what;
    m_stopRuns();
    if (m_depth == 0) {
      // A run outside any change: try again once it has ended.
      QTimer::singleShot(0, this, [this] {
        const Pending pending = std::exchange(m_pending, Pending::None);
        if (pending != Pending::None) asked(pending);
      });
    }
    return;
  }
  if (what == Pending::Undo) {
    m_stack.undo();
  } else {
    m_stack.redo();
  }
}

QString UndoHistory::undoName() const {
  return m_depth > 0 ? m_openName : m_stack.undoText();
}

QString UndoHistory::redoName() const {
  return m_depth > 0 ? QString() : m_stack.redoText();
}

}  // namespace quillmere
