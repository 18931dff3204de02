/*
 * Turns the text of a sound recipe into a checked Recipe: a list of events timed in seconds, plus
 * the clip's rate, length, loop flag and peak. ParseRecipe feeds a Parser one line at a time,
 * calls Finish after the last, and gives up at the first error. The first word of a line picks its
 * handler. Voice lines store settings; tone and notes lines copy them, apply their own keys and
 * hand each hit to AddEvent, which checks the combined values. Order matters: tempo, seed and
 * voices act on the lines after them, and rate must precede the first sound, but length and loop
 * are checked against the events in Finish.
 */
#include "tools/synth/recipe_parser.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/synth/note_names.h"
#include "tools/synth/recipe_values.h"

namespace zb::synth {
namespace {

// Limits that catch typos ("dur=40" for 40 ms) before they become huge files.
constexpr double kMaxSeconds = 60;
constexpr size_t kMaxEvents = 20000;
// Upper bound for both repeat= on a tone and times= on a notes line.
constexpr int kMaxRepeat = 1000;
// Seconds of sound summed over all events: bounds the time a render takes.
constexpr double kMaxSoundSeconds = 1000;

// Sound settings shared by `voice`, `tone` and `notes` lines. Pitch values
// stay optional until an event is made, because a note supplies its own.
struct Params {
    // A template: AddEvent copies it and overwrites start, length, pitch, glide, cutoffTo and seed
    // for each event.
    SoundEvent sound;
    std::optional<double> freq;
    std::optional<double> to;
    // In semitones from the event's own pitch, so one voice can bend every note by the same
    // interval.
    std::optional<double> bend;
    // In seconds; when unset, the glide takes the event's whole length.
    std::optional<double> glide;
    std::optional<double> cutoffTo;
    double gate = 0.9; // share of a note's length it is held before the release
};

// A named set of settings with its own place in time, so several voices can each run on through
// their own notes lines.
struct Voice {
    Params params;
    double cursor = 0; // where the voice's next `notes` line starts, in seconds
};

// Bad means Fail has already stored the message. Unknown leaves error_ alone, so the caller can
// say which kind of line the key does not fit.
enum class KeyResult { Applied, Unknown, Bad };

// Both views point into the text being parsed, so they must not be kept after that text is gone.
struct KeyValue {
    std::string_view key;
    std::string_view value;
};

// Gives each event a noise seed of its own from the recipe's seed and the event's position in the
// list. The result is never 0, a state xorshift cannot leave.
uint32_t MixSeed(uint32_t seed, uint32_t index) {
    // splitmix-style scramble: neighbouring events get unrelated noise.
    uint32_t z = seed + 0x9E3779B9u * (index + 1);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    return z == 0 ? 1 : z;
}

std::string Quote(std::string_view text) {
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) about its
    // own inlined code for "'" + std::string(...).
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

// Formats through a stream because it drops trailing zeros: 60 reads "60 s", where std::to_string
// would give 60.000000.
std::string Seconds(double s) {
    std::ostringstream out;
    out << s << " s";
    return out.str();
}

// Holds all state of one parse. Call Line for each line in order, stop when it returns false and
// read Error, and otherwise call Finish once.
class Parser {
public:
    explicit Parser(const std::string& name) : name_(name) {}

    bool Line(int number, std::string_view text);
    std::optional<Recipe> Finish();
    const std::string& Error() const { return error_; }

private:
    // Returns false so that a check can end with "return Fail(...)". The message takes its line
    // number from line_, which must point at the offending line by then.
    bool Fail(const std::string& message) {
        error_ = name_ + ":" + std::to_string(line_) + ": " + message;
        return false;
    }
    bool Directive(std::string_view word, const std::vector<std::string_view>& args);
    bool Args(std::string_view word, const std::vector<std::string_view>& args, size_t count);
    bool NoSoundsYet(std::string_view word);
    bool SplitKeyValues(const std::vector<std::string_view>& words, size_t from,
                        std::vector<KeyValue>* out);
    bool Number(const KeyValue& kv, double lo, double hi, double* out);
    bool Time(const KeyValue& kv, double lo, double hi, double* out);
    bool Frequency(const KeyValue& kv, double* out);
    bool Pair(const KeyValue& kv, double lo1, double hi1, double lo2, double hi2, double* a,
              double* b);
    bool Count(const KeyValue& kv, int* out);
    KeyResult ApplyKey(Params& p, const KeyValue& kv);
    bool VoiceLine(const std::vector<std::string_view>& words);
    bool ToneLine(const std::vector<std::string_view>& words);
    bool NotesLine(std::string_view text);
    bool AddEvent(const Params& p, double start, double length, std::optional<double> pitch);

