#include "ui/surface/surface_renderer.h"

namespace quillmere {

SurfaceRenderer::SurfaceRenderer(QObject* parent) : QObject(parent) {
  // The maps pass from the thread to the owner under the mutex; the queued signal only says that
  // they are there, so nothing the thread made is read outside the mutex.
  connect(this, &SurfaceRenderer::finished, this, &SurfaceRenderer::deliver, Qt::QueuedConnection);
  m_thread = std::thread([this] { run(); });
}

SurfaceRenderer::~SurfaceRenderer() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_waiting.reset();
    m_progress->stop = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

void SurfaceRenderer::request(SurfaceJob job) {
  {
    const std::lock_guard lock(m_mutex);
    m_waiting = std::move(job);
    if (m_drawing && m_mayAbandon) m_progress->stop = true;
  }
  m_wake.notify_one();
}

void SurfaceRenderer::recycle(std::array<QImage, 3> images) {
  const std::lock_guard lock(m_mutex);
  m_spare = std::move(images);
}

void SurfaceRenderer::run() {
  SurfaceScratch scratch;
  bool abandoned = false;  // the last drawing was
  for (;;) {
    SurfaceJob job;
    {
      std::unique_lock lock(m_mutex);
      m_drawing = false;
      m_wake.wait(lock, [this] { return m_stopping || m_waiting.has_value(); });
      if (m_stopping) return;
      job = std::move(*m_waiting);
      m_waiting.reset();
      for (std::size_t at = 0; at < m_spare.size(); ++at) {
        if (scratch.images[at].isNull()) scratch.images[at] = std::move(m_spare[at]);
        m_spare[at] = QImage();
      }
      m_drawing = true;
      m_mayAbandon = !abandoned;
      m_progress->stop = false;
    }
    std::optional<SurfaceImages> images = RenderSurface(job, scratch, m_progress.get());
    abandoned = !images;
    if (!images) continue;
    // Told through the owner's event queue; the news is dropped with it if the owner is gone
    // first.
    {
      const std::lock_guard lock(m_mutex);
      m_finished.push_back(std::move(*images));
    }
    Q_EMIT finished();
  }
}

void SurfaceRenderer::deliver() {
  // Each set of maps is delivered from an event of its own, as a queued call would deliver it:
  // a receiver may close the window in between.
  std::optional<SurfaceImages> images;
  {
    const std::lock_guard lock(m_mutex);
    if (m_finished.empty()) return;
    images = std::move(m_finished.front());
    m_finished.erase(m_finished.begin());
  }
  Q_EMIT rendered(*images);
}

}  // namespace quillmere
