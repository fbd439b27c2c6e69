#include "ui/main_window/breakdown_watch.h"

#include <QLabel>
#include <QStringList>
#include <cmath>
#include <string>
#include <vector>

#include "commands/ranking.h"
#include "commands/sheet.h"
#include "model/parameters.h"
#include "text/number_text.h"
#include "ui/widgets/notice.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

// The row of the ranking's entry at `index`, or -1.
int rankedRow(const Sheet& sheet, int index) {
  return RowOfRankingEntry(sheet.RankingEntry(index));
}

}  // namespace

BreakdownWatch::BreakdownWatch(QWidget& window, QLabel& totalError, const QWidget& firstRowError,
                               const Sheet& sheet, const Network& net)
    : m_notice(new Notice(&window)),
      m_totalError(totalError),
      m_firstRowError(firstRowError),
      m_sheet(sheet),
      m_net(net) {
  m_notice->setObjectName(QStringLiteral("breakdownNotice"));
}

void BreakdownWatch::errorWritten(std::string_view text) {
  const bool broken = !std::isfinite(ReadShownNumber(text));
  // The old flag is tested too, so the first finite error after a broken one still refreshes and
  // can clear the notice.
  if (broken || m_errorBroken) {
    m_errorBroken = broken;
    refresh();
  }
}

void BreakdownWatch::runEnded(const std::array<bool, 12>& marked) {
  // Each row the run chose has just been read, so its cells' marks are this run's.
  std::array<int, 2> rows{};
  bool untrained = true;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // Entry 3 comes first, then entry 2; a missing row (-1) ends the test before it can index the
    // marks. Row 2, for example, owns cells 6 to 8.
    const int row = rankedRow(m_sheet, 3 - int(k));
    rows[k] = row;
    untrained = untrained && row >= 0 &&
                (marked[std::size_t(3 * row)] || marked[std::size_t(3 * row + 1)] ||
                 marked[std::size_t(3 * row + 2)]);
  }
  const auto untrainedRows = untrained ? std::optional(rows) : std::nullopt;
  if (untrainedRows != m_untrainedRows) {
    m_untrainedRows = untrainedRows;
    refresh();
  }
}

void BreakdownWatch::continuousStopped() {
  // Lasts while something is broken; with all numbers finite, refresh drops it at once.
  m_continuousStopped = true;
  refresh();
}

void BreakdownWatch::batchStopped(int runs) {
  m_batchStoppedAfter = runs;
  refresh();
}

void BreakdownWatch::refresh() {
  const bool weightsBroken = !IsFinite(m_net);
  QStringList says;
  if (weightsBroken || m_errorBroken) {
    if (!m_brokenRunRows) {
      std::vector<int> trainedRows;
      for (int rank : {3, 2}) {
        if (const int row = rankedRow(m_sheet, rank); row >= 0) trainedRows.push_back(row);
      }
      m_brokenRunRows = std::move(trainedRows);
    }
    std::array<std::string, 12> cells;
    for (int i = 0; i < 12; ++i) cells[std::size_t(i)] = m_sheet.Cell(i);
    const std::optional<int> cause = LikelyCauseCell(cells, *m_brokenRunRows);
    QString causeText = cause ? ToQString(cells[std::size_t(*cause)]) : QString();
    if (causeText.size() > 24) causeText = causeText.left(23) + QChar(0x2026);  // a long typing
    QString notice = BreakdownNotice(weightsBroken, cause, causeText);
    if (m_continuousStopped) notice += QStringLiteral(" Continuous training has stopped.");
    if (m_batchStoppedAfter) {
      notice += *m_batchStoppedAfter == 1
                    ? QStringLiteral(" Train 400 times has stopped after its first run.")
                    : QStringLiteral(" Train 400 times has stopped after %1 runs.")
                          .arg(*m_batchStoppedAfter);
    }
    says << notice;
  } else {
    m_brokenRunRows.reset();
    m_continuousStopped = false;
    m_batchStoppedAfter.reset();
  }
  if (m_untrainedRows) says << UntrainedRunNotice((*m_untrainedRows)[0], (*m_untrainedRows)[1]);
  const QString text = says.join(QStringLiteral("\n\n"));
  if (text.isEmpty()) {
    if (!m_notice->isHidden()) {
      m_notice->hide();
      m_totalError.setAccessibleDescription(QString());
    }
    return;
  }
  if (!m_notice->isHidden() && m_notice->text() == text) return;
  m_totalError.setAccessibleDescription(text);
  m_notice->showAt(text, m_firstRowError.geometry().topLeft());
}

}  // namespace quillmere