    std::string name_;
    int line_ = 0;
    std::string error_;
    Recipe recipe_;
    // 0 until a tempo line is read; times in beats and notes lines depend on it.
    double tempo_ = 0;
    uint32_t seed_ = 1;
    bool rateSet_ = false;
    bool lengthSet_ = false;
    bool peakSet_ = false;
    // Doubles as the "loop was given" flag: lines count from 1, so 0 means there was none.
    int loopLine_ = 0;
    // Running sum of held time plus release over all events, checked against kMaxSoundSeconds.
    double soundSeconds_ = 0;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, Voice, std::less<>> voices_;
    // Line number of each event, index for index with recipe_.events, so Finish can blame the
    // right line. Push to both or neither.
    std::vector<int> eventLines_;
};

bool Parser::Line(int number, std::string_view text) {
    line_ = number;
    // Recipes are read in binary mode, so a file with CRLF line ends leaves a '\r' on each line.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // '#' starts a comment only at the start of a word, so "C#5" stays a note.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
            text = text.substr(0, i);
            break;
        }
    }
    const auto words = Words(text);
    // Blank lines and lines holding just a comment are fine.
    if (words.empty()) return true;
    const std::string_view word = words[0];
    if (word == "voice") return VoiceLine(words);
    if (word == "tone") return ToneLine(words);
    // Gets the text instead of the words, because it splits at the ':' first, which may touch its
    // neighbours without a space.
    if (word == "notes") return NotesLine(text);
    return Directive(word, std::vector<std::string_view>(words.begin() + 1, words.end()));
}

bool Parser::Args(std::string_view word, const std::vector<std::string_view>& args, size_t count) {
    if (args.size() == count) return true;
    return Fail(Quote(word) + " takes " + (count == 0 ? "no value" : "one value"));
}

// Guards the rate line. AddEvent checks pitches and cutoffs against half the current sample rate,
// so a later change of rate would leave earlier events checked against the wrong limit.
bool Parser::NoSoundsYet(std::string_view word) {
    if (recipe_.events.empty()) return true;
    return Fail(Quote(word) + " must come before the first sound");
}

// Handles the lines that set one property of the whole recipe or of the parser, and rejects any
// other first word.
bool Parser::Directive(std::string_view word, const std::vector<std::string_view>& args) {
    if (word == "rate") {
        if (!Args(word, args, 1) || !NoSoundsYet(word)) return false;
        if (rateSet_) return Fail("'rate' given twice");
        if (args[0] != "44100" && args[0] != "22050")
            return Fail("rate must be 44100 or 22050, not " + Quote(args[0]));
        recipe_.sampleRate = args[0] == "44100" ? 44100 : 22050;
        rateSet_ = true;
        return true;
    }
    // May appear more than once. Times in beats become seconds as they are read, so a new tempo
    // leaves existing events, voice settings and cursors as they were.
    if (word == "tempo") {
        if (!Args(word, args, 1)) return false;
        const auto bpm = ParseNumber(args[0]);
        if (!bpm || *bpm < 20 || *bpm > 400)
            return Fail("tempo must be 20 to 400 beats per minute, not " + Quote(args[0]));
        tempo_ = *bpm;
        return true;
    }
    if (word == "length") {
        if (!Args(word, args, 1)) return false;
        if (lengthSet_) return Fail("'length' given twice");
        // Beats are converted with the tempo known at this line, so a length in beats has to
        // follow its tempo line.
        const auto seconds = ParseTime(args[0], tempo_);
        if (!seconds || *seconds < 0.001 || *seconds > kMaxSeconds)
            return Fail("length must be a time from 1 ms up to " + Seconds(kMaxSeconds) +
                        " (beats need a 'tempo' line first), not " + Quote(args[0]));
        recipe_.length = *seconds;
        lengthSet_ = true;
        return true;
    }
    if (word == "loop") {
        if (!Args(word, args, 0)) return false;
        if (loopLine_ != 0) return Fail("'loop' given twice");
        recipe_.loop = true;
        loopLine_ = line_;
        return true;
    }
    if (word == "peak") {
        if (!Args(word, args, 1)) return false;
        if (peakSet_) return Fail("'peak' given twice");
        const auto level = ParseNumber(args[0]);
        if (!level || *level <= 0 || *level > 1)
            return Fail("peak must be above 0 and at most 1, not " + Quote(args[0]));
        recipe_.peak = *level;
        peakSet_ = true;
        return true;
    }
    if (word == "seed") {
        if (!Args(word, args, 1)) return false;
        const auto value = ParseNumber(args[0]);
        // The range test must come before the cast below: converting a double that does not fit in
        // uint32_t is undefined behaviour.
        if (!value || *value < 0 || *value > 4294967295.0 || *value != std::floor(*value))
            return Fail("seed must be a whole number from 0 to 4294967295, not " + Quote(args[0]));
        // Events already added keep the seeds they were given; a new seed counts from the next
        // sound on.
        seed_ = static_cast<uint32_t>(*value);
        return true;
    }
    return Fail("unknown line " + Quote(word) +
                " (rate, tempo, length, loop, peak, seed, voice, tone, notes)");
}

