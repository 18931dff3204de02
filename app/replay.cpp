/*
 * Reads input scripts into events and writes events back as script lines. LoadScript cuts the file
 * into lines and gives each to ParseScriptLine, which checks one line by itself; the rules that
 * span lines, such as length, numbering and frame order, stay in LoadScript. In the other
 * direction Recorder writes what FormatScriptLine returns, and Number picks coordinate text that
 * reads back as the same float. Reading stops at the first error, while write errors are left on
 * the stream until Flush reports them.
 */
#include "app/replay.h"

#include "platform/core/math.h"
#include "platform/render/letterbox.h"
#include "platform/services/regular_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace app {

namespace {

using Type = zb::InputEvent::Type;

const char* TypeName(Type t) {
    switch (t) {
    case Type::Down:
        return "down";
    case Type::Move:
        return "move";
    case Type::Up:
        return "up";
    case Type::KeyDown:
        return "key_down";
    case Type::KeyUp:
        return "key_up";
    }
    // Reached only by a value outside the enum.
    return "move";
}

// The shortest text that reads back as the same float: whole numbers as
// integers, others with as few significant digits as round-trip (at most 9).
std::string Number(float v) {
    if (!std::isfinite(v)) return "null";         // never read from a script; kept valid JSON
    if (v == 0 && std::signbit(v)) return "-0.0"; // "-0" would read back as the integer 0
    // The limit keeps the conversion to long long in range; larger whole numbers take the %g path
    // below.
    if (std::floor(v) == v && std::fabs(v) < 1e15f)
        return std::to_string(static_cast<long long>(v));
    char buf[64];
    // 680.25 is done at 6 digits; a third fails at 6 and 7 and becomes 0.33333334 at 8.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

} // namespace

// Fills `out` as it goes, so after false it may hold part of the line.
bool ParseScriptLine(const std::string& line, ScriptEvent& out, std::string& error) {
    // With exceptions off, bad JSON comes back as a discarded value instead of throwing.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto frame = j.find("frame");
    // The number is compared in the type the parser stored it in, so a huge unsigned one is not
    // converted first. 2147483647 is the last frame accepted; 12.0 is a float and is refused.
    if (frame == j.end() || !frame->is_number_integer() ||
        (frame->is_number_unsigned()
             ? frame->get<unsigned long long>() > INT32_MAX
             : frame->get<long long>() < 0 || frame->get<long long>() > INT32_MAX)) {
        error = "\"frame\" must be a whole number from 0";
        return false;
    }
    out.frame = static_cast<int>(frame->get<long long>());
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
        error = "\"type\" is missing";
        return false;
    }
    std::string t = type->get<std::string>();
    static const std::pair<const char*, Type> kTypes[] = {{"down", Type::Down},
                                                          {"move", Type::Move},
                                                          {"up", Type::Up},
                                                          {"key_down", Type::KeyDown},
                                                          {"key_up", Type::KeyUp}};
    bool known = false;
    for (const auto& [name, value] : kTypes)
        if (t == name) {
            out.event.type = value;
            known = true;
        }
    if (!known) {
        error = "unknown type \"" + t + "\"";
        return false;
    }
    if (out.event.type == Type::KeyDown || out.event.type == Type::KeyUp) {
        auto key = j.find("key");
        if (key == j.end() || !key->is_string() ||
            !zb::KeyFromName(key->get<std::string>().c_str(), out.event.key)) {
            error = "\"key\" must be one of escape, backspace, enter, space, left, right, up, "
                    "down";
            return false;
        }
        // Key events end here: any "x" or "y" on the line is ignored.
        return true;
    }
    auto x = j.find("x"), y = j.find("y");
    if (x == j.end() || y == j.end() || !x->is_number() || !y->is_number()) {
        error = "\"x\" and \"y\" must be numbers";
        return false;
    }
    // Coordinates are floats; a larger double would become infinite.
    for (const auto& [name, v] : {std::pair{"x", &*x}, std::pair{"y", &*y}}) {
        double d = v->get<double>();
        if (!zb::FitsFloat(d)) {
            error = std::string("\"") + name + "\" " + v->dump() + " is out of range";
            return false;
        }
    }
    out.event.x = static_cast<float>(x->get<double>());
    out.event.y = static_cast<float>(y->get<double>());
    // A point off the screen is no place a finger could be (edges count).
    const zb::Screen screen = zb::ScriptScreen();
    // Checked after narrowing to float, so 768.00001 becomes 768 and passes, while 768.5 is
    // refused.
    if (out.event.x < 0 || out.event.x > static_cast<float>(screen.width) || out.event.y < 0 ||
        out.event.y > static_cast<float>(screen.height)) {
        error = "(" + Number(out.event.x) + ", " + Number(out.event.y) + ") is off the " +
                std::to_string(screen.width) + "x" + std::to_string(screen.height) + " screen";
        return false;
    }
    return true;
}

