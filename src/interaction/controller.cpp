// The table of controls and their handlers, and the guards every click passes.
#include "interaction/controller.h"

#include <cmath>

namespace velmora {
namespace {

// Ties a button's id to two member pointers, its CommandButton and its click handler, which are
// applied to form_ at the moment of use. A button without a row in kButtons does nothing in Click
// and reads as disabled in State.
struct Binding {
    Control id;
    CommandButton Form1::*button;
    void (Form1::*click)();
};

constexpr Binding kButtons[] = {
    {Control::Command1, &Form1::Command1, &Form1::Command1_Click},
    {Control::Command2, &Form1::Command2, &Form1::Command2_Click},
    {Control::Command3, &Form1::Command3, &Form1::Command3_Click},
    {Control::Command4, &Form1::Command4, &Form1::Command4_Click},
    {Control::Command5, &Form1::Command5, &Form1::Command5_Click},
    {Control::Command6, &Form1::Command6, &Form1::Command6_Click},
    {Control::Command7, &Form1::Command7, &Form1::Command7_Click},
    {Control::Command8, &Form1::Command8, &Form1::Command8_Click},
};

const Binding* buttonOf(Control id) {
    for (const Binding& b : kButtons)
        if (b.id == id) return &b;
    return nullptr;
}

// Holds only for option ids, whose enumerators must follow Option1_0 in the order of the Option1
// array: the id two after Option1_0 gives 2.
int16_t optionIndex(Control id) {
    return static_cast<int16_t>(static_cast<int>(id) - static_cast<int>(Control::Option1_0));
}

}  // namespace

void Controller::Click(Control id) {
    if (HoldsPointer()) return;
    switch (design::control(id).kind) {
        case ControlKind::Button: {
            const Binding* b = buttonOf(id);
            if (b && (form_.*b->button).Enabled) (form_.*b->click)();
            return;
        }
        // Any check box other than Check1 is taken for Check2, here and in State, so a third box
        // would need its own case.
        case ControlKind::CheckBox:
            (id == Control::Check1 ? form_.Check1 : form_.Check2).Click();
            return;
        case ControlKind::Option:
            form_.Option1.Click(optionIndex(id));
            return;
        case ControlKind::Label:
        case ControlKind::Surface:
            return;
    }
}

ControlState Controller::State(Control id) const {
    switch (design::control(id).kind) {
        case ControlKind::Button: {
            const Binding* b = buttonOf(id);
            return {b && (form_.*b->button).Enabled, false};
        }
        case ControlKind::CheckBox: {
            const CheckBox& box = id == Control::Check1 ? form_.Check1 : form_.Check2;
            return {box.Enabled, box.Value() == 1};
        }
        case ControlKind::Option: {
            const OptionButton& option = form_.Option1[static_cast<size_t>(optionIndex(id))];
            return {option.Enabled, option.Value};
        }
        case ControlKind::Label:
        case ControlKind::Surface:
            break;
    }
    return {true, false};
}

void Controller::PointerDown(int16_t button, float x, float y) {
    held_ = static_cast<int16_t>(held_ | button);
    lastX_ = x;
    lastY_ = y;
    form_.gamen_MouseDown(button, x, y);
}

void Controller::PointerMove(int16_t buttons, float x, float y) {
    // Must come before lastX_ and lastY_ change: a button found released is let go at the old
    // position, and a drag it ends doesn't follow this move.
    PointerHeld(buttons);
    lastX_ = x;
    lastY_ = y;
    form_.gamen_MouseMove(buttons, x, y);
}

void Controller::PointerUp(int16_t button, float x, float y) {
    held_ = static_cast<int16_t>(held_ & ~button);
    lastX_ = x;
    lastY_ = y;
    form_.gamen_MouseUp(button, x, y);
}

// All sixteen bits of the code, the sign's too, so that no press can hold gamen for good.
bool Controller::PointerHeld(int16_t buttons) {
    // Held 3 with 2 reported down leaves 1, so only the left button is released. Reported buttons
    // that were not held are ignored and start no hold.
    const auto gone = static_cast<uint16_t>(held_ & ~buttons);
    // The counter is 32 bits wide so that the shift past 0x8000 gives 0x10000 and ends the loop;
    // in 16 bits it would wrap to 0 and never end.
    for (uint32_t bit = 1; bit <= 0x8000; bit <<= 1)
        if (gone & bit) PointerUp(static_cast<int16_t>(bit), lastX_, lastY_);
    return gone != 0;
}

bool Controller::StopShown(KeyStop stop) const {
    return stop == KeyStop::DE ? form_.Line2[1].Visible.get() : form_.state.dfShown == 1;
}

// Calls the form's handlers directly, not PointerDown and PointerUp, so held_ and the last pointer
// position stay as they were.
bool Controller::KeyStep(KeyStop stop, float dx, float dy) {
    if (HoldsPointer() || !StopShown(stop) || form_.state.memoMode != 0) return false;
    const bool de = stop == KeyStop::DE;
    if (de) dx = 0;
    // No key steps further than gamen is wide or high; that also keeps out what is not a number.
    if ((dx == 0 && dy == 0) || !(std::abs(dx) <= design::kSurface.width) ||
        !(std::abs(dy) <= design::kSurface.height))
        return false;
    const SurfacePoint from = de ? form_.DEKeyPress() : form_.CopyKeyPress();
    const float toX = from.x + dx, toY = from.y + dy;

    // A press inside the square would lay the copy over triangle DBF again, so a copy already
    // visible is picked up where it lies.
    if (!de && form_.Line6[0].Visible)
        form_.HoldCopy(from.x, from.y);
    else
        form_.gamen_MouseDown(kLeftButton, from.x, from.y);
    // Far off the surface a float has no room for the band or the square, and nothing is grabbed.
    const bool grabbed = form_.state.dragMode == (de ? 1 : 2);
    if (grabbed) form_.gamen_MouseMove(kLeftButton, toX, toY);
    // Runs even when nothing was grabbed: a copy press that missed its square may still have
    // caught DE, and the release restores its colour and clears dragMode.
    form_.gamen_MouseUp(kLeftButton, toX, toY);
    return grabbed;
}

}  // namespace velmora