// Splits each word from index `from` on at its first '=', so any further '=' stays in the value. A
// missing '=', an empty key ("=5") and an empty value ("freq=") are errors.
bool Parser::SplitKeyValues(const std::vector<std::string_view>& words, size_t from,
                            std::vector<KeyValue>* out) {
    for (size_t i = from; i < words.size(); ++i) {
        const size_t eq = words[i].find('=');
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == words[i].size())
            return Fail("expected key=value, got " + Quote(words[i]));
        out->push_back({words[i].substr(0, eq), words[i].substr(eq + 1)});
    }
    return true;
}

// Accepts values from lo to hi, both included, and writes *out only on success. Time, Pair and
// Count follow the same pattern.
bool Parser::Number(const KeyValue& kv, double lo, double hi, double* out) {
    const auto value = ParseNumber(kv.value);
    if (!value || *value < lo || *value > hi) {
        std::ostringstream range;
        range << lo << " to " << hi;
        return Fail(std::string(kv.key) + "= must be a number from " + range.str() + ", not " +
                    Quote(kv.value));
    }
    *out = *value;
    return true;
}

bool Parser::Time(const KeyValue& kv, double lo, double hi, double* out) {
    const auto value = ParseTime(kv.value, tempo_);
    if (!value || *value < lo || *value > hi) {
        std::string why = std::string(kv.key) + "= must be a time from " + Seconds(lo) + " to " +
                          Seconds(hi) + ", not " + Quote(kv.value);
        // Without a tempo a value in beats cannot be converted, so the range alone would be a
        // puzzling message for something like "2b".
        if (tempo_ <= 0 && !kv.value.empty() && kv.value.back() == 'b')
            why += " (beats need a 'tempo' line first)";
        return Fail(why);
    }
    *out = *value;
    return true;
}

// Checks only that the value is above 0. The upper limit depends on the wave and on the sample
// rate, so AddEvent applies it.
bool Parser::Frequency(const KeyValue& kv, double* out) {
    const auto value = ParseFrequency(kv.value);
    if (!value || *value <= 0)
        return Fail(std::string(kv.key) + "= must be a frequency in Hz or a note name like A4, " +
                    "not " + Quote(kv.value));
    *out = *value;
    return true;
}

bool Parser::Pair(const KeyValue& kv, double lo1, double hi1, double lo2, double hi2, double* a,
                  double* b) {
    const auto parts = Split(kv.value, ',');
    double first = 0;
    double second = 0;
    // first and second stay 0 when a part is missing or unreadable, and `good` keeps those zeros
    // from passing as real values.
    bool good = parts.size() == 2;
    if (good) {
        const auto x = ParseNumber(parts[0]);
        const auto y = ParseNumber(parts[1]);
        good = x && y;
        first = x.value_or(0);
        second = y.value_or(0);
    }
    if (!good || first < lo1 || first > hi1 || second < lo2 || second > hi2) {
        std::ostringstream range;
        range << lo1 << " to " << hi1 << ", then " << lo2 << " to " << hi2;
        return Fail(std::string(kv.key) + "= must be two numbers, " + range.str() + ", not " +
                    Quote(kv.value));
    }
    *a = first;
    *b = second;
    return true;
}

