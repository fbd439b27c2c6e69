#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "ui/desktop/save_flow.h"
#include "ui/surface/surface_pictures.h"
#include "ui/surface/surface_renderer.h"

class QLabel;
class QScrollArea;

namespace quillmere {

class Document;
class HiddenSpaceView;
class Notice;
class SurfaceLegend;
class SurfaceMapView;

// "What the network computes": three maps of the input plane, the output node's large, the two
// hidden nodes' small beside it, the rows in the hidden plane, a colour scale with a key to the
// points and lines, a read-out with the sums at a point and a line with the window's keys.
// Laid out by Qt's layouts from a least size up; its texts grow with the window, within limits.
//
// It reads the network and the training table and never writes them. While it is shown, a
// change of either that the document tells of makes it ask the frame clock for a frame and look
// at them then: a change after a quiet frame at once, the changes of a batch or of continuous
// training together at every second frame (at most 30 times a second). When the nine numbers or the twelve
// cells differ from what it shows, the maps are drawn again on the renderer's thread and shown
// when they are ready. So a training run, a drag, Reset Weights, Halve Net, a preset or a typed
// cell show within a frame or two, and while nothing changes the window does nothing at all.
class SurfaceWindow : public QWidget {
  Q_OBJECT

 public:
  // Shows `document`'s network on its training table, following what it tells.
  explicit SurfaceWindow(Document& document, QWidget* parent = nullptr);
  ~SurfaceWindow() override;

  // The map of `node`, and the hidden plane's.
  SurfaceMapView* map(NodeId node) const;
  HiddenSpaceView* hiddenSpace() const { return m_space; }

  // Reads the network and the table now; when they or a map's size changed, asks for new maps
  // and returns true.
  bool poll();
  // How many times it has read them.
  long long looks() const { return m_looks; }
  // True when the maps on show are those of the last state read.
  bool upToDate() const;
  // How many sets of maps have been shown.
  long long framesShown() const { return m_framesShown; }
  // The time between two looks at the state while it changes, in whole milliseconds: a frame
  // of the document's frame clock.
  int frameInterval() const;

  // The four maps with the colour scale, its key and the axes, as Ctrl+S saves them and Ctrl+C
  // copies.
  QImage composedImage() const;
  // Writes composedImage() as a PNG file, atomically: nothing is left at `path` or beside it
  // when it fails. The reason of a failure, or nothing.
  std::optional<QString> saveImage(const QString& path) const;
  // True while the maps are being encoded and written on the saver's thread.
  bool saving() const;

  // The parts' size hints: the window asks for their room, and may be smaller (they scroll).
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  // The window was shown or hidden.
  void shownChanged(bool shown);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Fits a wrapped text's height to its lines whenever its width or font changes.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createActions();
  // The state changed: a look at it is due at the next frame.
  void stateChanged();
  // A frame of the clock: the look that is due, unless it looked at the frame before.
  void frame();
  void createParts();
  void layOut();
  void fitFirstSize();
  SurfaceSnapshot readState() const;
  SurfaceJob currentJob() const;
  void showMaps(const SurfaceImages& images);
  void updateTexts();
  void updateReadOut();
  // The texts' size for the window's size: larger on a larger window, from the first size up.
  void scaleFont();
  // Each wrapped text as high as its lines at its present width.
  void fitWrappedTexts();
  void fitWrappedText(QLabel* label);
  // How high a wrapped text is at `width`.
  int wrappedHeight(QLabel* label, int width) const;
  // Shows a notice over the read-out, where it covers no map, for `timeout` milliseconds.
  void tell(const QString& text, int timeout);
  void saveWithDialog();
  void tellSaved(const QString& path, const FileWrite& write);
  void copyImage();

  Document& m_document;
  SurfaceSnapshot m_snapshot;
  std::array<SurfaceRow, 4> m_rows{};
  bool m_read = false;  // m_snapshot holds a state read from the source
  std::optional<SurfaceJob> m_requested;
  std::optional<SurfaceJob> m_shown;
  long long m_framesShown = 0;
  long long m_looks = 0;
  bool m_lookDue = false;  // a change waits for the next frame
  long long m_lookedAtFrame = -2;  // the frame of the clock at which it last looked

  QScrollArea* m_scroll = nullptr;
  QWidget* m_parts = nullptr;  // everything the window shows, in the scroll area
  QWidget* m_maps = nullptr;   // the three maps and the scale, as saved
  std::array<SurfaceMapView*, 3> m_views{};
  SurfaceLegend* m_legend = nullptr;
  HiddenSpaceView* m_space = nullptr;
  QLabel* m_key = nullptr;  // what the points and lines mean
  QLabel* m_readOut = nullptr;
  QLabel* m_keys = nullptr;  // the window's keys
  QFont m_baseFont;          // the texts' size at the first size
  QSize m_baseSize;          // the first size
  double m_fontScale = 1;
  Notice* m_notice = nullptr;
  SurfaceRenderer m_renderer;
  SaveFlow* m_save = nullptr;
};

}  // namespace quillmere
