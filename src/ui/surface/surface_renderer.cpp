#include "ui/surface/surface_renderer.h"

#include <QMetaObject>

namespace quillmere {

SurfaceRenderer::SurfaceRenderer(QObject* parent) : QObject(parent), m_thread([this] { run(); }) {}

SurfaceRenderer::~SurfaceRenderer() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_waiting.reset();
  }
  m_wake.notify_one();
  m_thread.join();
}

void SurfaceRenderer::request(SurfaceJob job) {
  {
    const std::lock_guard lock(m_mutex);
    m_waiting = std::move(job);
  }
  m_wake.notify_one();
}

void SurfaceRenderer::run() {
  for (;;) {
    SurfaceJob job;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || m_waiting.has_value(); });
      if (m_stopping) return;
      job = std::move(*m_waiting);
      m_waiting.reset();
    }
    SurfaceImages images = RenderSurface(job);
    // Delivered through the owner's event queue; dropped with it if the owner is gone first.
    QMetaObject::invokeMethod(
        this, [this, images = std::move(images)] { Q_EMIT rendered(images); },
        Qt::QueuedConnection);
  }
}

}  // namespace quillmere
