#pragma once

#include <thread>

// An app's standard output and error go nowhere on Android. While this
// object lives, what the engine writes there (its log lines, asset reports)
// goes to the phone's log under `tag`, a line at a time.
class StandardStreamsToLog {
public:
    explicit StandardStreamsToLog(const char* tag);
    ~StandardStreamsToLog();
    StandardStreamsToLog(const StandardStreamsToLog&) = delete;
    StandardStreamsToLog& operator=(const StandardStreamsToLog&) = delete;

private:
    void forwardLines(int readEnd);

    const char* const tag_;
    int savedOutput_ = -1;
    int savedError_ = -1;
    std::thread reader_;
};
