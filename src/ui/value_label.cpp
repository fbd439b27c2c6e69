/*
 * Gives value labels an accessible interface of their own. The ValueLabel constructor registers a
 * factory with Qt, which consults it when assistive technology asks about a widget; the interface
 * it returns reads the label anew at each query, so no state is kept in step with the text.
 */
#include "value_label.h"

#include <QAccessibleWidget>

namespace quillmere {
namespace {

class ValueLabelAccessible : public QAccessibleWidget {
 public:
  explicit ValueLabelAccessible(QLabel* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    const auto* label = static_cast<const QLabel*>(widget());
    switch (t) {
      case QAccessible::Name: {
        const QString name = label->accessibleName();
        if (name.isEmpty()) return label->text();
        return label->text().isEmpty() ? name : name + QStringLiteral(": ") + label->text();
      }
      case QAccessible::Value:
        return label->text();
      default:
        return QAccessibleWidget::text(t);
    }
  }
};

QAccessibleInterface* valueLabelFactory(const QString& className, QObject* object) {
  // Qt asks with the class names up the inheritance chain, so a subclass is served once the walk
  // reaches ValueLabel.
  if (className == QLatin1String(ValueLabel::staticMetaObject.className())) {
    if (auto* label = qobject_cast<ValueLabel*>(object)) return new ValueLabelAccessible(label);
  }
  return nullptr;
}

}  // namespace

ValueLabel::ValueLabel(QWidget* parent) : NumberLabel(parent) {
  QAccessible::installFactory(valueLabelFactory);  // once: a factory already known is skipped
}

}  // namespace quillmere
