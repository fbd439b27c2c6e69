#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <optional>
#include <thread>

#include "ui/desktop/atomic_file.h"

namespace quillmere {

// The PNG file of `image`, as 8-bit RGB; nothing when `abandon` becomes true meanwhile, which is
// looked at before every row, so that an encoding is abandoned at once.
std::optional<QByteArray> EncodePng(const QImage& image,
                                    const std::atomic<bool>* abandon = nullptr);

// Encodes `image` as PNG and writes it to `path` atomically, and only over a regular file or
// nothing (see SaveToRegularFile). When `abandon` becomes true meanwhile, it stops at once and
// writes nothing.
FileWrite SaveImageAsPng(const QImage& image, const QString& path,
                         const std::atomic<bool>* abandon = nullptr);

// Saves images as PNG files on a thread of its own, one at a time, so that the window's thread
// goes on while a large image is encoded; saved() tells the result on the owner's thread.
// Destroyed while it saves, it abandons the image at once: nothing is written, nothing is left.
class ImageSaver : public QObject {
  Q_OBJECT

 public:
  explicit ImageSaver(QObject* parent = nullptr);
  ~ImageSaver() override;

  // Starts saving `image` to `path`; false, and nothing started, while a save is under way.
  bool save(const QImage& image, const QString& path);
  // True from save() until saved() is emitted.
  bool busy() const { return m_busy; }

 Q_SIGNALS:
  // The image given to save() was written to `path`, or not, as `write` says.
  void saved(const QString& path, const FileWrite& write);

 private:
  void finish(const QString& path, const FileWrite& write);

  std::thread m_thread;
  std::atomic<bool> m_abandon{false};
  bool m_busy = false;
};

}  // namespace quillmere
