#pragma once

#include <QObject>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "ui/surface/surface_pictures.h"

namespace quillmere {

// Draws the decision-surface maps on a thread of its own, so that the window's thread (and a
// training run on it) does not wait for the three maps' sigmoids. It works only on the copies
// it is handed; the newest request wins over one that waits, and the result comes back as a
// signal on the thread that owns this object.
class SurfaceRenderer : public QObject {
  Q_OBJECT

 public:
  explicit SurfaceRenderer(QObject* parent = nullptr);
  // Waits for the drawing under way, if any; a result not yet delivered is dropped.
  ~SurfaceRenderer() override;

  // Draws `job` as soon as the thread is free, in place of any request still waiting.
  void request(SurfaceJob job);

 Q_SIGNALS:
  void rendered(const SurfaceImages& images);

 private:
  void run();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::optional<SurfaceJob> m_waiting;
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace quillmere
