/*
 * Carries a signal from the handler to the event loop through a pipe kept in file-level variables,
 * because a plain handler function is given no object to work on. The constructor opens the pipe
 * before it installs the handlers, and the destructor restores the default actions before it
 * closes the pipe.
 */
#include "ui/desktop/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace quillmere {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};
int pipeEnds[2] = {-1, -1};  // read, write

void onSignal(int signalNumber) {
  // write() may change errno, and the code this signal interrupted may be about to read it.
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  // A full pipe already holds a wake-up: a lost byte loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
  errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
  // O_NONBLOCK keeps the handler from waiting on a full pipe and lets the loop in readPipe() end
  // once the pipe is empty.
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the signals then end it as usual
  m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readPipe);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signalNumber : kSignals) sigaction(signalNumber, &action, nullptr);
}

StopSignals::~StopSignals() {
  // Without a notifier the pipe was not made and no handler was installed, so there is nothing to
  // undo.
  if (m_notifier == nullptr) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kSignals) sigaction(signalNumber, &action, nullptr);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

void StopSignals::readPipe() {
  unsigned char bytes[16];
  ssize_t got = 0;
  while ((got = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < got; ++i) Q_EMIT received(bytes[i]);
  }
}

}  // namespace quillmere
