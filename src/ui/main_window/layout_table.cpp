/*
 * Holds the main window's controls as constant data, one row per control, and lends the rows out
 * as a read-only span. Nothing is computed here: BuildForm walks the rows in order, picks the
 * widget class by kind and style, converts the four measures from twips to pixels and files the
 * widget by its parameter or name. The names are therefore keys as well as object names, and a
 * renamed row must be renamed in the lookups of form_controls.cpp too. Only the bars and value
 * labels of the weights and biases fill in the last field; elsewhere it defaults to no parameter.
 */
#include "layout_table.h"

#include <array>

namespace quillmere {
namespace {

using K = ControlKind;
using S = TextStyle;
using P = Parameter;

// clang-format off
constexpr std::array kLayout = std::to_array<ControlEntry>({
    // Training table area
    {"Label26", -1, K::Label, 660, 4590, 2265, 255, "Training Data Table", S::TableTitle},
    {"Label2", -1, K::Label, 1530, 4965, 675, 225, "Inputs", S::TableHeading},
    {"Label3", -1, K::Label, 2460, 4965, 675, 225, "Output", S::TableHeading},
    {"Label4", -1, K::Label, 1455, 5250, 300, 225, "1", S::TableHeading},
    {"Label5", -1, K::Label, 1980, 5250, 300, 225, "2", S::TableHeading},
    {"Label6", -1, K::Label, 525, 5535, 795, 225, "Train 1", S::TableHeading},
    {"Label7", -1, K::Label, 525, 5925, 795, 225, "Train 2", S::TableHeading},
    {"Label8", -1, K::Label, 525, 6315, 795, 225, "Train 3", S::TableHeading},
    {"Label9", -1, K::Label, 525, 6690, 795, 225, "Train 4", S::TableHeading},
    {"TrainData", 0, K::TextBox, 1425, 5520, 375, 330, "", S::Cell},
    {"TrainData", 1, K::TextBox, 1950, 5520, 375, 330, "", S::Cell},
    {"TrainData", 2, K::TextBox, 2595, 5520, 375, 330, "", S::Cell},
    {"TrainData", 3, K::TextBox, 1425, 5910, 375, 330, "", S::Cell},
    {"TrainData", 4, K::TextBox, 1950, 5910, 375, 330, "", S::Cell},
    {"TrainData", 5, K::TextBox, 2595, 5910, 375, 330, "", S::Cell},
    {"TrainData", 6, K::TextBox, 1425, 6285, 375, 330, "", S::Cell},
    {"TrainData", 7, K::TextBox, 1950, 6285, 375, 330, "", S::Cell},
    {"TrainData", 8, K::TextBox, 2595, 6285, 375, 330, "", S::Cell},
    {"TrainData", 9, K::TextBox, 1425, 6660, 375, 330, "", S::Cell},
    {"TrainData", 10, K::TextBox, 1950, 6660, 375, 330, "", S::Cell},
    {"TrainData", 11, K::TextBox, 2595, 6645, 375, 330, "", S::Cell},
    {"btnAND", -1, K::Button, 630, 6975, 660, 345, "AND", S::Default},
    {"btnOR", -1, K::Button, 1440, 6975, 660, 345, "OR", S::Default},
    {"btnXOR", -1, K::Button, 2235, 6975, 660, 345, "XOR", S::Default},
    {"btnNXOR", -1, K::Button, 3000, 6975, 660, 345, "NXOR", S::Default},

    // Command buttons
    {"btnReset", -1, K::Button, 360, 4110, 1005, 465, "Reset Weights", S::Default},
    {"Command1", -1, K::Button, 1440, 4110, 1050, 465, "Train 400 times", S::Default},
    {"btnTrain", -1, K::Button, 2625, 4110, 1005, 465, "Train", S::Default},
    {"continuous", -1, K::Button, 6120, 120, 1095, 420, "Continuous", S::Default},
    {"Command3", -1, K::Button, 7335, 120, 1155, 405, "Halve Net", S::Default},
    {"btnTest", -1, K::Button, 8535, 855, 1140, 525, "Test", S::Default},

    // Drawing areas
    {"picNetork", -1, K::Picture, 90, 135, 5895, 3045, "", S::Default},
    {"picError", -1, K::Picture, 90, 3165, 4380, 915, "", S::Default},

    // Output table area
    {"Label27", -1, K::Label, 6420, 645, 2265, 255, "Output Data Table", S::TableTitle},
    {"Label17", -1, K::Label, 6420, 1005, 675, 225, "Inputs", S::TableHeading},
    {"Label16", -1, K::Label, 7350, 1005, 675, 225, "Output", S::TableHeading},
    {"Label10", -1, K::Label, 6345, 1290, 300, 225, "1", S::TableHeading},
    {"Label1", -1, K::Label, 6870, 1290, 300, 225, "2", S::TableHeading},
    {"Label19", -1, K::Label, 6330, 1575, 300, 225, "0", S::RowInput},
    {"Label18", -1, K::Label, 6855, 1575, 300, 225, "0", S::RowInput},
    {"Label20", -1, K::Label, 6330, 1875, 300, 225, "0", S::RowInput},
    {"Label21", -1, K::Label, 6855, 1875, 300, 225, "1", S::RowInput},
    {"Label22", -1, K::Label, 6330, 2175, 300, 225, "1", S::RowInput},
    {"Label23", -1, K::Label, 6855, 2175, 300, 225, "0", S::RowInput},
    {"Label24", -1, K::Label, 6330, 2490, 300, 225, "1", S::RowInput},
    {"Label25", -1, K::Label, 6855, 2490, 300, 225, "1", S::RowInput},
    {"lblNetOut", 0, K::Label, 7290, 1575, 1350, 225, "", S::Value},
    {"lblNetOut", 1, K::Label, 7290, 1875, 1350, 225, "", S::Value},
    {"lblNetOut", 2, K::Label, 7290, 2190, 1350, 225, "", S::Value},
    {"lblNetOut", 3, K::Label, 7290, 2490, 1350, 225, "", S::Value},
    {"lblTotError", -1, K::Label, 7245, 2850, 1395, 240, "lblTotError", S::Status},
    {"lblLearnRate", -1, K::Label, 8715, 2850, 1395, 240, "lblLearnRate", S::Status},
    {"List1", -1, K::ListBox, 8760, 1515, 1290, 1230, "", S::Default},

    // Network diagram area
    {"Label15", -1, K::Label, 3810, 4110, 780, 285, "Input 1", S::NodeName},
    {"Label12", -1, K::Label, 3810, 6360, 780, 285, "Input 2", S::NodeName},
    {"Label13", -1, K::Label, 7320, 4230, 915, 285, "Hidden 1", S::NodeName},
    {"Label14", -1, K::Label, 7335, 6015, 915, 285, "Hidden 2", S::NodeName},
    {"Label11", -1, K::Label, 9630, 4815, 780, 285, "Output", S::NodeName},
    {"Label28", -1, K::Label, 4785, 3420, 2055, 240, "HN(1).Weight(1)", S::LinkCaption},
    {"sldHidden1", 1, K::ScrollBar, 4725, 3645, 1215, 240, "", S::Default, P::Hidden1Weight1},
    {"lblHidden1", 1, K::Label, 5940, 3660, 900, 240, "", S::Value, P::Hidden1Weight1},
    {"Label29", -1, K::Label, 4245, 4470, 2055, 240, "HN(2).Weight(1)", S::LinkCaption},
    {"sldHidden2", 1, K::ScrollBar, 4200, 4695, 1215, 240, "", S::Default, P::Hidden2Weight1},
    {"lblHidden2", 1, K::Label, 5400, 4680, 900, 270, "", S::Value, P::Hidden2Weight1},
    {"Label30", -1, K::Label, 4230, 5595, 2055, 240, "HN(1).Weight(2)", S::LinkCaption},
    {"sldHidden1", 2, K::ScrollBar, 4170, 5850, 1215, 240, "", S::Default, P::Hidden1Weight2},
    {"lblHidden1", 2, K::Label, 5385, 5820, 900, 270, "", S::Value, P::Hidden1Weight2},
    {"Label31", -1, K::Label, 4785, 6690, 2085, 255, "HN(2).Weight(2)", S::LinkCaption},
    {"sldHidden2", 2, K::ScrollBar, 4770, 6945, 1215, 240, "", S::Default, P::Hidden2Weight2},
    {"lblHidden2", 2, K::Label, 5970, 6915, 900, 270, "", S::Value, P::Hidden2Weight2},
    {"Label32", -1, K::Label, 8760, 4125, 1650, 255, "ON.Weight(1)", S::LinkCaption},
    {"sldOutput", 1, K::ScrollBar, 8325, 4380, 1215, 240, "", S::Default, P::OutputWeight1},
    {"lblOutput", 1, K::Label, 9540, 4380, 900, 240, "", S::Value, P::OutputWeight1},
    {"Label33", -1, K::Label, 8775, 5910, 1635, 255, "ON.Weight(2)", S::LinkCaption},
    {"sldOutput", 2, K::ScrollBar, 8310, 6150, 1215, 240, "", S::Default, P::OutputWeight2},
    {"lblOutput", 2, K::Label, 9525, 6165, 900, 240, "", S::Value, P::OutputWeight2},
    {"Label35", -1, K::Label, 7005, 3420, 2055, 240, "HN(1).Bias", S::LinkCaption},
    {"sldBias1", -1, K::ScrollBar, 6945, 3645, 1215, 240, "", S::Default, P::Hidden1Bias},
    {"lblBias1", -1, K::Label, 8160, 3660, 900, 240, "", S::Value, P::Hidden1Bias},
    {"Label36", -1, K::Label, 7020, 6690, 2055, 225, "HN(2).Bias", S::LinkCaption},
    {"sldBias2", -1, K::ScrollBar, 6960, 6930, 1215, 240, "", S::Default, P::Hidden2Bias},
    {"lblBias2", -1, K::Label, 8175, 6900, 900, 270, "", S::Value, P::Hidden2Bias},
    {"Label34", -1, K::Label, 7200, 4980, 2055, 240, "ON.Bias", S::LinkCaption},
    {"sldBiasO", -1, K::ScrollBar, 7170, 5220, 1215, 240, "", S::Default, P::OutputBias},
    {"lblBiasO", -1, K::Label, 8385, 5220, 870, 255, "", S::Value, P::OutputBias},
});
// clang-format on

}  // namespace

// Row order matters where rectangles overlap, because Qt stacks a later child above an earlier
// one. The first sldHidden2 bar starts at pixel 280 and is 81 wide, so it reaches pixel 360, where
// its lblHidden2 label begins; the label comes later and covers that column. Keyboard order does
// not depend on the rows, as chainTabOrder sets it separately. An index of 0 or more is used as a
// slot number for TrainData and lblNetOut: TrainData 7 is row 2, column 1 of the training table,
// at pixel (130, 419) and 25 by 22 in size.
std::span<const ControlEntry> LayoutTable() {
  // The span owns nothing and points straight at kLayout, which like the string literals in it
  // lives as long as the program, so callers may keep the span or the name and caption pointers.
  // Its length comes from the array, whose size std::to_array deduces, so adding a row needs no
  // count to be changed. The fields of a row are matched by position only: left, top, width and
  // height are all plain ints, and two of them swapped would still compile and misplace the
  // control. A bar and its value label must name the same parameter, or they end up in different
  // WeightControls.
  return kLayout;
}

}  // namespace quillmere
