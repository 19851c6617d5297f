#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The event trace: one line per event, "T EVENT", where T is the game clock
// in seconds (frame number / 60) with three decimals. Lines are kept in
// memory for checks and copied to an output stream when one is attached.
class Trace {
public:
    static constexpr int kFramesPerSecond = 60;

    void setOutput(std::ostream* output) { output_ = output; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    void setFrame(int64_t frame) { frame_ = frame; }
    int64_t frame() const { return frame_; }

    void event(std::string_view text);
    const std::vector<std::string>& lines() const { return lines_; }
    // Drops the lines kept in memory (they stay in the output): a long run
    // that reads them as they come keeps its memory flat.
    void forgetLines() { lines_.clear(); }
    void flush();

    // "text" with `"` and `\` escaped, as every string in the trace.
    static std::string quote(std::string_view text);
    static std::string clockText(int64_t frame);

private:
    std::ostream* output_ = nullptr;
    bool enabled_ = false;
    int64_t frame_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace engine
