// Turns of the mouse wheel counted in whole notches, for widgets that move
// a row or a page a notch. Fractions of a notch (a touchpad's) add up; a turn
// the other way starts the count again, so that what was left of one way
// never eats a notch of the other.
#pragma once

namespace zvp {

class WheelNotches {
public:
    // The whole notches that this turn completes (positive away from the user).
    int add(float notches) {
        if (notches == 0) return 0;
        if ((notches > 0) != (left_ > 0)) left_ = 0;
        left_ += notches;
        const int whole = int(left_);  // towards zero
        left_ -= float(whole);
        return whole;
    }

private:
    float left_ = 0;  // the part of a notch not completed yet
};

}  // namespace zvp
