#include "ui/desktop/image_saver.h"

#include <QBuffer>
#include <QImageWriter>
#include <QMetaObject>

namespace quillmere {
namespace {

// A buffer that refuses every write once `abandon` is true, which stops the PNG encoder there.
class AbandonableBuffer : public QBuffer {
 public:
  AbandonableBuffer(QByteArray* bytes, const std::atomic<bool>* abandon)
      : QBuffer(bytes), m_abandon(abandon) {}

 protected:
  qint64 writeData(const char* data, qint64 size) override {
    if (m_abandon && m_abandon->load(std::memory_order_relaxed)) return -1;
    return QBuffer::writeData(data, size);
  }

 private:
  const std::atomic<bool>* m_abandon;
};

bool abandoned(const std::atomic<bool>* abandon) {
  return abandon && abandon->load(std::memory_order_relaxed);
}

}  // namespace

FileWrite SaveImageAsPng(const QImage& image, const QString& path,
                         const std::atomic<bool>* abandon) {
  QByteArray png;
  AbandonableBuffer buffer(&png, abandon);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "PNG");
  if (!writer.write(image) || abandoned(abandon)) {
    return {abandoned(abandon)
                ? QStringLiteral("the save was abandoned")
                : QStringLiteral("the image could not be encoded: ") + writer.errorString(),
            {}};
  }
  return WriteFileAtomically(path, png);
}

ImageSaver::ImageSaver(QObject* parent) : QObject(parent) {}

ImageSaver::~ImageSaver() {
  m_abandon = true;
  if (m_thread.joinable()) m_thread.join();
}

bool ImageSaver::save(const QImage& image, const QString& path) {
  if (m_busy) return false;
  if (m_thread.joinable()) m_thread.join();  // done: it has posted its result
  m_busy = true;
  m_thread = std::thread([this, image, path] {
    const FileWrite write = SaveImageAsPng(image, path, &m_abandon);
    // Posted to this object's thread; a destructor that runs meanwhile waits for this thread
    // first, and the post dies with the object.
    QMetaObject::invokeMethod(
        this, [this, path, write] { finish(path, write); }, Qt::QueuedConnection);
  });
  return true;
}

void ImageSaver::finish(const QString& path, const FileWrite& write) {
  m_busy = false;
  Q_EMIT saved(path, write);
}

}  // namespace quillmere
