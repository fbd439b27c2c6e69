// The window looks and reads the same in every locale, carries the program's icon, and is a
// frame to assistive technology.
#include <QAccessible>
#include <QIcon>
#include <QStyle>
#include <QStyleOptionSlider>
#include <vector>

#include "shown_form.h"

namespace quillmere {
namespace {

// The application as a right-to-left locale or -reverse sets it up, for one test.
struct RightToLeft {
  RightToLeft() {
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  }
  ~RightToLeft() {
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QLocale::setDefault(saved);
  }
  QLocale saved;
};

// The user drags `bar`'s thumb with the mouse from where it is to `x` in the bar.
void dragThumb(QScrollBar* bar, int x) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.upsideDown = bar->invertedAppearance() != (bar->layoutDirection() == Qt::RightToLeft);
  const QPoint thumb =
      bar->style()
          ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
          .center();
  QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
  for (int step = 1; step <= 4; ++step) {
    QMouseEvent move(QEvent::MouseMove, QPointF(thumb.x() + (x - thumb.x()) * step / 4, thumb.y()),
                     bar->mapToGlobal(QPointF(thumb.x() + (x - thumb.x()) * step / 4, thumb.y())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
  }
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(x, thumb.y()));
}

TEST(WindowLook, UnderARightToLeftLocaleTheWindowKeepsItsLayoutAndItsBarsDirection) {
  Program leftToRightProgram;
  MainForm& leftToRight = leftToRightProgram.form;
  leftToRight.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&leftToRight));
  const QImage expected = leftToRight.grab().toImage();
  leftToRight.hide();

  RightToLeft reversed;
  Program program;
  MainForm& form = program.form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.layoutDirection(), Qt::LeftToRight);
  for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    EXPECT_EQ(child->layoutDirection(), Qt::LeftToRight) << child->objectName().toStdString();
  }
  EXPECT_EQ(form.grab().toImage(), expected);  // every pixel where it was

  // Dragged to the right end, a thumb gives 5; to the left end, -5.
  auto* bar = form.findChild<QScrollBar*>("sldBias1");
  dragThumb(bar, bar->width() + 40);
  EXPECT_EQ(bar->value(), 50);
  EXPECT_EQ(form.document().session().net.HN(1).Bias, 5.0);
  EXPECT_EQ(form.findChild<QLabel*>("lblBias1")->text(), "5.000");
  dragThumb(bar, -40);
  EXPECT_EQ(form.document().session().net.HN(1).Bias, -5.0);
  EXPECT_EQ(form.findChild<QLabel*>("lblBias1")->text(), "-5.000");
  // The Right key moves the thumb right.
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(bar->value(), -49);
}

TEST(WindowLook, TheWindowAndTheProgramCarryTheProgramsIcon) {
  Program program;
  MainForm& form = program.form;
  const std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256};
  for (const QIcon& icon : {form.windowIcon(), QGuiApplication::windowIcon()}) {
    ASSERT_FALSE(icon.isNull());
    QList<QSize> expected;
    for (int size : sizes) expected << QSize(size, size);
    EXPECT_EQ(icon.availableSizes(), expected);
    // Each size is a picture of its own: the rounded corners are see-through, the middle not.
    for (int size : sizes) {
      const QImage picture = icon.pixmap(QSize(size, size)).toImage();
      ASSERT_EQ(picture.size(), QSize(size, size));
      EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << size;
      EXPECT_EQ(qAlpha(picture.pixel(size / 2, size / 2)), 255) << size;
    }
  }
}

TEST(WindowLook, TheWindowIsAFrameToAssistiveTechnology) {
  Program program;
  MainForm& form = program.form;
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), "Quillmere");
  // Its controls keep their own roles.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form.findChild<QWidget*>("btnTrain"))->role(),
            QAccessible::Button);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form.findChild<QWidget*>("sldBias1"))->role(),
            QAccessible::ScrollBar);
}

}  // namespace
}  // namespace quillmere
