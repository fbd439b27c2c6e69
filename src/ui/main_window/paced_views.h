#pragma once

#include <QObject>
#include <functional>

namespace quillmere {

class FrameClock;

// Paces what the main window writes into its widgets while continuous training runs. A screen
// shows one state a frame, while continuous training makes a thousand a second, and writing each
// into the labels, bars, List1 and the pictures costs the window thread more than the training
// itself. So while held, a change only marks its views as due and asks the frame clock for a
// frame; at the frame, which never comes in the middle of a tick, the due views are brought up to
// the state of that moment. Releasing shows what is due at once. Not held, every change shows at
// once.
//
// The views are shown by the window's own function, given the parts that are due. Between two
// shows the widgets keep the state of the last one, the end of a tick; the document stays the
// home of the state at every moment.
class PacedViews : public QObject {
  Q_OBJECT

 public:
  // The views a change can make due.
  enum Part : unsigned {
    Weights = 1u << 0,     // the weights' and biases' labels and bars
    SheetTexts = 1u << 1,  // lblNetOut, lblTotError, lblLearnRate and List1
    Diagram = 1u << 2,     // picNetork
    Chart = 1u << 3,       // picError
  };

  // `show` brings the given parts up to date; while held, it is called at `clock`'s frames.
  PacedViews(QObject& parent, FrameClock& clock, std::function<void(unsigned parts)> show);

  // Shows `parts` now, or, while held, marks them due.
  void changed(unsigned parts);
  // Holds the views back, or releases them and shows what is due.
  void hold(bool on);
  bool holding() const { return m_holding; }
  // The parts marked due and not shown yet.
  unsigned due() const { return m_due; }

 Q_SIGNALS:
  // The due views have been shown: the widgets show the state of this moment.
  void shown();

 private:
  void showDue();

  FrameClock& m_clock;
  std::function<void(unsigned)> m_show;
  bool m_holding = false;
  unsigned m_due = 0;
};

}  // namespace quillmere
