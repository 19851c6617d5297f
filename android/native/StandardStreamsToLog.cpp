/*
 * Carries the process's standard output and error through one pipe into the Android log. The
 * constructor points both streams at the pipe and starts a thread that reads it; the destructor
 * restores the saved streams, which ends that thread, and joins it. If no pipe can be made, the
 * streams stay as they were.
 */
#include "StandardStreamsToLog.h"

#include <android/log.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Only the pointer is kept, so the string behind `tag` must outlive this object.
StandardStreamsToLog::StandardStreamsToLog(const char* tag) : tag_(tag) {
    int ends[2];
    if (::pipe(ends) != 0)
        return;
    // Text buffered before the switch still goes to the old streams.
    std::fflush(stdout);
    std::fflush(stderr);
    savedOutput_ = ::dup(STDOUT_FILENO);
    savedError_ = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDOUT_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    // Line by line, as the log shows them.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    reader_ = std::thread([this, readEnd = ends[0]] { forwardLines(readEnd); });
}

StandardStreamsToLog::~StandardStreamsToLog() {
    if (!reader_.joinable())
        return;
    // Flushed while the pipe is still in place, so the last text reaches the log.
    std::fflush(stdout);
    std::fflush(stderr);
    // Putting the old streams back closes the pipe's last writer: the
    // reader sees its end and stops.
    ::dup2(savedOutput_, STDOUT_FILENO);
    ::dup2(savedError_, STDERR_FILENO);
    ::close(savedOutput_);
    ::close(savedError_);
    reader_.join();
}

void StandardStreamsToLog::forwardLines(int readEnd) {
    std::string pending;
    char buffer[1024];
    for (;;) {
        const ssize_t count = ::read(readEnd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(count));
        // One read may bring several lines or part of one: "ab\ncd" logs "ab" and keeps "cd" for
        // the next read.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            __android_log_write(ANDROID_LOG_INFO, tag_, pending.substr(0, end).c_str());
            pending.erase(0, end + 1);
        }
    }
    if (!pending.empty())
        __android_log_write(ANDROID_LOG_INFO, tag_, pending.c_str());
    ::close(readEnd);
}