bool Parser::Count(const KeyValue& kv, int* out) {
    double value = 0;
    if (!Number(kv, 1, kMaxRepeat, &value)) return false;
    // 2.5 is a valid number within the range, but it would be cut to 2 by the cast below.
    if (value != std::floor(value)) return Fail(std::string(kv.key) + "= must be a whole number");
    *out = static_cast<int>(value);
    return true;
}

// Applies one sound setting to p, for voice, tone and notes lines alike. A later key overwrites an
// earlier one, which is how a line overrides its voice. Keys about placement (at, dur, every,
// repeat, times) belong to the callers, which pick them out before calling this.
KeyResult Parser::ApplyKey(Params& p, const KeyValue& kv) {
    SoundEvent& s = p.sound;
    Envelope& env = s.envelope;
    const std::string_view key = kv.key;
    auto ok = [](bool good) { return good ? KeyResult::Applied : KeyResult::Bad; };
    double v = 0;
    double w = 0;
    // Reads v only after the parse that fills it has run.
    auto setOpt = [&](std::optional<double>& target, bool good) {
        if (good) target = v;
        return ok(good);
    };
    if (key == "wave") {
        static const std::pair<std::string_view, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                                   {"square", Wave::Square},
                                                                   {"triangle", Wave::Triangle},
                                                                   {"saw", Wave::Saw},
                                                                   {"noise", Wave::Noise}};
        for (const auto& [name, wave] : kWaves) {
            if (kv.value == name) {
                s.wave = wave;
                return KeyResult::Applied;
            }
        }
        Fail("unknown wave " + Quote(kv.value) + " (sine, square, triangle, saw, noise)");
        return KeyResult::Bad;
    }
    if (key == "freq") return setOpt(p.freq, Frequency(kv, &v));
    if (key == "to") return setOpt(p.to, Frequency(kv, &v));
    if (key == "bend") return setOpt(p.bend, Number(kv, -48, 48, &v));
    // The lower bound keeps a glide from being zero seconds long.
    if (key == "glide") return setOpt(p.glide, Time(kv, 0.0001, kMaxSeconds, &v));
    if (key == "attack") return ok(Time(kv, 0, kMaxSeconds, &env.attack));
    if (key == "decay") return ok(Time(kv, 0, kMaxSeconds, &env.decay));
    if (key == "sustain") return ok(Number(kv, 0, 1, &env.sustain));
    if (key == "release") return ok(Time(kv, 0, kMaxSeconds, &env.release));
    if (key == "adsr") {
        const auto parts = Split(kv.value, ',');
        if (parts.size() != 4) {
            Fail("adsr= must be four values: attack,decay,sustain,release");
            return KeyResult::Bad;
        }
        // Filled part by part and copied over only when all four are good. The made-up keys below
        // let an error name the part at fault, such as "sustain=".
        Envelope e;
        const bool good = Time({"attack", parts[0]}, 0, kMaxSeconds, &e.attack) &&
                          Time({"decay", parts[1]}, 0, kMaxSeconds, &e.decay) &&
                          Number({"sustain", parts[2]}, 0, 1, &e.sustain) &&
                          Time({"release", parts[3]}, 0, kMaxSeconds, &e.release);
        if (good) env = e;
        return ok(good);
    }
    if (key == "vol") return ok(Number(kv, 0, 1, &s.volume));
    // All three keys share one filter slot, so a lowpass= on a line replaces the highpass= of its
    // voice, cutoff included.
    if (key == "lowpass" || key == "highpass" || key == "bandpass") {
        if (!Frequency(kv, &v)) return KeyResult::Bad;
        s.filter = key == "lowpass"    ? Filter::LowPass
                   : key == "highpass" ? Filter::HighPass
                                       : Filter::BandPass;
        s.cutoff = v;
        return KeyResult::Applied;
    }
    if (key == "cutoff_to") return setOpt(p.cutoffTo, Frequency(kv, &v));
    if (key == "q") return ok(Number(kv, 0.1, 30, &s.q));
    if (key == "vibrato") return ok(Pair(kv, 0, 50, 0, 12, &s.vibratoRate, &s.vibratoDepth));
    if (key == "tremolo") return ok(Pair(kv, 0, 200, 0, 1, &s.tremoloRate, &s.tremoloDepth));
    if (key == "duty") return ok(Number(kv, 0.01, 0.99, &s.duty));
    if (key == "fm") {
        const bool good = Pair(kv, 0, 32, 0, 50, &v, &w);
        if (good) {
            s.fmRatio = v;
            s.fmIndex = w;
        }
        return ok(good);
    }
    if (key == "jitter") return ok(Number(kv, 0, 0.9, &s.jitter));
    if (key == "gate") {
        const bool good = Number(kv, 0.01, 1, &v);
        if (good) p.gate = v;
        return ok(good);
    }
    return KeyResult::Unknown;
}

