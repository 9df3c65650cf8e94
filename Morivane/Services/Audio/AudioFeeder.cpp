/*
 * Runs a thread that feeds the registered streams again and again until stop sets a flag, wakes it
 * and joins it; feedAll does one round on whichever thread calls it. The mutex guards the stream
 * list and the stop flag.
 */
#include "Services/Audio/AudioFeeder.h"

#include "Services/Audio/AudioStream.h"

#include <chrono>

AudioFeeder::~AudioFeeder()
{
    stop();
}

void AudioFeeder::add(const std::shared_ptr<AudioStream> &stream)
{
    const std::lock_guard lock(m_mutex);
    m_streams.push_back(stream);
}

void AudioFeeder::feedAll()
{
    std::vector<std::shared_ptr<AudioStream>> streams;
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_streams, [](const auto &s) { return s.expired(); });
        for (const auto &s : m_streams)
            if (auto stream = s.lock())
                streams.push_back(std::move(stream));
    }
    // Feeding works on the copy, outside the mutex, so a slow stream does not hold up add; the
    // copy's shared pointers also keep the streams alive for the round.
    for (const auto &stream : streams)
        stream->feed();
}

void AudioFeeder::start()
{
    if (m_thread.joinable())
        return;
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
}

void AudioFeeder::stop()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void AudioFeeder::run()
{
    pthread_setname_np(pthread_self(), "morivane.feeder");
    for (;;) {
        feedAll();
        std::unique_lock lock(m_mutex);
        // a ring holds about three seconds: a glance every 50 ms keeps it full
        // without the rendering ever having to wake this thread
        if (m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopping; }))
            return;
    }
}
