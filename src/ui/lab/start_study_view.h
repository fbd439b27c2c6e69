#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "lab/rule.h"
#include "lab/start_study.h"

class QLabel;
class QStackedWidget;

namespace quillmere {

class HiddenSpaceView;
class StudyCurvesView;

// The start chosen in the lab's list, trained by every rule: each rule's largest error over the
// row updates, and where the four rows sit in the hidden plane at the end under each rule, as the
// surface window's map draws them (a stuck start puts two rows on one spot and draws a flat
// curve). Until a study is there it says what to do, or that the rules are training the start.
class StartStudyView : public QWidget {
  Q_OBJECT

 public:
  explicit StartStudyView(QWidget* parent = nullptr);

  // No study: `message` says why.
  void showMessage(const QString& message);
  // The study, under `title`.
  void showStudy(const StartStudy& study, const QString& title);

  // The colour of a rule's curve, and of the mark before its map's title.
  static QColor RuleColour(Rule rule);

  // The curves of the study shown.
  const StudyCurvesView* curves() const { return m_curves; }
  // The map of a rule.
  const HiddenSpaceView* map(Rule rule) const { return m_maps[static_cast<std::size_t>(rule)]; }
  // Whether a study is shown, rather than a message.
  bool showsStudy() const;

  // Its least size: the maps and the curves are as large as the rest of the window lets them be.
  QSize sizeHint() const override;

 private:
  QWidget* makeStudyPage();

  QLabel* m_title;
  QStackedWidget* m_pages;
  QLabel* m_message;
  StudyCurvesView* m_curves;
  std::array<HiddenSpaceView*, kRules.size()> m_maps{};
  std::array<QLabel*, kRules.size()> m_mapTitles{};
  QLabel* m_key;
};

}  // namespace quillmere