// Makes one event from the settings and appends it. `pitch` is a note's own frequency, or nullopt
// for tones and 'x' hits, which use freq=. The checks sit here because voice and line settings can
// be combined in ways that neither shows alone. `length` is the held time, without the release.
bool Parser::AddEvent(const Params& p, double start, double length, std::optional<double> pitch) {
    SoundEvent e = p.sound;
    const double nyquist = recipe_.sampleRate / 2.0;
    e.start = start;
    e.length = length;
    // A note's pitch wins over any freq= in its voice, so the same voice can serve both notes and
    // 'x' hits.
    const std::optional<double> freq = pitch ? pitch : p.freq;
    if (!freq && e.wave != Wave::Noise) return Fail("this sound needs a pitch: freq=");
    if (pitch && p.to) return Fail("to= sets the pitch of 'x' hits only; bend notes with bend=");
    if (p.to && p.bend) return Fail("give to= or bend=, not both");
    // Just noise can get here without a pitch; 0 then stands for "no freq= given", which Frequency
    // never yields.
    e.freq = freq.value_or(0);
    // Twelve semitones double the pitch: A4 at 440 Hz with bend=12 ends at 880 Hz, with bend=-12
    // at 220 Hz. With neither key the pitch stays put.
    e.freqTo = p.to ? *p.to : p.bend ? e.freq * std::pow(2.0, *p.bend / 12) : e.freq;
    if (e.wave == Wave::Noise) {
        if (e.freq > recipe_.sampleRate || e.freqTo > recipe_.sampleRate)
            return Fail("noise freq= is how often it changes, at most the sample rate");
        // Catches noise with to= but no freq=: there is no starting value to sweep from.
        if ((e.freq == 0) != (e.freqTo == 0)) return Fail("a noise sweep needs freq= and to=");
    } else if (e.freq >= nyquist || e.freqTo >= nyquist) {
        return Fail("pitch must stay below " + std::to_string(static_cast<int>(nyquist)) + " Hz");
    }
    e.glide = p.glide.value_or(length);
    if (p.cutoffTo && e.filter == Filter::None)
        return Fail("cutoff_to= needs lowpass=, highpass= or bandpass=");
    // Without cutoff_to= both ends are equal and the filter does not sweep.
    e.cutoffTo = p.cutoffTo.value_or(e.cutoff);
    // StateVariableFilter takes the tangent of pi * cutoff / rate, which blows up at half the
    // sample rate.
    if (e.cutoff >= nyquist || e.cutoffTo >= nyquist)
        return Fail("filter cutoff must stay below " + std::to_string(static_cast<int>(nyquist)) +
                    " Hz");
    const double end = start + length + e.envelope.release;
    if (end > kMaxSeconds) return Fail("sound ends at " + Seconds(end) + ", past the limit");
    if (recipe_.events.size() >= kMaxEvents) return Fail("too many sounds in one recipe");
    // Overlapping sounds each count in full. The limit on the end time alone would still let
    // thousands of long sounds pile up on the same minute.
    soundSeconds_ += length + e.envelope.release;
    if (soundSeconds_ > kMaxSoundSeconds)
        return Fail("more than " + Seconds(kMaxSoundSeconds) + " of sound in one recipe");
    // Uses the count before the push, so the first event has index 0. Adding or removing a sound
    // shifts the index, and so the noise, of each one after it.
    e.seed = MixSeed(seed_, static_cast<uint32_t>(recipe_.events.size()));
    recipe_.events.push_back(e);
    eventLines_.push_back(line_);
    return true;
}

