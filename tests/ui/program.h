#pragma once

// The whole program as a test drives it: the application with its document and its windows, the
// main window, and counts of what the document said.

#include <QObject>
#include <algorithm>
#include <functional>

#include "ui/app/application.h"
#include "ui/document/document.h"
#include "ui/main_window/main_form.h"

namespace quillmere {

// Counts what `document` says from its making on: the training runs that reached their end, the
// continuous-training ticks, and the deepest nesting of runs in each other's yields.
class RunCounter {
 public:
  explicit RunCounter(Document& document) {
    QObject::connect(&document, &Document::runEnded, &m_context, [this] { ++runs; });
    QObject::connect(&document, &Document::tickEnded, &m_context, [this] { ++ticks; });
    QObject::connect(&document, &Document::yielding, &m_context,
                     [this, &document] { deepest = std::max(deepest, document.yieldDepth()); });
  }

  long long runs = 0;
  long long ticks = 0;
  int deepest = 0;

 private:
  QObject m_context;  // the connections end with the counter
};

// The program at its start, its main window not shown yet.
struct Program {
  Application app;
  MainForm& form = static_cast<MainForm&>(app.mainWindow());
  Document& document = app.document();
  RunCounter counted{document};
};

// The program, with a hook in the yield of each of its runs, where the events waiting then run.
struct WatchedProgram : Program {
  WatchedProgram() {
    QObject::connect(&document, &Document::yielding, &form, [this] {
      if (onYield) onYield();
    });
  }
  std::function<void()> onYield;
};

}  // namespace quillmere