// Appends to `out`, and events read before a bad line stay there when it returns false.
bool LoadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a replay file";
        return false;
    }
    // Any size of script, but only from a plain file: a pipe would hang the
    // start, a device would give one endless line.
    const zb::FileOpen file = zb::OpenRegularFile(path, std::numeric_limits<size_t>::max(), true);
    if (file.fd < 0) {
        error = path + ": cannot open replay file" +
                (file.problem == zb::FileProblem::Missing ? std::string()
                 : file.problem == zb::FileProblem::Unreadable
                     ? std::string(" (") + std::strerror(file.error) + ")"
                     : " (it " + zb::DescribeFileProblem(file.problem, file.error, 0) + ")");
        return false;
    }
    std::string pending, line;
    int number = 0, lastFrame = 0;
    char buf[16384];
    bool ended = false;
    bool ok = true;
    // Errors inside the loop clear `ok` and break rather than return, so that the descriptor is
    // closed below.
    while (ok) {
        const size_t newline = pending.find('\n');
        if (newline == std::string::npos && !ended) {
            // Tested before reading more, so an endless line stops growing: `pending` without a
            // newline holds at most 65536 + 16384 bytes. `number` counts finished lines, hence the
            // + 1.
            if (pending.size() > kMaxScriptLine) {
                error = path + ":" + std::to_string(number + 1) + ": the line is longer than " +
                        zb::SizeText(kMaxScriptLine);
                ok = false;
                break;
            }
            const ssize_t n = ::read(file.fd, buf, sizeof buf);
            // A signal interrupted the read before any data came; it is simply tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = path + ": cannot read replay file (" + std::strerror(errno) + ")";
                ok = false;
                break;
            }
            if (n == 0)
                ended = true;
            else
                pending.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (newline == std::string::npos) { // the last line, with no newline
            // A file that ends in a newline leaves nothing over, and so gives no extra line.
            if (pending.empty()) break;
            line.swap(pending);
            pending.clear();
        } else {
            line.assign(pending, 0, newline);
            pending.erase(0, newline + 1);
        }
        ++number;
        // Catches a line whose newline came in the same read that took it over the limit, which
        // the test above never sees. Exactly 65536 bytes is still allowed.
        if (line.size() > kMaxScriptLine) {
            error = path + ":" + std::to_string(number) + ": the line is longer than " +
                    zb::SizeText(kMaxScriptLine);
            ok = false;
            break;
        }
        // Blank lines are skipped but counted, so error messages keep the file's own numbering.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ScriptEvent e;
        std::string why;
        if (!ParseScriptLine(line, e, why)) {
            error = path + ":" + std::to_string(number) + ": " + why;
            ok = false;
            break;
        }
        // Equal frames are fine and keep their order. ReplayDriver feeds from the front and stops
        // at the first later frame, so an event out of order would be fed late.
        if (e.frame < lastFrame) {
            error = path + ":" + std::to_string(number) + ": frame " + std::to_string(e.frame) +
                    " comes after frame " + std::to_string(lastFrame);
            ok = false;
            break;
        }
        lastFrame = e.frame;
        out.push_back(e);
    }
    ::close(file.fd);
    return ok;
}

std::string FormatScriptLine(const ScriptEvent& e) {
    std::string s =
        "{\"frame\": " + std::to_string(e.frame) + ", \"type\": \"" + TypeName(e.event.type) + "\"";
    if (e.event.type == Type::KeyDown || e.event.type == Type::KeyUp)
        s += std::string(", \"key\": \"") + zb::KeyName(e.event.key) + "\"";
    else
        s += ", \"x\": " + Number(e.event.x) + ", \"y\": " + Number(e.event.y);
    return s + "}";
}

// Nothing looks at the result of fclose, so Flush has to be called first to learn of a failed
// write.
Recorder::~Recorder() {
    if (file_) std::fclose(file_);
}

bool Recorder::Open(const std::string& path, std::string& error) {
    // Mode "w" empties an existing file at once. Session::Create loads the replay script before
    // this, so recording over that same path does not lose the script before it is read.
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) error = "cannot write record file " + path;
    return file_ != nullptr;
}

void Recorder::Write(const ScriptEvent& e) {
    // Without an open file, recording quietly does nothing.
    if (!file_) return;
    std::string line = FormatScriptLine(e) + "\n";
    std::fputs(line.c_str(), file_);
}

bool Recorder::Flush() {
    if (!file_) return true;
    // fflush reports only what was still buffered; ferror stays set from a write that failed
    // earlier, which Write does not check.
    return std::fflush(file_) == 0 && !std::ferror(file_);
}

} // namespace app
