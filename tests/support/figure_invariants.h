// What must hold after every event, however the events came: for the storms of random input.
#pragma once

#include <string>

#include "figure/form1.h"

namespace velmora::testing {

// Follows a run of events so the checks can allow for the rounding that long drags accumulate.
class InvariantChecker {
  public:
    // Call after every event with the model it changed; empty when all holds, else what broke.
    std::string check(const Form1& f);

  private:
    std::string checkControls(const Form1& f) const;
    std::string checkGeometry(const Form1& f);
    std::string checkCaptions(const Form1& f) const;

    // How far D and E may have drifted off their lines through float rounding since DE was shown.
    double driftAllowance_ = 0;
    float lastY_ = 0;
    bool deShown_ = false;
};

}  // namespace velmora::testing
