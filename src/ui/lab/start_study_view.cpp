#include "ui/lab/start_study_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/lab/lab_texts.h"
#include "ui/lab/study_curves_view.h"
#include "ui/surface/hidden_space_view.h"
#include "ui/surface/surface_texts.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

constexpr int kMapColumns = 4;

// How a rule's training of the start ended: the runs or epochs to learn it ("262 runs"), or
// the class of the start at the cap ("saturated").
QString EndText(const RuleStudy& rule) {
  const StartOutcome& o = rule.result.outcome;
  if (!o.learnt) return OutcomeName(o.failure);
  return QStringLiteral("%1 %2").arg(o.units).arg(ToQString(Info(rule.rule.rule).unit));
}

}  // namespace

StartStudyView::StartStudyView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("startStudy"));
  m_title = new QLabel(this);
  m_title->setObjectName(QStringLiteral("studyTitle"));
  m_title->setTextFormat(Qt::PlainText);
  QFont bold = m_title->font();
  bold.setBold(true);
  m_title->setFont(bold);
  m_title->setText(QStringLiteral("The chosen start, trained by every rule"));
  // A long title is cut at the window's edge rather than widening the window.
  m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  m_pages = new QStackedWidget(this);
  m_message = new QLabel(m_pages);
  m_message->setObjectName(QStringLiteral("studyMessage"));
  m_message->setAlignment(Qt::AlignCenter);
  m_pages->addWidget(m_message);
  m_pages->addWidget(makeStudyPage());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_title);
  layout->addWidget(m_pages, 1);
}

QWidget* StartStudyView::makeStudyPage() {
  auto* page = new QWidget(m_pages);
  m_curves = new StudyCurvesView(page);
  auto* maps = new QGridLayout;
  maps->setSpacing(4);
  for (std::size_t r = 0; r < kRules.size(); ++r) {
    const QString name = RuleName(kRules[r].rule);
    auto* title = new QLabel(page);
    title->setTextFormat(Qt::RichText);
    title->setText(QStringLiteral("<span style=\"color:%1\">\u25a0</span> %2")
                       .arg(RuleColour(kRules[r].rule).name(), name.toHtmlEscaped()));
    auto* map = new HiddenSpaceView(page);
    map->setObjectName(QStringLiteral("studyMap_") + name);
    map->setAccessibleName(QStringLiteral("Hidden plane at the end, %1 rule").arg(name));
    m_mapTitles[r] = title;
    m_maps[r] = map;
    const int at = static_cast<int>(r);
    maps->addWidget(title, 2 * (at / kMapColumns), at % kMapColumns);
    maps->addWidget(map, 2 * (at / kMapColumns) + 1, at % kMapColumns);
  }
  m_key = new QLabel(page);
  m_key->setObjectName(QStringLiteral("studyKey"));
  m_key->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const int last = static_cast<int>(kRules.size());
  maps->addWidget(m_key, 2 * (last / kMapColumns), last % kMapColumns, 2, 1);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_curves, 1);
  layout->addLayout(maps, 3);
  return page;
}

QColor StartStudyView::RuleColour(Rule rule) {
  static constexpr std::array<QRgb, kRules.size()> kColours{0x1F77B4, 0xFF7F0E, 0x2CA02C, 0xD62728,
                                                            0x9467BD, 0x8C564B, 0xE377C2};
  return QColor::fromRgb(kColours[static_cast<std::size_t>(rule)]);
}

void StartStudyView::showMessage(const QString& message) {
  m_message->setText(message);
  m_pages->setCurrentWidget(m_message);
}

void StartStudyView::showStudy(const StartStudy& study, const QString& title) {
  m_title->setText(title);
  const std::array<SurfaceRow, 4> rows = ReadSurfaceRows(study.plan.cells);
  std::vector<StudyLine> lines;
  for (std::size_t r = 0; r < study.rules.size(); ++r) {
    const RuleStudy& rule = study.rules[r];
    lines.push_back(
        {RuleName(rule.rule.rule), EndText(rule), RuleColour(rule.rule.rule), rule.curve.points});
    m_maps[r]->setState(rule.result.final, rows);
    m_maps[r]->setToolTip(QStringLiteral("%1: %2; the largest error %3 at the end")
                              .arg(RuleName(rule.rule.rule), EndText(rule),
                                   ToQString(rule.result.outcome.errorText)));
  }
  m_curves->setLines(std::move(lines));
  m_key->setText(HiddenPlaneKey(study.plan.cells));
  m_pages->setCurrentIndex(1);
}

QSize StartStudyView::sizeHint() const {
  return minimumSizeHint();
}

bool StartStudyView::showsStudy() const {
  return m_pages->currentIndex() == 1;
}

}  // namespace quillmere
