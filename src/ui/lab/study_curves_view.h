#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "lab/start_study.h"

namespace quillmere {

// One rule's curve as the view draws it.
struct StudyLine {
  QString name;     // the rule's name, as the legend gives it
  QString outcome;  // how it ended: "262 runs" to learn, or the class: "saturated"
  QColor colour;
  std::vector<StudyPoint> points;
};

// The largest error of one start over the row updates, one curve per rule on one logarithmic
// axis of row updates, the error from 0 upwards with the line below which a start is learnt,
// each curve's end marked, and a legend that names the rules and how each ended.
class StudyCurvesView : public QWidget {
  Q_OBJECT

 public:
  explicit StudyCurvesView(QWidget* parent = nullptr);

  // What to show; no lines clears the view.
  void setLines(std::vector<StudyLine> lines);
  // What it shows.
  const std::vector<StudyLine>& lines() const { return m_lines; }

  // Room for the legend beside its marks and for a plot of six lines of text.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::vector<StudyLine> m_lines;
};

}  // namespace quillmere
