// What a front end passes in and reads back: clicks on the controls and pointer events on gamen go
// through here, and the controls' states come out. The rules of the controls live here, once.
#pragma once

#include <cstdint>
#include <optional>

#include "figure/board_design.h"
#include "figure/design.h"
#include "figure/form1.h"
#include "interaction/stops.h"

namespace velmora {

struct ControlState {
    bool enabled;
    bool checked;  // a check box's value, an option's selection
};

class Controller {
  public:
    // The stops follow the design's table; a test may give another.
    explicit Controller(Form1& form, const StopTable& stops = design::kStops)
        : form_(form), stops_(stops) {}

    // A user's click: nothing for a disabled control, nor while gamen holds the pointer; else the
    // control's handling, once. A check box toggles first, an option is selected first.
    void Click(Control id);
    ControlState State(Control id) const;

    // Pointer events on gamen, in surface pixels, with the model's button codes: 1 left, 2 right,
    // 4 middle, 8 back, 16 forward, or a mask of them for the buttons down.
    //
    // The hold. From a press on gamen to the end of its last button, gamen holds the pointer. A
    // button's hold ends in one way, whatever tells of it: the button is released through gamen's
    // release handling, once. What tells of it:
    //  - its release (PointerUp);
    //  - the buttons that the toolkit reports down, with a move (PointerMove) or without one
    //    (PointerHeld): a held button not among them came up where gamen did not hear it;
    //  - the pointer lost (PointerLost): the window was hidden or lost the focus, the gesture was
    //    cancelled or the capture lost, and no release will come for any button.
    // A button released unheard is released where the pointer was last, the lowest code first,
    // before whatever the event brings.
    void PointerDown(int16_t button, float x, float y);
    void PointerMove(int16_t buttons, float x, float y);
    void PointerUp(int16_t button, float x, float y);
    // Both return whether a button was released.
    bool PointerHeld(int16_t buttons);
    bool PointerLost() { return PointerHeld(0); }

    // Whether the stop is there to be focused: DE while DE is shown; Copy while DF is shown;
    // neither with the memo pen on, when the pointer draws and keys move nothing.
    bool StopShown(KeyStop stop) const;
    const StopDesign& Stop(KeyStop stop) const { return stops_[static_cast<size_t>(stop)]; }
    void UseStops(const StopTable& stops) { stops_ = stops; }
    // A key on the stop, with or without Shift: its step by the stop's table. Returns whether
    // anything moved; nothing for a key that the stop does not take.
    bool KeyPress(KeyStop stop, StopKey key, bool shift);
    // Moves what the stop moves by (dx, dy) surface pixels; returns whether anything happened.
    // A step is at most gamen's width across and its height down, and goes no further than the
    // stop's range lets it.
    // A step is what a press, a move by the step and a release would do: DE takes dy alone and
    // stays red, as no pointer holds it; the first step of the copy makes it, as a press inside
    // triangle DBF does, and later steps move it where it lies. Nothing while gamen holds the
    // pointer, nor with the memo pen on: the pen is the pointer's alone, and a key draws no ink.
    bool KeyStep(KeyStop stop, float dx, float dy);

    // The board's commands. Undo and redo are shown while the memo pen is on, and can run while
    // there is a stroke to take back or to bring again; the pictures always. A run does nothing
    // while gamen holds the pointer, and returns whether the command ran: the pictures are the
    // front end's to make, once the controller says so.
    bool Shown(BoardCommand command) const;
    bool Enabled(BoardCommand command) const;
    bool Run(BoardCommand command);

    // The buttons of the hold, as a mask of their codes; none once it has ended.
    int16_t HeldButtons() const { return held_; }
    bool HoldsPointer() const { return held_ != 0; }
    // The stop that the held pointer drags, if it drags one.
    std::optional<KeyStop> DraggedStop() const;

    // The stop's value as a slider's.
    SliderValue Slider(KeyStop stop) const { return SliderOf(Stop(stop), form_); }

    // When a stop's value is announced, by the stop's table. After a change of the value at
    // `nowMs` (a steady clock's milliseconds): 0 if it is to be announced now, else how many
    // milliseconds from now to ask again. A move's end is announced at once; a move going on, at
    // most once every so often. Announced tells when it was.
    double AnnounceWait(KeyStop stop, double nowMs, bool moveEnded) const;
    void Announced(double nowMs) { announcedMs_ = nowMs; }

    Form1& form() { return form_; }
    const Form1& form() const { return form_; }

  private:
    Form1& form_;
    StopTable stops_;
    double announcedMs_ = -1e300;  // when a stop's value was last announced
    int16_t held_ = 0;             // the buttons down on gamen, as a mask of their codes
    float lastX_ = 0, lastY_ = 0;
};

}  // namespace velmora
