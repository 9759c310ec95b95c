/*
 * All messages pass through Write, which holds one mutex while it captures the line and then sends
 * it to stderr and the log file as the switches allow. Capturing comes before the mute check, so
 * lines silenced by SetEnabled(false) are still recorded, marked as not shown. The other methods
 * take the same mutex to change or read that state.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool toStderr = false;
    bool errorsToStderr = true;
    bool capture = true;
    std::ofstream file;
    std::deque<LogLine> captured;
    std::size_t dropped = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
    }
}

} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}
bool Log::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}
void Log::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}
void Log::SetErrorsToStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().errorsToStderr = on;
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Opening a stream that is already open fails, so the old file is closed first. Closing when
    // none was open sets the fail bit, which clear removes. Append mode keeps what the file
    // already holds.
    s.file.close();
    s.file.clear();
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.close();
}
void Log::SetCapture(bool on) {
    std::lock_guard lock(State().mutex);
    // Turning capture off keeps the lines already held.
    State().capture = on;
}
std::deque<LogLine> Log::Captured() {
    std::lock_guard lock(State().mutex);
    // The copy is made under the lock, so the caller can walk it while other threads log.
    return State().captured;
}
std::size_t Log::DroppedCount() {
    std::lock_guard lock(State().mutex);
    return State().dropped;
}
std::size_t Log::CapturedTotal() {
    std::lock_guard lock(State().mutex);
    // Counts lines pushed out by the limit too: three lines past kCaptureLines give kCaptureLines
    // + 3.
    return State().captured.size() + State().dropped;
}
void Log::ClearCaptured() {
    std::lock_guard lock(State().mutex);
    State().captured.clear();
    State().dropped = 0;
}

// Matches the whole text exactly, without the level prefix, and only among lines still held; one
// that was dropped is no longer found.
bool Log::Contains(std::string_view text) {
    std::lock_guard lock(State().mutex);
    for (const LogLine& line : State().captured)
        if (line.text == text) return true;
    return false;
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Errors ignore the mute switch.
    const bool shown = s.enabled || level == LogLevel::Error;
    if (s.capture) {
        // At the limit the oldest line makes room for the new one, which bounds memory in a long
        // run.
        if (s.captured.size() >= kCaptureLines) {
            s.captured.pop_front();
            ++s.dropped;
        }
        s.captured.push_back(LogLine{level, std::string(text), shown, Time::FrameCount()});
    }
    if (!shown) return;
    // Errors can reach stderr while ordinary output there is off; toStderr sends every shown
    // level.
    if (s.toStderr || (level == LogLevel::Error && s.errorsToStderr)) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << text << '\n';
        // Flushed per line so that the last messages are not left in the stream's buffer if the
        // program aborts.
        s.file.flush();
    }
}

} // namespace engine
