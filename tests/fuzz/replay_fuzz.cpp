// Replay scripts: a script is read or refused with its file and line named;
// a script that reads records to a file that reads back as the same events.
#include "app/replay.h"
#include "fuzz/fuzz_target.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool Same(const app::ScriptEvent& a, const app::ScriptEvent& b) {
    // Coordinates compared bit for bit: 1e30 written as 1e29 must not pass.
    return a.frame == b.frame && a.event.type == b.event.type && a.event.key == b.event.key &&
           std::memcmp(&a.event.x, &b.event.x, sizeof(float)) == 0 &&
           std::memcmp(&a.event.y, &b.event.y, sizeof(float)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = zbfuzz::ScratchDir() + "/script.jsonl";
    const std::string out = zbfuzz::ScratchDir() + "/record.jsonl";
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<app::ScriptEvent> events;
    std::string error;
    if (!app::LoadScript(in, events, error)) {
        ZB_FUZZ_CHECK(error.rfind(in + ":", 0) == 0, "the error names the file: " + error);
        return 0;
    }
    {
        app::Recorder recorder;
        ZB_FUZZ_CHECK(recorder.Open(out, error), error);
        for (const app::ScriptEvent& e : events)
            recorder.Write(e);
        recorder.Flush();
    }
    std::vector<app::ScriptEvent> back;
    ZB_FUZZ_CHECK(app::LoadScript(out, back, error), "the recording reads back: " + error);
    ZB_FUZZ_CHECK(back.size() == events.size(), "as many events read back as were recorded");
    for (size_t i = 0; i < events.size(); ++i)
        ZB_FUZZ_CHECK(Same(events[i], back[i]),
                      "event " + std::to_string(i) +
                          " reads back the same: " + app::FormatScriptLine(events[i]) +
                          " came back as " + app::FormatScriptLine(back[i]));
    return 0;
}
