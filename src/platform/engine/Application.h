// The engine's application object: the program's name and version as the start-up
// reports them, and the request to quit. The game asks it to quit; the frame loop
// carries the request out at the end of the current frame, so whoever asked still
// finishes its step.
#pragma once

namespace engine {

class Application {
public:
    static Application& Instance();

    const char* ApplicationName() const { return "Vendaria"; }
    const char* Version() const { return "0.1.0"; }

    void Quit();
    bool QuitRequested() const { return m_quitRequested; }

    // Back to the start-up state (tests).
    void Reset() { m_quitRequested = false; }

private:
    Application() = default;
    bool m_quitRequested = false;
};

}  // namespace engine
