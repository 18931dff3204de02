#pragma once
// Replay and record scripts: one JSON object per line,
//   {"frame": 12, "type": "down", "x": 680, "y": 384}
//   {"frame": 50, "type": "key_down", "key": "escape"}
// with type one of down, move, up, key_down, key_up, and key one of escape,
// backspace, enter, space, left, right, up, down; frames count from 0 at
// the first frame; coordinates are pixels of a 1360x768 screen, origin top
// left, y down, from 0 to 1360 and 0 to 768 (a point off the screen is an
// error).
#include "platform/input/input.h"

#include <cstdio>
#include <string>
#include <vector>

namespace app {

struct ScriptEvent {
    int frame = 0;
    zb::InputEvent event;
};

// Reads a whole script, from a plain file only. A malformed line, or one
// longer than kMaxScriptLine, gives false and an error that names the file
// and the line number.
constexpr size_t kMaxScriptLine = size_t{64} << 10;
bool LoadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error);
bool ParseScriptLine(const std::string& line, ScriptEvent& out, std::string& error);
// The canonical line for an event (what --record writes).
std::string FormatScriptLine(const ScriptEvent& e);

class Recorder {
public:
    ~Recorder();
    bool Open(const std::string& path, std::string& error);
    void Write(const ScriptEvent& e);
    // False when an event since the file opened was not written.
    bool Flush();

private:
    std::FILE* file_ = nullptr;
};

} // namespace app
