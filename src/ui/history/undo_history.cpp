#include "ui/history/undo_history.h"

#include <QTimer>
#include <bit>
#include <cstdint>
#include <utility>

#include "model/parameters.h"

namespace quillmere {
namespace {

// The bytes a name's text takes beside its string: none for an empty one.
std::size_t nameBytes(const QString& name) {
  if (name.isEmpty()) return 0;
  return sizeof(QArrayData) + (static_cast<std::size_t>(name.capacity()) + 1) * sizeof(QChar);
}

// What a state takes where the steps keep it: the state and the shared pointers' block beside
// it (a table pointer and two counts).
std::size_t stateBytes(const SavedState& state) {
  return SavedStateBytes(state) + sizeof(void*) + 2 * sizeof(int);
}

// Whether the two networks' weights and biases hold different bits.
bool otherWeights(const Network& a, const Network& b) {
  for (const ParameterInfo& p : kParameters) {
    if (std::bit_cast<std::uint64_t>(ValueOf(a, p.id)) !=
        std::bit_cast<std::uint64_t>(ValueOf(b, p.id))) {
      return true;
    }
  }
  return false;
}

}  // namespace

UndoHistory::UndoHistory(Session& session, Sheet& sheet, Panel& panel,
                         std::function<void()> stopRuns, std::function<bool()> running,
                         QObject* parent)
    : QObject(parent),
      m_session(session),
      m_sheet(sheet),
      m_panel(panel),
      m_stopRuns(std::move(stopRuns)),
      m_running(std::move(running)) {}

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
    int mergeKey = -1;
    if (merge == Merge::Cell) mergeKey = 1000 + key;
    if (merge == Merge::Weight) mergeKey = 2000 + key;
    push(after, mergeKey);
    m_sealed = merge == Merge::None;
    m_last = std::move(after);
  }
  m_before.reset();
  m_openName.clear();
  Q_EMIT changed();

  const Pending pending = std::exchange(m_pending, Pending::None);
  if (pending != Pending::None) asked(pending);
}

void UndoHistory::push(std::shared_ptr<const SavedState> after, int mergeKey) {
  // A new change forgets what was undone.
  m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_done), m_steps.end());
  Step* newest = m_steps.empty() ? nullptr : &m_steps.back();
  if (newest && !m_sealed && mergeKey != -1 && newest->mergeKey == mergeKey) {
    newest->afterBytes = stateBytes(*after);
    newest->after = std::move(after);
    // Typed and typed away again: the step goes.
    if (SameState(*newest->before, *newest->after)) m_steps.pop_back();
  } else {
    const std::size_t beforeBytes = stateBytes(*m_before);
    const std::size_t afterBytes = stateBytes(*after);
    m_steps.push_back(
        {m_openName, std::move(m_before), std::move(after), beforeBytes, afterBytes, mergeKey});
  }
  m_done = m_steps.size();
  m_bytes = counted();
  trim();
}

void UndoHistory::trim() {
  while (m_steps.size() > 1 && (m_steps.size() > std::size_t{kSteps} || m_bytes > kBytes)) {
    m_steps.pop_front();
    --m_done;
    m_bytes = counted();
  }
}

std::size_t UndoHistory::counted() const {
  std::size_t bytes = 0;
  const SavedState* shared = nullptr;  // the state the step before left, which this one began at
  for (const Step& step : m_steps) {
    bytes += sizeof(Step) + nameBytes(step.name) + step.afterBytes;
    if (step.before.get() != shared) bytes += step.beforeBytes;
    shared = step.after.get();
  }
  return bytes;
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
  m_steps.clear();
  m_done = 0;
  m_bytes = 0;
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
  if (m_depth > 0 || m_running()) {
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
  const bool redo = what == Pending::Redo;
  if (redo ? !canRedo() : !canUndo()) return;
  if (!redo) --m_done;
  const Step& step = m_steps[m_done];
  const QString name = step.name;
  const bool network = otherWeights(step.before->net, step.after->net);
  putBack(redo ? step.after : step.before);
  if (redo) ++m_done;
  Q_EMIT changed();
  Q_EMIT stepPutBack(redo, name, network);
}

QString UndoHistory::undoName() const {
  if (m_depth > 0) return m_openName;
  return canUndo() ? m_steps[m_done - 1].name : QString();
}

QString UndoHistory::redoName() const {
  return m_depth == 0 && canRedo() ? m_steps[m_done].name : QString();
}

}  // namespace quillmere
