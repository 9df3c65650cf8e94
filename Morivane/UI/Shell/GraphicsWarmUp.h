#pragma once

#include <memory>

class QThread;

// Loads the graphics driver on a thread of its own while the services are
// built, so that the first window does not wait for it on the interface
// thread afterwards: the first OpenGL context of a process loads and sets up
// the driver (LLVM among it for a software one). Nothing happens when the
// scene graph does not draw with OpenGL. Waits for its thread when destroyed.
class GraphicsWarmUp
{
public:
    GraphicsWarmUp();
    ~GraphicsWarmUp();
    GraphicsWarmUp(const GraphicsWarmUp &) = delete;
    GraphicsWarmUp &operator=(const GraphicsWarmUp &) = delete;

    // Starts loading the driver; once only.
    void start();
    void wait();

private:
    std::unique_ptr<QThread> m_thread;
};
