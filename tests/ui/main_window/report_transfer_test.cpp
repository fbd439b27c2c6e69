// A report pasted, opened or saved through the window: it restores the kept state exactly, also
// in the middle of a batch; what is not a report changes nothing and says what is wrong.
#include "ui/main_window/report_transfer.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>

#include "save_obstacles.h"
#include "shown_form.h"
#include "text/report.h"
#include "ui/widgets/notice.h"
#include "ui/widgets/picture_widget.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

// Everything the window shows and keeps, to tell whether anything changed.
struct WindowState {
  std::map<QString, QString> texts;  // every label, cell and button by its name
  QStringList ranking;
  QImage network;
  QImage chart;
  std::array<std::uint64_t, 15> bits{};
  std::uint64_t learnRate = 0;
  std::array<float, 3> nextDraws{};  // what the random source would give next

  bool operator==(const WindowState&) const = default;
};

WindowState stateOf(const MainForm& form) {
  WindowState state;
  for (const QLabel* label : form.findChildren<QLabel*>()) {
    if (!label->objectName().isEmpty() && label->objectName() != "notice") {
      state.texts[label->objectName()] = label->text();
    }
  }
  for (const QLineEdit* cell : form.findChildren<QLineEdit*>()) {
    state.texts[cell->objectName()] = cell->text();
  }
  for (const QPushButton* button : form.findChildren<QPushButton*>()) {
    state.texts[button->objectName()] = button->text();
  }
  const auto* list = form.findChild<QListWidget*>("List1");
  for (int i = 0; i < list->count(); ++i) state.ranking << list->item(i)->text();
  state.network = form.findChild<PictureWidget*>("picNetork")->image();
  state.chart = form.findChild<PictureWidget*>("picError")->image();
  state.bits = NetworkBits(form.document().session().net);
  state.learnRate = std::bit_cast<std::uint64_t>(form.document().session().LearnRate);
  RandomSource random = form.document().session().random;
  for (float& draw : state.nextDraws) draw = random.Next();
  return state;
}

// What one run leaves on the screen: every text, the list, the diagram, and the chart's
// columns of the last `columns` runs.
struct RunPicture {
  std::map<QString, QString> texts;
  QStringList ranking;
  QImage network;
  QImage newestColumns;

  bool operator==(const RunPicture&) const = default;
};

RunPicture runPicture(const MainForm& form, int columns) {
  const WindowState state = stateOf(form);
  const int width = std::min(columns, state.chart.width());
  return {state.texts, state.ranking, state.network,
          state.chart.copy(state.chart.width() - width, 0, width, state.chart.height())};
}

// Types the file's name into the dialog and chooses it, as its Open or Save button does.
void choose(QFileDialog& dialog, const QString& file) {
  auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->setText(file);
  ASSERT_EQ(dialog.selectedFiles().value(0), file);
  static_cast<QDialog&>(dialog).accept();
}

void train(MainForm& form, int runs) {
  auto* button = form.findChild<QPushButton*>("btnTrain");
  for (int i = 0; i < runs; ++i) button->click();
}

struct TransferFixture : ShownFormFixture {
  QTemporaryDir dir;

  void press(QKeySequence::StandardKey key) {
    const QKeyCombination keys = QKeySequence(key)[0];
    QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
  }

  Notice* notice() const { return form.findChild<Notice*>("notice"); }
  QString noticeText() const { return notice()->isVisible() ? notice()->text() : QString(); }

  QString path(const QString& name) const { return dir.filePath(name); }

  void writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // The visible one of the window's dialogs of that name: one closed may wait to be deleted.
  template <typename T>
  T* shown(const QString& name) const {
    for (T* dialog : form.findChildren<T*>(name)) {
      if (dialog->isVisible()) return dialog;
    }
    return nullptr;
  }

  QAction* action(const QString& text) const {
    for (QAction* a : form.actions()) {
      if (a->text() == text) return a;
    }
    ADD_FAILURE() << text.toStdString();
    return nullptr;
  }
};

