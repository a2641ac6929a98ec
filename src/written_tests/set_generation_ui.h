// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the merge phase of a test generation run needs from the user's side: the progress
// display (the desktop program's "Generating tests." window, whose Cancel stops the run
// after the set being merged), implemented by the desktop program and the command line.

namespace taviq::written_tests {

class TestProgress {
public:
    virtual ~TestProgress() = default;
    // Shows the display with its bar at `low` of low..high and the number 0.
    virtual void start(int low, int high) = 0;
    // Lets the user's input through (Cancel), then shows test number k.
    virtual void step(int k) = 0;
    // False once the user has cancelled.
    virtual bool isRunning() const = 0;
    // The run is over (merged, cancelled or failed): the display goes away.
    virtual void finish() = 0;
};

} // namespace taviq::written_tests
