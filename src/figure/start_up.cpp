// Start-up of the window, and the buttons that reset and end the program.
#include "figure/form1.h"

namespace velmora {

void Form1::Form_Load() {
    Caption = "Velmora\u3000by r.Olmand";  // an ideographic space after the name
    gamen.DrawWidth = 3;
    state.penColor = 12;
    Option1.Select(0);  // already selected in the design, so no click handling runs
    InitScreen();
}

void Form1::Command1_Click() {
    InitScreen();
}

void Form1::Command2_Click() {
    if (End) End();
}

}  // namespace velmora
