#pragma once

#include <QObject>

namespace quillmere {

// Keeps a held key from pressing a shortcut or a button more than once. While a key is held, the
// X server repeats it as a release and a press with the same timestamp, and the toolkit marks
// that press as a repeat only when it finds it already waiting as it handles the release; when
// the press comes in a moment later (a busy machine, a run under way), the pair passes for a
// real release and a new press. This filter, installed on the application, recognises such a
// press by its timestamp (a person cannot release and press a key within the same millisecond):
// it keeps it from triggering a shortcut, and from reaching a button or a scroll bar as Space,
// Enter or Return. Typing in a text cell still repeats.
class KeyRepeatFilter : public QObject {
  Q_OBJECT

 public:
  explicit KeyRepeatFilter(QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int m_releasedKey = 0;           // the key of the last release, 0 before any
  unsigned long m_releasedAt = 0;  // and its timestamp
};

}  // namespace quillmere
