// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Controls.h"
#include "keypad/KeypadHost.h"

#include <cstdint>
#include <string>

namespace vrxs70
{

// One keypad memory: delay and pitch of the pair's two channels.
struct Store
{
    double delay[2] = {vrxt590::kDefaultDelayMs, vrxt590::kDefaultDelayMs}; // ms
    double pitch[2] = {vrxt590::kDefaultPitch, vrxt590::kDefaultPitch};     // ratio
};

// The entry machine behind one sixteen-key keypad and its four-digit display. It serves one
// channel pair (A/B or C/D) and reaches the outside world only through its host callbacks.
// Not thread-safe: everything runs on the message thread.
class Keypad
{
public:
    // Key faces, row by row.
    static constexpr const char* kKeys = "123A456B789C*0#D";
    static constexpr int kStoreCount = 9;

    // Typed and nudged values keep to the parameters' ranges and grids (engine/Controls.h).
    static constexpr int kMaxDigits = 4;

    static constexpr double kMessageMs = 1500.0;
    static constexpr double kLockNoticeMs = 2000.0;
    static constexpr double kPromptMs = 1.0e9; // the memory prompt stays until the next key

    static constexpr double kRepeatDelayMs = 400.0;
    static constexpr double kDelayRepeatPerSecond = 80.0;
    static constexpr double kOtherRepeatPerSecond = 20.0;
    static constexpr double kLoopStepDoublingMs = 500.0;
    static constexpr std::int64_t kMaxLoopStep = 20000; // samples (500 ms)

    // Modes: what a typed number sets.
    static constexpr int kModeDelay = 0;
    static constexpr int kModePitch = 1;
    static constexpr int kModeLoopPoint = 2;

    explicit Keypad(KeypadHost host, bool upperPair = false);

    void press(char key);
    void stepOnce(int direction, double heldMs);
    void saveCurrentToStore();
    void tick(double elapsedMs);
    void beginNudge(int direction);
    void endNudge();
    void reset();

    // Display text of a delay in ms (whole ms, then seconds), or of a ratio with three decimals.
    static std::string formatNumber(double value, bool threeDecimals);

    // Display letter of channel ch of this pair: A, b on the A/B keypad; c, d on the C/D keypad.
    char channelLetter(int ch) const;

    // Memory n (1 to 9) is stores[n - 1]; storeIndex selects one.
    Store stores[kStoreCount];
    int storeIndex = 1;
    int channel = 0;
    bool upperPair = false; // true for the C/D keypad
    KeypadHost host;
    int mode = kModeDelay;
    int loopPoint = 0; // in loop-point mode: 0 edits the loop start, 1 the loop end
    std::string entry; // digits and at most one '*'
    std::string message;
    bool error = false;
    bool storeArmed = false;
    bool loopToggleArmed = false;
    double messageMs = 0.0; // remaining display time of message; 0 = none
    double clockMs = 0.0;
    double nudgeHeldMs = 0.0;
    double nudgeCredit = 0.0;
    int nudgeDirection = 0;
    int lastUnitMode[2] = {0, 0};

private:
    void pressChannelKey(int k);
    void appendToEntry(char key);
    void commitEntry();
    void recallStore(int n);
    void reject();
    Store& selectedStore();
};

} // namespace vrxs70
