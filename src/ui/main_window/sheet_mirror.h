#pragma once

#include <QObject>
#include <array>

#include "commands/sheet.h"

class QWidget;

namespace quillmere {

class BreakdownWatch;
class Document;
class PacedViews;
class UndoHistory;
struct FormControls;

// Shows the sheet in the main window's widgets: every write to the sheet reaches the cells,
// lblNetOut, lblTotError, lblLearnRate and List1 at once, so the widgets always show what the sheet
// holds; and a text typed into a cell goes into the sheet as it is typed. What the user types
// into one cell, until the cell is left, is one change to undo. While the window's views are held
// (continuous training), the error texts, the learning rate and List1 follow once a frame
// (paced_views.h); the cells and their marks still follow at once.
class SheetMirror : public QObject {
  Q_OBJECT

 public:
  // Shows `document`'s sheet in the controls of `window`, each typing one change of its undo.
  SheetMirror(QWidget& window, const FormControls& controls, Document& document,
              BreakdownWatch& breakdown, PacedViews& views);

  // Shows what the sheet's change touched, or holds it back while the views are held.
  void show(const SheetChange& change);
  // Shows the texts held back since the last show.
  void showHeld();
  // Makes List1 show the sheet's ranking if a run has ranked rows it does not show yet.
  void showPendingRanking() {
    if (!m_rankingShown) showRanking();
  }

 private:
  void showCell(int index);
  // Takes the text the user gave training cell `index` into the sheet.
  void takeEdit(int index);
  void showRanking();
  // The error texts, the rate and List1 for `change`; `whole` for a sheet put back as a whole.
  void showNumbers(const SheetChange& change, bool whole);

  QWidget& m_window;
  const FormControls& m_controls;
  Sheet& m_sheet;
  BreakdownWatch& m_breakdown;
  UndoHistory& m_undo;
  PacedViews& m_views;
  SheetParts m_held;                     // the texts held back
  std::array<bool, 12> m_markedCells{};  // the cells shown tinted
  bool m_rankingShown = true;            // List1 shows the sheet's ranking
  int m_takingEdit = -1;                 // the cell whose edit the sheet is taking
};

}  // namespace quillmere
