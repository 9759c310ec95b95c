#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    // False when the log switch was off, so only the capture saw it.
    bool shown = true;
    int frame = 0;
};

// The engine log. The switch silences the game's lines (Info and Warning), as a
// release build on a phone does; errors always reach stderr, so whoever runs the
// game learns why something failed. Any thread may log: outside SDKs call back from
// their own threads, and their lines belong in the same log.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Sinks. stderr is on in the program and off in tests; the file sink appends.
    static void SetStderr(bool on);
    // Errors reach stderr even with the sink off, unless this is turned off too: only
    // for tools that feed the loaders millions of bad inputs on purpose (the fuzzers).
    static void SetErrorsToStderr(bool on);
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // The capture keeps the latest kCaptureLines lines, shown or not, for dumps and
    // tests. It is a ring: a game that logs an error every frame for hours must not
    // grow without bound, and the lines just before an exit are the ones worth keeping.
    static constexpr std::size_t kCaptureLines = 2000;
    static void SetCapture(bool on);
    // Oldest first; a copy, so a thread that logs meanwhile cannot move it.
    static std::deque<LogLine> Captured();
    // Lines that fell out of the ring since the last ClearCaptured.
    static std::size_t DroppedCount();
    // Lines captured since the last ClearCaptured, kept or dropped: a cheap way to
    // see whether anything new was logged without copying the ring.
    static std::size_t CapturedTotal();
    static void ClearCaptured();
    // True when a captured line equals text exactly.
    static bool Contains(std::string_view text);

private:
    static void Write(LogLevel level, std::string_view text);
};

} // namespace engine
