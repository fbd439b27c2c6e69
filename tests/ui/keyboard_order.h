#pragma once

#include <QStringList>

namespace quillmere::fixtures {

// The window's keyboard order of the controls that can take the focus (btnTest cannot: the user
// cannot press it), starting at btnTrain.
inline QStringList ExpectedKeyboardOrder() {
  QStringList order{"btnTrain"};
  for (int i = 0; i < 12; ++i) order << QStringLiteral("TrainData_%1").arg(i);
  order << "btnAND"
        << "btnOR"
        << "btnXOR"
        << "Command1"
        << "btnReset"
        << "picNetork"
        << "picError"
        << "continuous"
        << "btnNXOR"
        << "Command3"
        << "List1"
        << "sldHidden1_1"
        << "sldBias1"
        << "sldOutput_1"
        << "sldHidden2_1"
        << "sldBiasO"
        << "sldHidden1_2"
        << "sldBias2"
        << "sldHidden2_2"
        << "sldOutput_2";
  return order;
}

}  // namespace quillmere::fixtures