TEST_F(TransferFixture, PastedAfterOtherRunsTheCopiedStateTrainsOnExactlyAsItWouldHave) {
  Program straightProgram;
  MainForm& straight =
      straightProgram.form;  // the same program, trained on straight after the copy
  train(form, 137);
  train(straight, 137);
  control("btnTrain")->setFocus();
  press(QKeySequence::Copy);
  const QString copied = QGuiApplication::clipboard()->text();
  ASSERT_EQ(copied,
            ToQString(SessionReport(straight.document().session(), straight.document().sheet())));

  control<QPushButton>("btnReset")->click();
  train(form, 50);
  ASSERT_NE(stateOf(form).bits, stateOf(straight).bits);
  press(QKeySequence::Paste);
  EXPECT_EQ(noticeText(), QString());

  for (int run = 1; run <= 100; ++run) {
    train(form, 1);
    train(straight, 1);
    ASSERT_EQ(runPicture(form, run), runPicture(straight, run)) << "run " << run;
  }
  EXPECT_EQ(NetworkBits(form.document().session().net),
            NetworkBits(straight.document().session().net));
}

TEST_F(TransferFixture, PastingRestoresTheKeptStateAndTouchesNothingElse) {
  train(form, 20);
  control<QLineEdit>("TrainData_4")->setText(" 0.5\t");
  control("btnTrain")->setFocus();
  const QString report =
      ToQString(SessionReport(form.document().session(), form.document().sheet()));
  const Network kept = form.document().session().net;
  const double rate = form.document().session().LearnRate;
  const std::array<QString, 12> cells = [&] {
    std::array<QString, 12> texts;
    for (int i = 0; i < 12; ++i)
      texts[i] = control<QLineEdit>(QString("TrainData_%1").arg(i))->text();
    return texts;
  }();

  control<QPushButton>("btnAND")->click();
  control<QPushButton>("Command3")->click();  // Halve Net: outputs and deltas change too
  train(form, 3);
  const WindowState before = stateOf(form);
  QGuiApplication::clipboard()->setText(report);
  press(QKeySequence::Paste);
  const WindowState after = stateOf(form);

  for (const ParameterInfo& p : kParameters) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ValueOf(form.document().session().net, p.id)),
              std::bit_cast<std::uint64_t>(ValueOf(kept, p.id)));
  }
  EXPECT_EQ(form.document().session().LearnRate, rate);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(control<QLineEdit>(QString("TrainData_%1").arg(i))->text(), cells[i]);
  }
  // Each node's fields are bias, weights, output, delta: the deltas are 0, the outputs stay.
  for (std::size_t node = 0; node < 3; ++node) {
    EXPECT_EQ(after.bits[5 * node + 4], 0u);
    EXPECT_EQ(after.bits[5 * node + 3], before.bits[5 * node + 3]);
  }
  // Shown and drawn as Reset Weights shows and draws; the error texts, list, chart, learning-rate
  // label and random source stay.
  Program drawnProgram;
  MainForm& drawn = drawnProgram.form;
  for (const ParameterInfo& p : kParameters) {
    ValueOf(drawn.document().session().net, p.id) = ValueOf(kept, p.id);
  }
  drawn.document().ShowWeights();
  drawn.document().DrawNetwork();  // its deltas are 0 since its start
  EXPECT_NE(after.network, before.network);
  EXPECT_EQ(after.network, stateOf(drawn).network);
  EXPECT_NE(after.texts.at("lblBias1"), before.texts.at("lblBias1"));
  EXPECT_EQ(after.texts.at("lblBias1"), stateOf(drawn).texts.at("lblBias1"));
  EXPECT_EQ(after.texts.at("lblHidden1_2"), stateOf(drawn).texts.at("lblHidden1_2"));
  for (const char* name : {"lblNetOut_0", "lblNetOut_3", "lblTotError", "lblLearnRate"}) {
    EXPECT_EQ(after.texts.at(name), before.texts.at(name)) << name;
  }
  EXPECT_EQ(after.ranking, before.ranking);
  EXPECT_EQ(after.chart, before.chart);
  EXPECT_EQ(after.nextDraws, before.nextDraws);
}

// Random texts of any UTF-16 a cell can hold.
QString randomCellText(std::mt19937& random) {
  QString text;
  const int length = static_cast<int>(random() % 24);
  for (int i = 0; i < length; ++i) {
    switch (random() % 4) {
      case 0:  // controls and the space
        text += QChar(char16_t(random() % 0x21));
        break;
      case 1:
        text += QString::fromUcs4(U"\"\\\u00a0\u202e\ufeff\uffff{}", 8)[int(random() % 8)];
        break;
      case 2: {
        const char32_t beyond = 0x10000 + random() % 0x100000;  // a surrogate pair
        text += QString::fromUcs4(&beyond, 1);
        break;
      }
      default: {
        char16_t unit = 0;
        do {
          unit = char16_t(random() % 0x10000);
        } while (unit >= 0xD800 && unit <= 0xDFFF);
        text += QChar(unit);
      }
    }
  }
  return text;
}

