#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace quillmere {

// Turns SIGTERM and SIGINT (kill, Ctrl+C in the terminal) into a Qt signal in the event loop, so
// that the program can end as a close of its window ends it. The handler only writes the
// signal's number into a pipe, the one thing a signal handler may safely do; the pipe's other
// end wakes the event loop. One at a time: the handlers are the process's own.
class StopSignals : public QObject {
  Q_OBJECT

 public:
  StopSignals();
  ~StopSignals() override;
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 Q_SIGNALS:
  // SIGTERM or SIGINT arrived.
  void received(int signalNumber);

 private:
  void readPipe();

  QSocketNotifier* m_notifier = nullptr;
};

}  // namespace quillmere
