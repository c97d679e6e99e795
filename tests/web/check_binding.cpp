// The page's module for the web tests' storm: the binding of the page, and one more call that
// checks the invariants of the running lesson's model after an event.
#include <emscripten/emscripten.h>

#include <string>

#include "figure/form1.h"
#include "figure_invariants.h"
#include "interaction/controller.h"

namespace velmora::web {
Form1* currentForm();  // in the page's binding
Controller* currentController();
}  // namespace velmora::web

namespace {

const velmora::Form1* followed = nullptr;  // the lesson that the checker follows
velmora::testing::InvariantChecker checker;
std::string message;

}  // namespace

extern "C" {

// Empty when everything holds after the last event, else what broke. A new lesson, started by
// the page's button after 終了, is followed afresh.
EMSCRIPTEN_KEEPALIVE const char* velmora_check() {
    const velmora::Form1* form = velmora::web::currentForm();
    if (!form) {
        message = "no lesson is running";
        return message.c_str();
    }
    if (form != followed) {
        checker = velmora::testing::InvariantChecker();
        followed = form;
    }
    message = checker.check(*form);
    return message.c_str();
}

// The running lesson's stops' table with other steps for a stop: for a test that sees the page's
// keys move by the table's steps.
EMSCRIPTEN_KEEPALIVE void velmora_test_use_steps(int stop, int step, int largeStep) {
    velmora::Controller* controller = velmora::web::currentController();
    if (!controller || (stop != 0 && stop != 1)) return;
    velmora::StopTable stops = velmora::design::kStops;
    stops[static_cast<size_t>(stop)].step = static_cast<int16_t>(step);
    stops[static_cast<size_t>(stop)].largeStep = static_cast<int16_t>(largeStep);
    controller->UseStops(stops);
}

}  // extern "C"