TEST_F(TransferFixture, AnyCellTextAndAnyNumberComeBackThroughTheClipboard) {
  std::mt19937 random(1211);
  std::mt19937_64 bits(1212);
  control("btnTrain")->setFocus();
  for (int round = 0; round < 40; ++round) {
    for (const ParameterInfo& p : kParameters) {
      ValueOf(form.document().session().net, p.id) = std::bit_cast<double>(bits());
    }
    form.document().session().LearnRate = std::bit_cast<double>(bits());
    std::array<QString, 12> cells;
    for (int i = 0; i < 12; ++i) {
      cells[i] = randomCellText(random);
      control<QLineEdit>(QString("TrainData_%1").arg(i))->setText(cells[i]);
    }
    const Network sent = form.document().session().net;
    const double rate = form.document().session().LearnRate;
    press(QKeySequence::Copy);

    control<QPushButton>("btnNXOR")->click();
    control<QPushButton>("btnReset")->click();
    press(QKeySequence::Paste);
    ASSERT_EQ(noticeText(), QString()) << round;
    for (int i = 0; i < 12; ++i) {
      ASSERT_EQ(control<QLineEdit>(QString("TrainData_%1").arg(i))->text(), cells[i]) << i;
    }
    for (const ParameterInfo& p : kParameters) {
      const double got = ValueOf(form.document().session().net, p.id);
      const double want = ValueOf(sent, p.id);
      if (std::isnan(want)) {
        ASSERT_TRUE(std::isnan(got));
      } else {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want));
      }
    }
    ASSERT_TRUE(std::isnan(rate)
                    ? std::isnan(form.document().session().LearnRate)
                    : std::bit_cast<std::uint64_t>(form.document().session().LearnRate) ==
                          std::bit_cast<std::uint64_t>(rate));
  }
  // A lone surrogate, which no typing makes, comes back as the "?" that every read of the cell
  // gives.
  control<QLineEdit>("TrainData_0")->setText(QString("a") + QChar(0xD800) + "b");
  press(QKeySequence::Copy);
  control<QPushButton>("btnAND")->click();
  press(QKeySequence::Paste);
  EXPECT_EQ(control<QLineEdit>("TrainData_0")->text(), "a?b");
}

TEST_F(TransferFixture, InATrainingCellPasteIsTheCellsOwn) {
  const QString report =
      ToQString(SessionReport(form.document().session(), form.document().sheet()));
  control<QPushButton>("btnReset")->click();
  const WindowState before = stateOf(form);
  QLineEdit* cell = control<QLineEdit>("TrainData_5");
  cell->setFocus();
  cell->clear();
  QGuiApplication::clipboard()->setText(report);
  press(QKeySequence::Paste);
  EXPECT_TRUE(cell->text().startsWith("Quillmere report 1")) << cell->text().toStdString();
  EXPECT_EQ(stateOf(form).bits, before.bits);
}

TEST_F(TransferFixture, TheContextMenuListsPasteOpenAndSave) {
  const QStringList entries = contextMenuEntries(QPoint(300, 300));
  for (const char* entry :
       {"Paste report\tCtrl+V", "Open report...\tCtrl+O", "Save report...\tCtrl+S"}) {
    EXPECT_TRUE(entries.contains(entry)) << entry << " in " << entries.join(", ").toStdString();
  }
}

// A report from the window with one line replaced.
QString withLine(const QString& report, int number, const QString& line) {
  QStringList lines = report.split('\n');
  lines[number - 1] = line;
  return lines.join('\n');
}

