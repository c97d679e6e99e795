// The table of controls and their handlers, and the guards every click passes.
#include "interaction/controller.h"

#include <algorithm>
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
    {Control::InitialScreen, &Form1::Command1, &Form1::Command1_Click},
    {Control::Quit, &Form1::Command2, &Form1::Command2_Click},
    {Control::DF, &Form1::Command3, &Form1::Command3_Click},
    {Control::EraseCopy, &Form1::Command4, &Form1::Command4_Click},
    {Control::Memo, &Form1::Command5, &Form1::Command5_Click},
    {Control::DE, &Form1::Command6, &Form1::Command6_Click},
    {Control::Hint2, &Form1::Command7, &Form1::Command7_Click},
    {Control::Hint1, &Form1::Command8, &Form1::Command8_Click},
};

const Binding* buttonOf(Control id) {
    for (const Binding& b : kButtons)
        if (b.id == id) return &b;
    return nullptr;
}

int16_t optionIndex(Control id) {
    return static_cast<int16_t>(static_cast<int>(id) - static_cast<int>(Control::ThinRed));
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
        case ControlKind::CheckBox:
            (id == Control::Lengths1 ? form_.Check1 : form_.Check2).Click();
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
            const CheckBox& box = id == Control::Lengths1 ? form_.Check1 : form_.Check2;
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

bool Controller::Shown(BoardCommand command) const {
    return !design::boardCommand(command).memoOnly || form_.state.memoMode == 1;
}

bool Controller::Enabled(BoardCommand command) const {
    switch (command) {
        case BoardCommand::Undo:
            return form_.MemoCanUndo();
        case BoardCommand::Redo:
            return form_.MemoCanRedo();
        case BoardCommand::SavePicture:
        case BoardCommand::CopyPicture:
            return true;
    }
    return false;
}

bool Controller::Run(BoardCommand command) {
    if (HoldsPointer() || !Shown(command) || !Enabled(command)) return false;
    if (command == BoardCommand::Undo) form_.MemoUndo();
    if (command == BoardCommand::Redo) form_.MemoRedo();
    return true;
}

bool Controller::StopShown(KeyStop stop) const {
    if (form_.state.memoMode != 0) return false;
    return stop == KeyStop::DE ? form_.Line2[1].Visible.get() : form_.state.dfShown == 1;
}

bool Controller::KeyPress(KeyStop stop, StopKey key, bool shift) {
    const StopDesign& s = Stop(stop);
    const StopKeyDesign* k = KeyOf(s, key);
    if (!k) return false;
    const float step = shift || k->large ? s.largeStep : s.step;
    return KeyStep(stop, k->dx * step, k->dy * step);
}

std::optional<KeyStop> Controller::DraggedStop() const {
    if (!HoldsPointer()) return std::nullopt;
    switch (form_.state.dragMode) {
        case DragMode::DE:
            return KeyStop::DE;
        case DragMode::Copy:
            return KeyStop::Copy;
        case DragMode::None:
            break;
    }
    return std::nullopt;
}

double Controller::AnnounceWait(KeyStop stop, double nowMs, bool moveEnded) const {
    if (moveEnded) return 0;
    return std::max(0.0, announcedMs_ + Stop(stop).announceEveryMs - nowMs);
}

namespace {

// A step of `d` for what stands at `at`, taken as a pointer's move from `from`, with [lo, hi] the
// range: to its end at most, and from outside it only back towards it. The step is the one that
// the move will make, to the last bit of a float, so that what it moves lands within the range.
float withinRange(float d, float from, float at, float lo, float hi) {
    lo = std::min(lo, at);
    hi = std::max(hi, at);
    auto step = static_cast<float>(std::clamp<double>(static_cast<double>(at) + d, lo, hi) - at);
    const auto made = [from](float s) { return (from + s) - from; };
    while (at + made(step) > hi) step = std::nextafter(step, -HUGE_VALF);
    while (at + made(step) < lo) step = std::nextafter(step, HUGE_VALF);
    return made(step) == 0 ? 0 : step;
}

// The copy's lines, or triangle DBF's where the copy is still to be made, as a box.
struct Box {
    float left, top, right, bottom;
};
Box linesBox(const Form1& f) {
    const auto& lines = f.Line6[0].Visible ? f.Line6 : f.Line4;
    Box b{HUGE_VALF, HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
    for (const LineElement& l : lines) {
        b.left = std::min({b.left, l.X1.get(), l.X2.get()});
        b.right = std::max({b.right, l.X1.get(), l.X2.get()});
        b.top = std::min({b.top, l.Y1.get(), l.Y2.get()});
        b.bottom = std::max({b.bottom, l.Y1.get(), l.Y2.get()});
    }
    return b;
}

}  // namespace

bool Controller::KeyStep(KeyStop stop, float dx, float dy) {
    if (HoldsPointer() || !StopShown(stop)) return false;
    const bool de = stop == KeyStop::DE;
    if (de) dx = 0;
    // No key steps further than gamen is wide or high; that also keeps out what is not a number.
    if ((dx == 0 && dy == 0) || !(std::abs(dx) <= design::kSurface.width) ||
        !(std::abs(dy) <= design::kSurface.height))
        return false;
    const SurfacePoint from = de ? form_.DEKeyPress() : form_.CopyKeyPress();
    if (Stop(stop).range == StopRange::DOnAB) {
        dy = withinRange(dy, from.y, form_.Line2[1].Y1, form_.state.ay, form_.state.by);
    } else {
        // The edge that leads stays within gamen's.
        const Box b = linesBox(form_);
        const float w = design::kSurface.width, h = design::kSurface.height;
        if (dx != 0) dx = withinRange(dx, from.x, dx < 0 ? b.left : b.right, 0, w);
        if (dy != 0) dy = withinRange(dy, from.y, dy < 0 ? b.top : b.bottom, 0, h);
    }
    if (dx == 0 && dy == 0) return false;
    const float toX = from.x + dx, toY = from.y + dy;

    if (!de && form_.Line6[0].Visible)
        form_.HoldCopy(from.x, from.y);
    else
        form_.gamen_MouseDown(kLeftButton, from.x, from.y);
    // Far off the surface a float has no room for the band or the square, and nothing is grabbed.
    const bool grabbed = form_.state.dragMode == (de ? DragMode::DE : DragMode::Copy);
    if (grabbed) form_.gamen_MouseMove(kLeftButton, toX, toY);
    form_.gamen_MouseUp(kLeftButton, toX, toY);
    return grabbed;
}

}  // namespace velmora