bool Parser::VoiceLine(const std::vector<std::string_view>& words) {
    // A '=' in the second word means the name was left out and a setting stands in its place.
    if (words.size() < 2 || words[1].find('=') != std::string_view::npos)
        return Fail("'voice' needs a name: voice NAME key=value ...");
    const std::string_view name = words[1];
    // With no ':' or '=' in a name, a notes line can be cut at its first ':' and a name is never
    // taken for a setting.
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return Fail("voice name " + Quote(name) + " may use a-z, 0-9 and _ only");
    }
    if (voices_.find(name) != voices_.end()) return Fail("voice " + Quote(name) + " defined twice");
    std::vector<KeyValue> kvs;
    if (!SplitKeyValues(words, 2, &kvs)) return false;
    Voice voice;
    for (const auto& kv : kvs) {
        const KeyResult r = ApplyKey(voice.params, kv);
        if (r == KeyResult::Bad) return false;
        if (r == KeyResult::Unknown) return Fail("unknown key " + Quote(kv.key) + " for a voice");
    }
    // The key is a copy, since `name` merely views the line's text. Settings that do not fit
    // together are not noticed here but when a sound uses the voice.
    voices_.emplace(std::string(name), voice);
    return true;
}

// Adds one sound, or `repeat` of them spaced `every` seconds apart from start to start. Tones
// carry no tempo or cursor of their own and sit at an absolute time, 0 by default.
bool Parser::ToneLine(const std::vector<std::string_view>& words) {
    std::vector<KeyValue> kvs;
    if (!SplitKeyValues(words, 1, &kvs)) return false;
    Params params;
    // The voice is loaded in a pass of its own because it replaces all of params. That way
    // "vol=0.2 voice=pop" keeps its own volume, just as "voice=pop vol=0.2" does.
    for (const auto& kv : kvs) {
        if (kv.key != "voice") continue;
        const auto it = voices_.find(kv.value);
        if (it == voices_.end()) return Fail("unknown voice " + Quote(kv.value));
        params = it->second.params;
    }
    double at = 0;
    std::optional<double> dur;
    double every = 0;
    int repeat = 1;
    for (const auto& kv : kvs) {
        if (kv.key == "voice") continue;
        if (kv.key == "at") {
            if (!Time(kv, 0, kMaxSeconds, &at)) return false;
        } else if (kv.key == "dur") {
            double d = 0;
            if (!Time(kv, 0.0001, kMaxSeconds, &d)) return false;
            dur = d;
        } else if (kv.key == "every") {
            if (!Time(kv, 0.0001, kMaxSeconds, &every)) return false;
        } else if (kv.key == "repeat") {
            if (!Count(kv, &repeat)) return false;
        } else {
            const KeyResult r = ApplyKey(params, kv);
            if (r == KeyResult::Bad) return false;
            if (r == KeyResult::Unknown)
                return Fail("unknown key " + Quote(kv.key) + " for a tone");
        }
    }
    if (!dur) return Fail("a tone needs dur=");
    if (repeat > 1 && every <= 0) return Fail("repeat= needs every=");
    // Starts are multiplied out, not summed, so rounding does not build up: at=0.1 every=0.2
    // repeat=3 gives 0.1, 0.3 and 0.5 s.
    for (int i = 0; i < repeat; ++i) {
        if (!AddEvent(params, at + i * every, *dur, std::nullopt)) return false;
    }
    return true;
}

