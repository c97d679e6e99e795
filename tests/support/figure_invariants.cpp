// The enabled states follow what is shown, D and E keep to their sides, F to BC, values to their
// rule.
#include "figure_invariants.h"

#include <cmath>
#include <sstream>

#include "figure/number_text.h"

namespace velmora::testing {
namespace {

constexpr Color kMagenta{255, 0, 255};

bool finite(const LineElement& l) {
    return std::isfinite(l.X1.get()) && std::isfinite(l.Y1.get()) && std::isfinite(l.X2.get()) &&
           std::isfinite(l.Y2.get());
}

// x of the line through (x1, y1) and (x2, y2) at height y.
double xAt(double x1, double y1, double x2, double y2, double y) {
    // Extends beyond both points, so it serves a DE dragged outside the triangle. The two points
    // must differ in height, or it divides by zero.
    return x1 + (x2 - x1) * (y - y1) / (y2 - y1);
}

// The lesson's values for E: AE in tenths, rounded half up; AD from the AE shown.
std::string expectedAE(const Form1& f) {
    const float dx = static_cast<float>(f.state.ax) - f.Line2[1].X2;
    const float dy = static_cast<float>(f.state.ay) - f.Line2[1].Y2;
    const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    // Seven pixels make a tenth. With E at C, d is about 419.93, d / 7 is 59.99, and rounding
    // gives 60 tenths, the 6 shown for AC.
    return NumberToText(std::floor(d / 7 + 0.5) / 10);
}

}  // namespace

// Stops at the first broken rule, so the later checks can rely on the earlier ones. checkGeometry
// remembers DE between calls, so use one checker per form and call it after each event.
std::string InvariantChecker::check(const Form1& f) {
    std::string broken = checkControls(f);
    if (broken.empty()) broken = checkGeometry(f);
    if (broken.empty()) broken = checkCaptions(f);
    return broken;
}

std::string InvariantChecker::checkControls(const Form1& f) const {
    // These two flags are the reference: DE's own visibility and the state's dfShown. The rules
    // below compare the other controls and elements with them.
    const bool de = f.Line2[1].Visible;
    const bool df = f.state.dfShown == 1;
    if (!f.Command1.Enabled || !f.Command2.Enabled || !f.Command5.Enabled || !f.Command6.Enabled)
        return "a button that is never disabled is disabled";
    if (f.Check1.Enabled != de || f.Check2.Enabled != de || f.Command8.Enabled != de ||
        f.Command3.Enabled != de)
        return "the controls for DE do not follow whether DE is shown";
    for (size_t i = 0; i <= 3; ++i)
        if (f.Line3[i].Visible != de) return "an arrowhead does not follow DE";
    if (f.Label3[1].Visible != de || f.Label3[2].Visible != de) return "D or E's letter";
    // A hint may be shown only with its segment, but the segment may well stand without its hint.
    if (f.Line2[0].Visible != f.Line2[2].Visible || (f.Line2[0].Visible && !de))
        return "the hint of triangle ADE";
    if (df && !de) return "DF is shown without DE";
    if (f.Command7.Enabled != df || f.Label4.Visible != df || f.Line4[2].Visible != df)
        return "Hint2, F or DF do not follow whether DF is shown";
    for (size_t i = 0; i <= 3; ++i)
        if (f.Line5[i].Visible != df) return "a mark of DF does not follow DF";
    if (f.Line4[0].Visible != f.Line4[1].Visible || (f.Line4[0].Visible && !df))
        return "the hint of triangle DBF";
    const bool copy = f.Line6[0].Visible;
    for (size_t i = 0; i <= 2; ++i)
        if (f.Line6[i].Visible != copy || f.Label5[i].Visible != copy) return "half a copy shown";
    if (f.Command4.Enabled != copy) return "コピーを消去 does not follow the copy";
    for (size_t i = 0; i < f.Option1.size(); ++i)
        if (f.Option1[i].Enabled != (f.state.memoMode == 1)) return "the pens do not follow メモ";
    if (f.Option1.Selected() < 0) return "no pen selected";

    const bool bows = f.Check1.Value() == 1;
    for (size_t i = 0; i <= 11; ++i)
        if (f.Line7[i].Visible != bows) return "a bow does not follow 長さ１";
    if (f.Label8[2].Visible != bows || f.Label8[3].Visible != bows) return "AB or AC's value";
    if (f.Label8[0].Visible != f.Label8[1].Visible) return "AD shown without AE";
    // Works one way only: values need a checked box, but a checked box without values passes. DB
    // and EC need 長さ２ and AD as well.
    if (f.Label8[0].Visible && !(bows || f.Check2.Value() == 1)) return "AD shown unchecked";
    if (f.Label8[4].Visible != f.Label8[5].Visible) return "DB shown without EC";
    if (f.Label8[4].Visible && (f.Check2.Value() != 1 || !f.Label8[0].Visible))
        return "DB shown without 長さ２";
    if (f.Label8[0].Visible && !de) return "a value shown without DE";

    // Fails both ways: magenta with no drag of DE, or a drag of DE in another colour.
    if ((f.Line2[1].BorderColor == kMagenta) != (f.state.dragMode == DragMode::DE))
        return "DE is magenta other than while it is dragged";
    const auto drag = static_cast<int16_t>(f.state.dragMode);
    if (drag < 0 || drag > 2) return "an unknown drag";
    return {};
}

std::string InvariantChecker::checkGeometry(const Form1& f) {
    // Has to come first, because every comparison with NaN is false and the distance tests below
    // would let it pass.
    for (const ElementDesign& e : design::kElements) {
        if (e.kind == ElementKind::Line) {
            if (!finite(f.line(e.id))) return "a line has an end that is not a number";
        } else {
            const LabelElement& l = f.label(e.id);
            if (!std::isfinite(l.Left.get()) || !std::isfinite(l.Top.get()))
                return "a label out of numbers";
        }
    }
    if (!std::isfinite(f.state.lastX) || !std::isfinite(f.state.lastY)) return "lastX, lastY";

    const LineElement& de = f.Line2[1];
    if (!de.Visible) {
        // Forgets the allowance, so that the next showing starts afresh. Nothing about DF is lost
        // by returning, since checkControls has already refused DF without DE.
        deShown_ = false;
        return {};
    }
    if (!deShown_) {  // shown afresh at its start, whole pixels beside the sides
        deShown_ = true;
        // Half a pixel covers the rounded start: at y 412 line AB is at x 283.05, while the reset
        // puts D at 283.
        driftAllowance_ = 0.5;
        lastY_ = de.Y1;
    }
    // Each step rounds D and E to float; allow a few units in the last place of what moved.
    const double moved = std::abs(static_cast<double>(de.Y1) - lastY_);
    const double scale = std::abs(de.Y1) + std::abs(de.X1) + std::abs(de.X2) + moved * 2 + 1;
    // Grows with every check while DE is shown, as rounding errors may add up over steps. A scale
    // of 1000 adds 4000 / 2^24, about 0.00024 pixels; a far jump adds more through moved.
    driftAllowance_ += 4 * scale * std::ldexp(1.0, -24);
    lastY_ = de.Y1;

    const FormState& s = f.state;
    if (de.Y1 != de.Y2) return "DE is not horizontal";
    const double onAB = xAt(s.ax, s.ay, s.bx, s.by, de.Y1);
    const double onAC = xAt(s.ax, s.ay, s.cx, s.cy, de.Y2);
    std::ostringstream why;
    if (std::abs(de.X1 - onAB) > driftAllowance_)
        why << "D is " << de.X1 - onAB << " off line AB at y " << de.Y1;
    else if (std::abs(de.X2 - onAC) > driftAllowance_)
        why << "E is " << de.X2 - onAC << " off line AC at y " << de.Y2;
    if (!why.str().empty()) return why.str();
    if (s.dfShown == 1) {
        const LineElement& bf = f.Line4[1];
        if (bf.Y2 != s.by) return "F is not on BC";
        // DF parallel to CA: F is where the parallel through D meets BC.
        const double fx =
            de.X1 + (static_cast<double>(s.ax) - s.cx) * (s.by - de.Y1) / (s.ay - s.cy);
        // Relative to F's distance, because float gets coarser far off the surface: about 0.0003
        // at 308, but 1000 at 1e9.
        const double tolerance = 1e-6 * (std::abs(fx) + 1);
        if (std::abs(bf.X2 - fx) > tolerance) return "DF is not parallel to CA";
        if (f.Line4[2].X2 != de.X1 || f.Line4[2].Y2 != de.Y1) return "DF does not end at D";
    }
    return {};
}

// A value shown is the value of its rule for the DE shown.
std::string InvariantChecker::checkCaptions(const Form1& f) const {
    // AB and AC are checked even while hidden; the other captions count only once AE or DB is
    // shown.
    if (f.Label8[2].Caption != "9" || f.Label8[3].Caption != "6") return "AB or AC changed";
    if (!f.Label8[1].Visible && !f.Label8[4].Visible) return {};
    const std::string ae = expectedAE(f);
    if (f.Label8[1].Caption != ae) return "AE reads " + f.Label8[1].Caption.get() + ", not " + ae;
    const double a = TextToNumber(ae);
    // Starts from AE as shown, not from the exact length, so the two values agree on screen: AE
    // 4.2 gives AD 6.3.
    const std::string ad = NumberToText(std::floor(a * 1.5 * 10 + 0.5) / 10);
    if (f.Label8[0].Caption != ad) return "AD reads " + f.Label8[0].Caption.get() + ", not " + ad;
    if (f.Label8[4].Visible) {
        // Subtracts in whole tenths to keep binary fractions out of the text: AD 6.3 gives (90 -
        // 63) / 10 = 2.7. With E beyond C the result is negative, as for AE 6.5, where EC is -0.5.
        const double adTenths = std::round(TextToNumber(ad) * 10);
        const double aeTenths = std::round(a * 10);
        if (f.Label8[4].Caption != NumberToText((90 - adTenths) / 10)) return "DB is not 9 - AD";
        if (f.Label8[5].Caption != NumberToText((60 - aeTenths) / 10)) return "EC is not 6 - AE";
    }
    return {};
}

}  // namespace velmora::testing
