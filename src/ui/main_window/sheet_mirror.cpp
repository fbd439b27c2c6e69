#include "ui/main_window/sheet_mirror.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <utility>

#include "ui/document/document.h"
#include "ui/history/undo_history.h"
#include "ui/main_window/breakdown_watch.h"
#include "ui/main_window/form_controls.h"
#include "ui/main_window/paced_views.h"
#include "ui/widgets/ranking_list.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {

SheetMirror::SheetMirror(QWidget& window, const FormControls& controls, Document& document,
                         BreakdownWatch& breakdown, PacedViews& views)
    : QObject(&window),
      m_window(window),
      m_controls(controls),
      m_sheet(document.sheet()),
      m_breakdown(breakdown),
      m_undo(document.undo()),
      m_views(views) {
  UndoHistory& undo = m_undo;
  for (int i = 0; i < 12; ++i) {
    QLineEdit* cell = controls.cells[std::size_t(i)];
    connect(cell, &QLineEdit::textChanged, this, [this, i] { takeEdit(i); });
    // A cell left ends its edit: the next keys typed into it are a change of their own.
    connect(cell, &QLineEdit::editingFinished, &undo, &UndoHistory::seal);
  }
}

void SheetMirror::show(const SheetChange& change) {
  const SheetParts parts = change.parts;
  const auto each = [&change](int count, auto&& show) {
    if (change.index >= 0) {
      show(change.index);
    } else {
      for (int i = 0; i < count; ++i) show(i);
    }
  };
  if (parts.has(SheetPart::Cells)) each(12, [this](int i) { showCell(i); });
  if (parts.has(SheetPart::Marks)) {
    each(12, [this](int i) {
      const auto at = static_cast<std::size_t>(i);
      const bool marked = m_sheet.Marked(i);
      if (m_markedCells[at] == marked) return;
      m_markedCells[at] = marked;
      ShowNotANumber(*m_controls.cells[at], marked, m_window.palette().color(QPalette::Base));
    });
  }
  constexpr SheetParts kNumbers = SheetParts(SheetPart::RowErrors) | SheetPart::TotalError |
                                  SheetPart::LearnRate | SheetPart::Ranking;
  const SheetParts numbers = parts & kNumbers;
  if (numbers.empty()) return;
  if (m_views.holding()) {
    m_held |= numbers;
    m_views.changed(PacedViews::SheetTexts);
  } else {
    // A sheet put back as a whole shows its ranking at once, whatever it holds.
    showNumbers({numbers, change.index}, parts == SheetParts::All());
  }
  if (parts.has(SheetPart::TotalError)) m_breakdown.errorWritten(m_sheet.TotalError());
}

void SheetMirror::showHeld() {
  const SheetParts held = std::exchange(m_held, SheetParts{});
  if (!held.empty()) showNumbers({held, -1}, false);
}

void SheetMirror::showNumbers(const SheetChange& change, bool whole) {
  const SheetParts parts = change.parts;
  if (parts.has(SheetPart::RowErrors)) {
    for (int row = 0; row < 4; ++row) {
      if (change.index < 0 || change.index == row) {
        m_controls.rowErrors[std::size_t(row)]->setText(ToQString(m_sheet.RowError(row)));
      }
    }
  }
  if (parts.has(SheetPart::TotalError)) {
    m_controls.totalError->setText(ToQString(m_sheet.TotalError()));
  }
  if (parts.has(SheetPart::LearnRate)) {
    m_controls.learnRate->setText(ToQString(m_sheet.LearnRate()));
  }
  if (parts.has(SheetPart::Ranking)) {
    // A run ranks all four rows before any event can see List1: it shows them once they are in.
    if (m_sheet.Ranking().size() == 4 || whole) {
      showRanking();
    } else {
      m_rankingShown = false;
    }
  }
}

void SheetMirror::showCell(int index) {
  if (index == m_takingEdit) return;  // the cell shows that text already
  QLineEdit& cell = *m_controls.cells.at(static_cast<std::size_t>(index));
  cell.setText(ToQString(m_sheet.Cell(index)));
  // The editor holds what it can of the text (bytes that are not UTF-8 become U+FFFD): the sheet
  // keeps what the cell holds.
  takeEdit(index);
}

void SheetMirror::takeEdit(int index) {
  const std::string text =
      m_controls.cells.at(static_cast<std::size_t>(index))->text().toStdString();
  if (text == m_sheet.Cell(index) || m_takingEdit == index) return;
  m_takingEdit = index;
  m_undo.open(QStringLiteral("typing in ") + TrainCellName(index));
  m_sheet.SetCell(index, text);
  m_undo.close(UndoHistory::Merge::Cell, index);
  m_takingEdit = -1;
}

void SheetMirror::showRanking() {
  QStringList entries;
  for (const std::string& entry : m_sheet.Ranking()) entries.append(ToQString(entry));
  m_controls.ranking->ShowEntries(entries);
  m_rankingShown = true;
}

}  // namespace quillmere
