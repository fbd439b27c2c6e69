// The maps' PNG encoded and written on a thread of its own: the result told on the owner's
// thread, one save at a time, and an abandoned save (the window closed meanwhile) writes nothing.
#include "ui/desktop/image_saver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace quillmere {
namespace {

// An image that takes the encoder a while: noise does not compress.
QImage noise(int side) {
  QImage image(side, side, QImage::Format_RGB32);
  std::mt19937 random(side);
  for (int y = 0; y < side; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < side; ++x) line[x] = random() | 0xff000000u;
  }
  return image;
}

QStringList entries(const QTemporaryDir& dir) {
  return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Every pixel comes back as it was, whatever the size and whatever lies left and above it (each
// byte is written as its difference from a neighbour's), and the resolution with it.
TEST(ImageSaver, ThePngHoldsEveryPixelAndTheResolution) {
  QImage gradient(333, 2, QImage::Format_RGB32);
  for (int y = 0; y < gradient.height(); ++y) {
    for (int x = 0; x < gradient.width(); ++x)
      gradient.setPixel(x, y, qRgb(x % 256, 255 - x % 256, 100 * y));
  }
  QImage tall(1, 7, QImage::Format_ARGB32);  // opaque, in another format
  for (int y = 0; y < 7; ++y) tall.setPixel(0, y, qRgb(255 * (y % 2), 37 * y, 255));
  QImage dense = noise(64);
  dense.setDotsPerMeterX(5905);
  dense.setDotsPerMeterY(3937);
  const std::vector<std::pair<const char*, QImage>> images{{"one pixel", noise(1)},
                                                           {"a gradient", gradient},
                                                           {"one column", tall},
                                                           {"noise at its resolution", dense}};
  for (const auto& [what, image] : images) {
    const std::optional<QByteArray> png = EncodePng(image);
    ASSERT_TRUE(png) << what;
    QImage back;
    ASSERT_TRUE(back.loadFromData(*png, "PNG")) << what;
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32),
              image.convertToFormat(QImage::Format_RGB32))
        << what;
    EXPECT_EQ(back.dotsPerMeterX(), image.dotsPerMeterX()) << what;
    EXPECT_EQ(back.dotsPerMeterY(), image.dotsPerMeterY()) << what;
  }
  EXPECT_FALSE(EncodePng(QImage()));
}

TEST(ImageSaver, SavesOneImageAtATimeAndTellsTheResultOnItsOwnersThread) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QImage image = noise(300);
  ImageSaver saver;
  int told = 0;
  QThread* toldOn = nullptr;
  FileWrite result{QStringLiteral("not told"), {}};
  QString toldPath;
  QObject::connect(&saver, &ImageSaver::saved, &saver,
                   [&](const QString& path, const FileWrite& write) {
                     ++told;
                     toldOn = QThread::currentThread();
                     toldPath = path;
                     result = write;
                   });
  const QString path = dir.filePath("maps.png");
  ASSERT_TRUE(saver.save(image, path));
  EXPECT_TRUE(saver.busy());
  EXPECT_FALSE(saver.save(image, dir.filePath("second.png")));  // one at a time
  ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }, 20000));
  EXPECT_FALSE(saver.busy());
  EXPECT_EQ(told, 1);
  EXPECT_EQ(toldOn, QThread::currentThread());
  EXPECT_EQ(toldPath, path);
  EXPECT_TRUE(result.written()) << result.problem.toStdString();
  EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), image);
  EXPECT_EQ(entries(dir), QStringList{"maps.png"});

  // Then the next; a failure comes the same way.
  ASSERT_TRUE(saver.save(image, dir.filePath("missing/maps.png")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return told > 1; }, 20000));
  EXPECT_FALSE(result.written());
  EXPECT_EQ(entries(dir), QStringList{"maps.png"});
}

TEST(ImageSaver, AnAbandonedEncodeWritesNothingAndLeavesTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("maps.png");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old maps");
  }
  const std::atomic<bool> abandon{true};
  const FileWrite write = SaveImageAsPng(noise(200), path, &abandon);
  EXPECT_FALSE(write.written());
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old maps"));
  EXPECT_EQ(entries(dir), QStringList{"maps.png"});
}

// As when the program is closed while it saves: the saver goes at once, and what is left is the
// whole image or nothing, never a part or a temporary file.
TEST(ImageSaver, DestroyedWhileSavingItLeavesTheWholeImageOrNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QImage image = noise(1500);
  const QString path = dir.filePath("maps.png");
  {
    ImageSaver saver;
    ASSERT_TRUE(saver.save(image, path));
  }
  const QStringList left = entries(dir);
  if (!left.isEmpty()) {
    EXPECT_EQ(left, QStringList{"maps.png"});
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), image);
  }
}

}  // namespace
}  // namespace quillmere