TEST_F(TransferFixture, WhatIsNotAReportChangesNothingAndSaysWhatIsWrongAndWhere) {
  train(form, 5);
  control("btnTrain")->setFocus();
  const QString report =
      ToQString(SessionReport(form.document().session(), form.document().sheet()));
  train(form, 5);  // the window now differs from the report
  struct Case {
    const char* what;
    std::function<void(QClipboard&)> fill;
    QStringList said;  // words the notice must hold
  };
  const std::vector<Case> cases{
      {"truncated",
       [&](QClipboard& c) { c.setText(report.left(report.indexOf("Training table"))); },
       {"line 14", "the training table's title", "missing"}},
      {"a later version",
       [&](QClipboard& c) { c.setText(withLine(report, 1, "Quillmere report 2")); },
       {"line 1", "version 2", "reads version 1"}},
      {"a field out of place",
       [&](QClipboard& c) { c.setText(withLine(report, 4, "ON.Bias  0.5")); },
       {"line 4", "HN(1).Weight(1)", "ON.Bias is out of place"}},
      {"a number spoilt",
       [&](QClipboard& c) { c.setText(withLine(report, 10, "HN(1).Bias  0.5x")); },
       {"line 10", "HN(1).Bias", "not a number: \"0.5x\""}},
      {"a quote not closed",
       [&](QClipboard& c) { c.setText(withLine(report, 18, "2  1  0  \"0.9  .5")); },
       {"line 18", "Target of row 2", "a quote that is not closed"}},
      {"other text",
       [](QClipboard& c) { c.setText("0.875"); },
       {"line 1", "not a Quillmere report"}},
      {"100 MB of text",
       [](QClipboard& c) { c.setText(QString(100'000'000, 'x')); },
       {"100000000 bytes", "at most 4194304 bytes"}},
      {"binary data as text",
       [](QClipboard& c) { c.setText(QString::fromLatin1("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); },
       {"line 1", "not a Quillmere report"}},
      {"bytes that are not UTF-8 in a cell",
       [&](QClipboard& c) {
         auto* data = new QMimeData;
         QByteArray bytes = report.toUtf8();
         bytes.insert(bytes.indexOf("0.1", bytes.indexOf("Training table")) + 3, '\xff');
         data->setData("text/plain", bytes);
         c.setMimeData(data);
       },
       {"line", "not UTF-8"}},
      {"no text at all",
       [](QClipboard& c) {
         auto* data = new QMimeData;
         data->setData("application/octet-stream", QByteArray("\x00\x01\xff", 3));
         c.setMimeData(data);
       },
       {"holds no text"}},
  };
  for (const Case& c : cases) {
    c.fill(*QGuiApplication::clipboard());
    notice()->hide();
    const WindowState before = stateOf(form);
    press(QKeySequence::Paste);
    EXPECT_TRUE(stateOf(form) == before) << c.what;
    for (const QString& words : c.said) {
      EXPECT_TRUE(noticeText().contains(words))
          << c.what << ": \"" << words.toStdString() << "\" in " << noticeText().toStdString();
    }
  }
  QGuiApplication::clipboard()->clear();
}

TEST_F(TransferFixture, OpeningAFileRestoresItsReportAndRefusesWhatIsNone) {
  train(form, 8);
  const QByteArray report =
      QByteArray::fromStdString(SessionReport(form.document().session(), form.document().sheet()));
  const auto kept = NetworkBits(form.document().session().net);
  writeFile("kept.txt", report);
  writeFile("empty.txt", "");
  writeFile("spoilt.txt", QByteArray(report).replace("Training table", "Training tables"));
  writeFile("binary.bin", QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10));
  {
    QFile big(path("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(100'000'000));  // sparse: nothing is written
  }
  train(form, 8);

  struct Case {
    QString name;
    QStringList said;
  };
  const std::vector<Case> refusals{
      {"missing.txt", {"missing.txt cannot be read", "no such file"}},
      {"", {"not a regular file"}},  // the folder itself
      {"empty.txt", {"an empty text"}},
      {"spoilt.txt", {"line 14", "the training table's title", "\"Training tables\""}},
      {"binary.bin", {"line 1", "not UTF-8"}},
      {"big.txt", {"a file of 100000000 bytes", "at most 4194304"}},
  };
  auto* transfer = form.findChild<QObject*>("reportTransfer");
  ASSERT_NE(transfer, nullptr);
  for (const Case& c : refusals) {
    notice()->hide();
    const WindowState before = stateOf(form);
    EXPECT_FALSE(static_cast<ReportTransfer*>(transfer)->openFile(path(c.name)));
    EXPECT_TRUE(stateOf(form) == before) << c.name.toStdString();
    for (const QString& words : c.said) {
      EXPECT_TRUE(noticeText().contains(words)) << noticeText().toStdString();
    }
  }
  EXPECT_TRUE(static_cast<ReportTransfer*>(transfer)->openFile(path("kept.txt")));
  EXPECT_FALSE(notice()->isVisible());
  const auto restored = NetworkBits(form.document().session().net);
  for (std::size_t i : {0u, 1u, 2u, 5u, 6u, 7u, 10u, 11u, 12u}) EXPECT_EQ(restored[i], kept[i]);
}

TEST_F(TransferFixture, SavingWritesTheReportWholeOrNotAtAll) {
  train(form, 3);
  control("btnTrain")->setFocus();
  const QByteArray expected =
      QByteArray::fromStdString(SessionReport(form.document().session(), form.document().sheet()));
  press(QKeySequence::Save);
  train(form, 2);  // what is saved is the state when Save was asked for
  auto* dialog = shown<QFileDialog>("saveReportDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isModal());
  choose(*dialog, path("saved.txt"));
  QFile saved(path("saved.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly))
      << noticeText().toStdString() << QDir(dir.path()).entryList().join(",").toStdString();
  EXPECT_EQ(saved.readAll(), expected);
  EXPECT_TRUE(noticeText().contains("saved to")) << noticeText().toStdString();
  saved.close();

  // Over a file that exists, after a question that waits for no one.
  action("Save report...")->trigger();
  const QByteArray later =
      QByteArray::fromStdString(SessionReport(form.document().session(), form.document().sheet()));
  dialog = shown<QFileDialog>("saveReportDialog");
  ASSERT_NE(dialog, nullptr);
  choose(*dialog, path("saved.txt"));
  auto* ask = shown<QMessageBox>("replaceReportQuestion");
  ASSERT_NE(ask, nullptr);
  EXPECT_FALSE(ask->isModal());
  ask->button(QMessageBox::Yes)->click();
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), later);
  saved.close();

  // A failed save says why and leaves nothing behind.
  auto* transfer = static_cast<ReportTransfer*>(form.findChild<QObject*>("reportTransfer"));
  const auto entries = [&] {
    QStringList names =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
  };
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  const QStringList files = entries();
  for (const QString& name : {QString("no/such/folder/r.txt"), QString("folder")}) {
    notice()->hide();
    EXPECT_FALSE(transfer->saveFile(path(name), later));
    EXPECT_TRUE(noticeText().contains("not saved to")) << noticeText().toStdString();
  }
  EXPECT_EQ(entries(), files);
  EXPECT_TRUE(QDir(path("folder")).isEmpty());
}

// The disk refuses the bytes only when they are flushed: a report is a few kilobytes.
TEST_F(TransferFixture, ASaveTheDiskRefusesSaysWhyAndLeavesTheOldReportAsItWas) {
  auto* transfer = static_cast<ReportTransfer*>(form.findChild<QObject*>("reportTransfer"));
  ASSERT_NE(transfer, nullptr);
  train(form, 4);
  const QByteArray text =
      QByteArray::fromStdString(SessionReport(form.document().session(), form.document().sheet()));
  const QByteArray old = "Quillmere report 1\n(an older report, kept)\n";
  struct Case {
    const char* what;
    QString folder;
    int error;
  };
  const std::vector<Case> cases{{"a file size limit", path("limited"), EFBIG},
                                {"a full file system", path("full"), ENOSPC}};
  for (const Case& c : cases) {
    std::optional<obstacles::SmallFileSystem> small;
    if (c.error == ENOSPC) {
      small.emplace(c.folder);
      if (!small->mounted()) {
        std::cout << "[  SKIPPED ] " << c.what << ": " << small->why().toStdString() << "\n";
        continue;
      }
    } else {
      ASSERT_TRUE(QDir().mkpath(c.folder));
    }
    for (const QString& name : {QString("old.txt"), QString("new.txt")}) {
      const QString file = c.folder + "/" + name;
      if (name == "old.txt") {
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write(old);
      }
      if (small) {
        ASSERT_TRUE(small->fill());
      }
      const QStringList before = QDir(c.folder).entryList(QDir::AllEntries | QDir::Hidden);
      notice()->hide();
      bool saved = true;
      {
        std::optional<obstacles::NoFileGrowth> limit;
        if (c.error == EFBIG) limit.emplace();
        saved = transfer->saveFile(file, text);
      }
      EXPECT_FALSE(saved) << c.what;
      EXPECT_TRUE(noticeText().startsWith("The report was not saved to " + file + ": "))
          << c.what << ": " << noticeText().toStdString();
      EXPECT_TRUE(noticeText().contains(obstacles::SystemText(c.error), Qt::CaseInsensitive))
          << c.what << ": " << noticeText().toStdString();
      EXPECT_EQ(QDir(c.folder).entryList(QDir::AllEntries | QDir::Hidden), before) << c.what;
      if (name == "old.txt") {
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), old) << c.what;
      }
    }
  }
}

TEST_F(TransferFixture, TheReplaceQuestionComesForALinkToNothingAndShowsTheNameAsItIs) {
  control("btnTrain")->setFocus();
  // A folder whose name is markup: the question shows it as it is, not as big red text.
  const QString folder = path("<font color=red size=6>big");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString link = folder + "/report.txt";
  const QString target = folder + "/made-later.txt";
  ASSERT_TRUE(QFile::link("made-later.txt", link));
  const QByteArray expected =
      QByteArray::fromStdString(SessionReport(form.document().session(), form.document().sheet()));
  press(QKeySequence::Save);
  auto* dialog = shown<QFileDialog>("saveReportDialog");
  ASSERT_NE(dialog, nullptr);
  choose(*dialog, link);
  EXPECT_FALSE(QFileInfo::exists(target)) << "written without asking";
  auto* ask = shown<QMessageBox>("replaceReportQuestion");
  ASSERT_NE(ask, nullptr);
  EXPECT_FALSE(ask->isModal());
  auto* label = ask->findChild<QLabel*>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  // What a reader of the screen gets is what is shown: the markup as characters.
  const QString shownText = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
  EXPECT_TRUE(shownText.contains("<font color=red size=6>big/report.txt"))
      << shownText.toStdString();
  EXPECT_TRUE(shownText.contains("made-later.txt")) << shownText.toStdString();
  ask->button(QMessageBox::Yes)->click();
  QFile saved(target);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << noticeText().toStdString();
  EXPECT_EQ(saved.readAll(), expected);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST_F(TransferFixture, ABatchGoesOnWhileTheFileDialogsWaitAndTakesTheOpenedReport) {
  control("btnTrain")->setFocus();
  Session& s = form.document().session();
  enum class Step { SaveAsked, Saved, OpenAsked, Opened, Done };
  Step step = Step::SaveAsked;
  long long since = 0;
  std::array<std::uint64_t, 15> savedBits{};
  std::array<std::uint64_t, 15> openedBits{};
  QFileDialog* dialog = nullptr;
  QTimer driver;
  driver.setInterval(0);
  QObject::connect(&driver, &QTimer::timeout, &form, [&] {
    const bool due =
        step == Step::SaveAsked ? program.counted.runs >= 10 : program.counted.runs >= since + 20;
    if (!due) return;
    since = program.counted.runs;
    switch (step) {
      case Step::SaveAsked:
        savedBits = NetworkBits(s.net);
        action("Save report...")->trigger();
        dialog = shown<QFileDialog>("saveReportDialog");
        step = Step::Saved;
        break;
      case Step::Saved:
        choose(*dialog, path("during.txt"));
        step = Step::OpenAsked;
        break;
      case Step::OpenAsked:
        action("Open report...")->trigger();
        dialog = shown<QFileDialog>("openReportDialog");
        step = Step::Opened;
        break;
      case Step::Opened:
        choose(*dialog, path("during.txt"));
        openedBits = NetworkBits(s.net);
        step = Step::Done;
        driver.stop();
        break;
      case Step::Done:
        break;
    }
  });
  driver.start();
  const long long runsBefore = program.counted.runs;
  control<QPushButton>("Command1")->click();  // 400 runs, yielding after each

  EXPECT_EQ(step, Step::Done);
  EXPECT_EQ(program.counted.runs - runsBefore, 400);
  EXPECT_TRUE(QFile::exists(path("during.txt"))) << noticeText().toStdString();
  // The report opened in the yield of run 70 is the one taken at run 10, restored at once: its
  // nine numbers (the outputs stay, the deltas are 0).
  for (std::size_t i : {0u, 1u, 2u, 5u, 6u, 7u, 10u, 11u, 12u}) {
    EXPECT_EQ(openedBits[i], savedBits[i]) << i;
  }
  EXPECT_EQ(openedBits[4], 0u);
}

}  // namespace
}  // namespace quillmere
