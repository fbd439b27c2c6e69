#include "ui/desktop/image_saver.h"

#include <zlib.h>

#include <QMetaObject>
#include <array>
#include <cstdlib>
#include <vector>

#include "ui/desktop/save_target.h"

namespace quillmere {
namespace {

bool abandoned(const std::atomic<bool>* abandon) {
  return abandon && abandon->load(std::memory_order_relaxed);
}

void appendNumber(QByteArray& out, quint32 number) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((number >> shift) & 0xff);
}

// One chunk of a PNG file: its length, type, data and the CRC of type and data.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
  appendNumber(out, quint32(data.size()));
  const QByteArray typed = QByteArray(type, 4) + data;
  out += typed;
  appendNumber(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                  uInt(typed.size()))));
}

// The Paeth predictor: of the bytes to the left, above and above-left, the one nearest to
// left + above - above-left.
int paeth(int left, int above, int aboveLeft) {
  const int guess = left + above - aboveLeft;
  const int toLeft = std::abs(guess - left);
  const int toAbove = std::abs(guess - above);
  const int toAboveLeft = std::abs(guess - aboveLeft);
  if (toLeft <= toAbove && toLeft <= toAboveLeft) return left;
  return toAbove <= toAboveLeft ? above : aboveLeft;
}

// Feeds `size` bytes to the compressor, `flush` as zlib's deflate() takes it, and appends what
// comes out; false when zlib fails.
bool deflateInto(z_stream& stream, const uchar* bytes, std::size_t size, int flush,
                 QByteArray& out) {
  stream.next_in = const_cast<Bytef*>(bytes);
  stream.avail_in = uInt(size);
  std::array<Bytef, 65536> buffer;
  int status = Z_OK;
  do {
    stream.next_out = buffer.data();
    stream.avail_out = uInt(buffer.size());
    status = deflate(&stream, flush);
    if (status == Z_STREAM_ERROR) return false;
    out.append(reinterpret_cast<const char*>(buffer.data()),
               qsizetype(buffer.size() - stream.avail_out));
  } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  return true;
}

}  // namespace

std::optional<QByteArray> EncodePng(const QImage& image, const std::atomic<bool>* abandon) {
  if (image.isNull()) return std::nullopt;
  // The window's images are RGB32 already; each row's bytes are taken out here, on this thread
  // (a conversion of the whole image would go to Qt's thread pool).
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const auto width = std::size_t(rgb.width());
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  appendNumber(header, quint32(rgb.width()));
  appendNumber(header, quint32(rgb.height()));
  header += QByteArray("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filters, no interlace
  appendChunk(png, "IHDR", header);
  if (rgb.dotsPerMeterX() > 0 && rgb.dotsPerMeterY() > 0) {
    QByteArray density;
    appendNumber(density, quint32(rgb.dotsPerMeterX()));
    appendNumber(density, quint32(rgb.dotsPerMeterY()));
    density += char(1);  // per metre
    appendChunk(png, "pHYs", density);
  }

  z_stream stream{};
  if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) return std::nullopt;
  QByteArray compressed;
  std::vector<uchar> row(1 + 3 * width);
  std::vector<uchar> line(3 * width);
  std::vector<uchar> above(3 * width, 0);
  bool ok = true;
  for (int y = 0; y < rgb.height() && ok; ++y) {
    if (abandoned(abandon)) ok = false;  // looked at before every row: a close is answered at once
    const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (std::size_t x = 0; x < width; ++x) {
      line[3 * x] = uchar(qRed(pixels[x]));
      line[3 * x + 1] = uchar(qGreen(pixels[x]));
      line[3 * x + 2] = uchar(qBlue(pixels[x]));
    }
    row[0] = 4;  // each byte as its difference from the Paeth predictor
    for (std::size_t i = 0; i < 3 * width; ++i) {
      const int left = i >= 3 ? line[i - 3] : 0;
      const int aboveLeft = i >= 3 ? above[i - 3] : 0;
      row[1 + i] = uchar(line[i] - paeth(left, above[i], aboveLeft));
    }
    ok = ok && deflateInto(stream, row.data(), row.size(), Z_NO_FLUSH, compressed);
    std::swap(line, above);
  }
  ok = ok && deflateInto(stream, nullptr, 0, Z_FINISH, compressed);
  deflateEnd(&stream);
  if (!ok) return std::nullopt;
  appendChunk(png, "IDAT", compressed);
  appendChunk(png, "IEND", {});
  return png;
}

FileWrite SaveImageAsPng(const QImage& image, const QString& path,
                         const std::atomic<bool>* abandon) {
  const std::optional<QByteArray> png = EncodePng(image, abandon);
  if (abandoned(abandon)) return {QStringLiteral("the save was abandoned"), {}};
  if (!png) return {QStringLiteral("the image could not be encoded"), {}};
  return SaveToRegularFile(path, *png);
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