// Reads "notes VOICE key=value ... : tokens" and lays the tokens end to end from the voice's
// cursor. A token is a note, a chord joined with '+', 'r' or 'x', with an optional "/beats" that
// defaults to 1.
bool Parser::NotesLine(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return Fail("expected ':' before the notes: notes VOICE key=value ...: C4/1 E4/1");
    const auto head = Words(text.substr(0, colon));
    const auto tokens = Words(text.substr(colon + 1));
    if (head.size() < 2) return Fail("'notes' needs a voice name");
    const auto it = voices_.find(head[1]);
    if (it == voices_.end())
        return Fail("unknown voice " + Quote(head[1]) + " (define it with a 'voice' line first)");
    if (tempo_ <= 0) return Fail("notes need a 'tempo' line before them");
    std::vector<KeyValue> kvs;
    if (!SplitKeyValues(head, 2, &kvs)) return false;
    // The voice is a reference so that its cursor moves on for its next line; the settings are a
    // copy, so keys given here end with this line.
    Voice& voice = it->second;
    Params params = voice.params;
    int times = 1;
    for (const auto& kv : kvs) {
        if (kv.key == "at") {
            // Moves the cursor itself, so later lines of this voice carry on from the new place.
            // Without at= the line starts where the last one stopped.
            if (!Time(kv, 0, kMaxSeconds, &voice.cursor)) return false;
        } else if (kv.key == "times") {
            if (!Count(kv, &times)) return false;
        } else {
            const KeyResult r = ApplyKey(params, kv);
            if (r == KeyResult::Bad) return false;
            if (r == KeyResult::Unknown) return Fail("unknown key " + Quote(kv.key) + " for notes");
        }
    }
    if (tokens.empty()) return Fail("no notes after ':'");
    const double beat = 60.0 / tempo_;
    // The cursor is not reset between rounds, so each repeat follows straight on from the one
    // before.
    for (int t = 0; t < times; ++t) {
        for (const std::string_view token : tokens) {
            if (token == "|") continue; // bar line, for the reader
            const auto parts = Split(token, '/');
            double beats = 1;
            if (parts.size() > 2) return Fail("bad note " + Quote(token));
            if (parts.size() == 2) {
                const auto b = ParseNumber(parts[1]);
                if (!b || *b <= 0 || *b > 64)
                    return Fail("note length " + Quote(parts[1]) + " must be 0 to 64 beats");
                beats = *b;
            }
            const double start = voice.cursor;
            // At tempo 120 a beat is 0.5 s, so C4/2 with the default gate of 0.9 is held for 0.9 s
            // while the cursor moves 1 s. The release comes after the held part and may overlap
            // the next note.
            const double held = beats * beat * params.gate;
            voice.cursor += beats * beat;
            // A rest has already done its work by moving the cursor.
            if (parts[0] == "r") continue;
            if (parts[0] == "x") {
                if (!AddEvent(params, start, held, std::nullopt)) return false;
                continue;
            }
            // Every note of a chord gets the same start and length: C4+E4+G4 becomes three events,
            // each counting towards the limits.
            for (const std::string_view name : Split(parts[0], '+')) {
                const auto freq = NoteFrequency(name);
                if (!freq)
                    return Fail("unknown note " + Quote(name) +
                                " (like C4, F#3, Bb5; r rests, x hits the voice's own pitch)");
                if (!AddEvent(params, start, held, *freq)) return false;
            }
        }
    }
    return true;
}

// Runs the checks that need the whole recipe, since loop and length may stand anywhere, even after
// the sounds.
std::optional<Recipe> Parser::Finish() {
    if (recipe_.events.empty()) {
        // Set directly, not through Fail, because no single line is to blame.
        error_ = name_ + ": the recipe has no sounds (tone or notes lines)";
        return std::nullopt;
    }
    if (recipe_.loop && recipe_.length <= 0) {
        // Points the message at the loop line instead of the last line read.
        line_ = loopLine_;
        Fail("'loop' needs a 'length' line");
        return std::nullopt;
    }
    if (recipe_.length > 0) {
        for (size_t i = 0; i < recipe_.events.size(); ++i) {
            // Only the start has to lie inside the clip; a sound that rings on past the end is
            // accepted.
            if (recipe_.events[i].start >= recipe_.length) {
                line_ = eventLines_[i];
                Fail("sound starts at " + Seconds(recipe_.events[i].start) +
                     ", not before the end of the clip at " + Seconds(recipe_.length));
                return std::nullopt;
            }
        }
    }
    return recipe_;
}

} // namespace

std::optional<Recipe> ParseRecipe(std::string_view text, const std::string& name,
                                  std::string* error) {
    Parser parser(name);
    int number = 1;
    size_t start = 0;
    // With <=, empty text and the piece after a final newline still count as one empty line, which
    // Line accepts. On the last line end equals the size, so start moves past it and the loop
    // ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (!parser.Line(number, text.substr(start, end - start))) {
            if (error) *error = parser.Error();
            return std::nullopt;
        }
        start = end + 1;
        ++number;
    }
    auto recipe = parser.Finish();
    // `error` may be null, in which case the caller learns just that parsing failed.
    if (!recipe && error) *error = parser.Error();
    return recipe;
}

// Passes the path on as the recipe's name, so messages read "path:line: what is wrong".
std::optional<Recipe> LoadRecipe(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open the recipe";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRecipe(text.str(), path, error);
}

} // namespace zb::synth
