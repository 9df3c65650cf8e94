#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class AudioStream;

// Keeps the streams that play ahead of the rendering: on a thread of its own
// while a device plays, or on the caller's thread when the graph renders
// offline. A stream is fed as long as somebody holds it.
class AudioFeeder
{
public:
    AudioFeeder() = default;
    ~AudioFeeder();
    AudioFeeder(const AudioFeeder &) = delete;
    AudioFeeder &operator=(const AudioFeeder &) = delete;

    // Any thread.
    void add(const std::shared_ptr<AudioStream> &stream);
    // Decodes what every stream has room for, on the caller's thread.
    void feedAll();

    // The feeding thread.
    void start();
    void stop();

private:
    void run();

    std::mutex m_mutex;
    std::vector<std::weak_ptr<AudioStream>> m_streams;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};
