#pragma once

// The texts the main window shows, read from its widgets by their names, as the user sees them.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QWidget>
#include <string>

namespace quillmere {

inline std::string ShownText(const QWidget& form, const QString& name) {
  if (const auto* cell = form.findChild<const QLineEdit*>(name)) return cell->text().toStdString();
  if (const auto* label = form.findChild<const QLabel*>(name)) return label->text().toStdString();
  return "(no control " + name.toStdString() + ")";
}

// TrainData item `index` (0 to 11).
inline std::string ShownCell(const QWidget& form, int index) {
  return ShownText(form, QStringLiteral("TrainData_%1").arg(index));
}

// lblNetOut item `row` (0 to 3).
inline std::string ShownRowError(const QWidget& form, int row) {
  return ShownText(form, QStringLiteral("lblNetOut_%1").arg(row));
}

inline std::string ShownTotalError(const QWidget& form) {
  return ShownText(form, QStringLiteral("lblTotError"));
}

// List1's entry `index`, or an empty text past its last entry.
inline std::string ShownRankingEntry(const QWidget& form, int index) {
  const auto* list = form.findChild<const QListWidget*>(QStringLiteral("List1"));
  const QListWidgetItem* item = list != nullptr ? list->item(index) : nullptr;
  return item != nullptr ? item->text().toStdString() : std::string();
}

}  // namespace quillmere
