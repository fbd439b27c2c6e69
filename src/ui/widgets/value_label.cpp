/*
 * Gives a label a spoken value that can differ from its shown text. The constructor registers a
 * factory, through which Qt obtains the accessible object; that object asks the label for its name
 * and value at each query, so it holds no copy that could go stale.
 */
#include "value_label.h"

#include <QAccessibleWidget>

namespace quillmere {
namespace {

class ValueLabelAccessible : public QAccessibleWidget {
 public:
  explicit ValueLabelAccessible(ValueLabel* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    const auto* label = static_cast<const ValueLabel*>(widget());
    switch (t) {
      case QAccessible::Name: {
        const QString name = label->accessibleName();
        const QString value = label->accessibleValue();
        if (name.isEmpty()) return value;
        return value.isEmpty() ? name : name + QStringLiteral(": ") + value;
      }
      case QAccessible::Value:
        return label->accessibleValue();
      default:
        return QAccessibleWidget::text(t);
    }
  }
};

QAccessibleInterface* valueLabelFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(ValueLabel::staticMetaObject.className())) {
    if (auto* label = qobject_cast<ValueLabel*>(object)) return new ValueLabelAccessible(label);
  }
  return nullptr;
}

}  // namespace

ValueLabel::ValueLabel(QWidget* parent) : NumberLabel(parent) {
  QAccessible::installFactory(valueLabelFactory);  // once: a factory already known is skipped
}

void ValueLabel::setUnwrittenValue(const QString& value) {
  m_unwrittenText = text();
  m_unwrittenValue = value;
  m_hasUnwrittenValue = true;
}

QString ValueLabel::accessibleValue() const {
  // The comparison is with the text itself, so the substitute ends as soon as another text is
  // shown and returns if the old one does.
  const QString shown = text();
  return m_hasUnwrittenValue && shown == m_unwrittenText ? m_unwrittenValue : shown;
}

}  // namespace quillmere
