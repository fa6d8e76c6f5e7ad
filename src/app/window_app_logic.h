// The root view's controller: found in the service locator by type for as long as the root view lives.
#pragma once

// The root view keeps no data of its own.
struct WindowAppState {};

class WindowAppLogic {
public:
    WindowAppState state;

    // Once, after the first frame: merges the server's error texts into the tables in the background.
    void onReady();
    bool isReady() const { return ready_; }

private:
    bool ready_ = false;
};
