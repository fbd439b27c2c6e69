#pragma once

#include <QObject>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ui/surface/surface_pictures.h"

namespace quillmere {

// Draws the decision-surface maps on a thread of its own, so that the window's thread (and a
// training run on it) does not wait for the three maps' sigmoids. It works only on the copies
// it is handed; the newest request wins over one that waits, and the result comes back as a
// signal on the thread that owns this object.
//
// A drawing under way is abandoned at its next row when a newer request comes, so that the
// newest state shows as soon as it can be drawn; only the drawing right after an abandoned one
// is finished whatever comes, so that maps that take longer than the requests' interval to draw
// still move on. Destroying the renderer abandons any drawing at once.
class SurfaceRenderer : public QObject {
  Q_OBJECT

 public:
  explicit SurfaceRenderer(QObject* parent = nullptr);
  // Stops the drawing under way, if any, at its next row and waits for the thread to end; a
  // result not yet delivered is dropped.
  ~SurfaceRenderer() override;

  // Draws `job` as soon as the thread is free, in place of any request still waiting.
  void request(SurfaceJob job);
  // Maps that have been shown and are no longer needed, to draw the next ones into.
  void recycle(std::array<QImage, 3> images);

  // How far the thread has drawn; it outlives the renderer.
  std::shared_ptr<const SurfaceProgress> progress() const { return m_progress; }

 Q_SIGNALS:
  void rendered(const SurfaceImages& images);
  // The thread has finished maps (emitted on the thread, received on the owner's).
  void finished();

 private:
  void run();
  // Emits rendered() with the oldest of the maps finished and not yet delivered.
  void deliver();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::optional<SurfaceJob> m_waiting;
  std::array<QImage, 3> m_spare;          // handed back by recycle(), taken by the thread
  std::vector<SurfaceImages> m_finished;  // maps finished and not yet delivered, oldest first
  bool m_stopping = false;
  bool m_drawing = false;     // the thread is drawing
  bool m_mayAbandon = false;  // ... and a newer request may abandon that drawing
  std::shared_ptr<SurfaceProgress> m_progress = std::make_shared<SurfaceProgress>();
  std::thread m_thread;
};

}  // namespace quillmere
