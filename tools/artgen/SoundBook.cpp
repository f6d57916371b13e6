// Effects are sums of voices; a voice is one oscillator (sine, square, triangle, saw or
// noise) whose pitch slides exponentially from its first to its last frequency, shaped by
// a linear attack, an exponential decay and a linear release. Music is a set of tracks of
// equal step count; each note is a voice, and notes that ring past the end of the loop wrap
// to its start so the loop joins without a click. Noise comes from a generator seeded by
// the sound's name: the same description always gives the same bytes.
#include "SoundBook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>

#include "platform/core/ContentError.h"

namespace bh::artgen {

using nlohmann::json;

namespace {

constexpr double TWO_PI = 6.283185307179586;
// Limits a voice, a whole effect and a music loop alike, and with them the buffers: 60 s at the
// top rate of 96000 Hz is 5,760,000 samples.
constexpr int MAX_SECONDS = 60;

// Carries the file name into error messages. It holds a reference, so it must not outlive the
// string given to Render.
struct Ctx {
  const std::string& file;
  [[noreturn]] void Fail(const std::string& where, const std::string& msg) const {
    throw ContentError(file, where, msg);
  }
};

// A missing key gives the fallback, but a key with another type, null included, is an error that
// names its path.
double Num(const json& j, const char* key, double fallback, const Ctx& c, const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j.at(key).is_number()) c.Fail(where + "/" + key, "expected a number");
  return j.at(key).get<double>();
}

enum class Wave { Sine, Square, Triangle, Saw, Noise };

Wave WaveOf(const json& j, const Ctx& c, const std::string& where) {
  const std::string w = j.value("wave", "sine");
  if (w == "sine") return Wave::Sine;
  if (w == "square") return Wave::Square;
  if (w == "triangle") return Wave::Triangle;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  // Fail does not return, so no value is needed after it.
  c.Fail(where + "/wave", "unknown wave \"" + w + "\" (sine, square, triangle, saw, noise)");
}

// The values here apply when a description leaves a key out. Times are in seconds; decay is a rate
// per second, and 0 means none.
struct Voice {
  Wave wave = Wave::Sine;
  double f0 = 440, f1 = 440;
  double length = 0.1, volume = 0.5;
  double attack = 0.005, decay = 0, release = 0.02, duty = 0.5;
  double vibratoRate = 0, vibratoDepth = 0;  ///< Hz, semitones
};

// Reads one voice, used for effects and as the base of each music track. A single frequency holds
// steady, a pair slides.
Voice VoiceOf(const json& j, const Ctx& c, const std::string& where) {
  if (!j.is_object()) c.Fail(where, "expected a voice object");
  Voice v;
  v.wave = WaveOf(j, c, where);
  if (j.contains("freq")) {
    const json& f = j.at("freq");
    if (f.is_number()) {
      v.f0 = v.f1 = f.get<double>();
    } else if (f.is_array() && f.size() == 2 && f[0].is_number() && f[1].is_number()) {
      v.f0 = f[0].get<double>();
      v.f1 = f[1].get<double>();
    } else {
      c.Fail(where + "/freq", "expected a frequency or [from, to]");
    }
    // Zero must be refused because AddVoice divides by f0 and raises the ratio to a power. The
    // upper limit lies just under half the default sample rate of 22050.
    if (v.f0 <= 0 || v.f1 <= 0 || v.f0 > 11000 || v.f1 > 11000) c.Fail(where + "/freq", "frequencies are 0 to 11000 Hz");
  }
  v.length = Num(j, "length", v.length, c, where);
  v.volume = Num(j, "volume", v.volume, c, where);
  v.attack = Num(j, "attack", v.attack, c, where);
  v.decay = Num(j, "decay", v.decay, c, where);
  v.release = Num(j, "release", v.release, c, where);
  v.duty = Num(j, "duty", v.duty, c, where);
  if (j.contains("vibrato")) {
    const json& vb = j.at("vibrato");
    if (!vb.is_array() || vb.size() != 2 || !vb[0].is_number() || !vb[1].is_number())
      c.Fail(where + "/vibrato", "expected [rate Hz, depth semitones]");
    v.vibratoRate = vb[0].get<double>();
    v.vibratoDepth = vb[1].get<double>();
  }
  if (v.length <= 0 || v.length > MAX_SECONDS) c.Fail(where + "/length", "length must be above 0 and at most 60 s");
  return v;
}

class Noise {
 public:
  // An xorshift state of zero would stay zero for ever, so a zero seed is replaced.
  explicit Noise(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  double Next() {  // xorshift64*: -1..1
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t r = state_ * 2685821657736338717ull;
    // The shift leaves 53 bits, as many as a double holds exactly. Dividing by 2^52 gives 0 to
    // just under 2, hence -1 to just under 1.
    return static_cast<double>(r >> 11) / static_cast<double>(1ull << 52) - 1.0;
  }

 private:
  std::uint64_t state_;
};

// Xors in each byte and multiplies. std::hash would not do, as its values are left to the library.
// Changing a constant here changes the noise in generated sounds.
std::uint64_t SeedOf(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  // Unsigned, so a byte above 127 hashes the same whether or not plain char is signed.
  for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
  return h;
}

// Adds a voice into `out` from sample `start`; past the end it wraps when `wrap` is set,
// else the buffer must already be long enough.
void AddVoice(std::vector<double>& out, std::size_t start, const Voice& v, int rate, Noise& noise, bool wrap) {
  // 0.1 s at 22050 Hz is 2205 samples.
  const std::size_t n = static_cast<std::size_t>(std::lround(v.length * rate));
  double phase = 0, held = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Runs from 0 on the first sample to exactly 1 on the last, so the slide ends on f1. A voice
    // of one sample would divide by zero.
    const double k = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    // Equal times cover equal musical intervals: from 440 to 880 Hz the middle is about 622 Hz,
    // not 660.
    double f = v.f0 * std::pow(v.f1 / v.f0, k);
    // Depth is in semitones: a depth of 1 swings the pitch by a factor of up to 2^(1/12), about
    // 1.059, either way.
    if (v.vibratoDepth != 0) f *= std::pow(2.0, v.vibratoDepth * std::sin(TWO_PI * v.vibratoRate * t) / 12.0);
    // Kept so that the noise case can see the phase wrap. It draws one new value per cycle: at 100
    // Hz and a rate of 22050 each value is held for about 220 samples.
    const double prev = phase;
    // Phase is summed step by step because the pitch changes. Working it out as frequency times
    // time would jump whenever the frequency moved. It stays in 0 to 1.
    phase += f / rate;
    phase -= std::floor(phase);
    double s = 0;
    switch (v.wave) {
      case Wave::Sine: s = std::sin(TWO_PI * phase); break;
      case Wave::Square: s = phase < v.duty ? 1.0 : -1.0; break;
      // Phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1.
      case Wave::Triangle: s = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
      case Wave::Saw: s = 2.0 * phase - 1.0; break;
      case Wave::Noise:
        // Sample-and-hold at the voice's frequency: low values rumble, high values hiss.
        if (i == 0 || phase < prev) held = noise.Next();
        s = held;
        break;
    }
    // Decay 5 leaves e^-1, about 0.37, after 0.2 s. Attack and release multiply onto this, so in a
    // short voice they may overlap.
    double env = v.decay > 0 ? std::exp(-v.decay * t) : 1.0;
    if (v.attack > 0 && t < v.attack) env *= t / v.attack;
    const double left = v.length - t;
    // With length 0.1 and release 0.02, the sample at 0.09 s has 0.01 s left and is halved.
    if (v.release > 0 && left < v.release) env *= std::max(0.0, left / v.release);
    std::size_t at = start + i;
    if (at >= out.size()) {
      if (!wrap) break;
      // A remainder, not one subtraction, so a voice longer than the loop can go round several
      // times and add onto itself.
      at %= out.size();
    }
    out[at] += s * env * v.volume;
  }
}

std::vector<float> Finish(const std::vector<double>& mix, double master) {
  std::vector<float> out(mix.size());
  // Clamps after the master volume. Voices that sum to 1.5 pass intact at volume 0.5 as 0.75,
  // while clamping the sum first would flatten them to 0.5.
  for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(std::clamp(mix[i] * master, -1.0, 1.0));
  return out;
}

// "C5", "F#3", "Bb4" → Hz; 0 when the token is not a note.
double NoteHz(const std::string& tok) {
  // Semitones above C, since octave numbers change at C and not at A.
  static constexpr int SEMI[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (tok.size() < 2 || tok[0] < 'A' || tok[0] > 'G') return 0;
  int semi = SEMI[tok[0] - 'A'];
  std::size_t i = 1;
  if (tok[i] == '#') ++semi, ++i;
  else if (tok[i] == 'b') --semi, ++i;
  // The octave is required and made of digits alone, so "C#" and "C-1" are refused.
  if (i >= tok.size() || tok.find_first_not_of("0123456789", i) != std::string::npos) return 0;
  const int octave = std::stoi(tok.substr(i));
  // A4 is 12 * 5 + 9 = 69, which gives 440 Hz. Bb4 is 12 * 5 + 10 = 70, about 466 Hz. Cb4 has semi
  // -1 and lands on 59, the same pitch as B3.
  const int midi = 12 * (octave + 1) + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Splits on any run of white space, so notes may be lined up freely. A blank text gives an empty
// list, which RenderMusic refuses.
std::vector<std::string> Tokens(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// Checks and reads the voices first, because the buffer must be long enough for them before any is
// mixed in.
RenderedSound RenderEffect(const json& e, int rate, const Ctx& c, const std::string& where, const std::string& name) {
  if (!e.contains("voices") || !e.at("voices").is_array() || e.at("voices").empty())
    c.Fail(where, "an effect needs a non-empty \"voices\" list");
  std::vector<Voice> voices;
  std::vector<double> starts;
  double end = 0;
  for (std::size_t i = 0; i < e.at("voices").size(); ++i) {
    const std::string w = where + "/voices/" + std::to_string(i);
    voices.push_back(VoiceOf(e.at("voices")[i], c, w));
    starts.push_back(Num(e.at("voices")[i], "start", 0, c, w));
    if (starts.back() < 0) c.Fail(w + "/start", "start must not be negative");
    // The voice that ends last sets the length, wherever it stands in the list.
    end = std::max(end, starts.back() + voices.back().length);
  }
  if (end > MAX_SECONDS) c.Fail(where, "an effect is at most 60 s long");
  // The spare sample covers rounding. A start and a length of 1.5 samples each round to 2 and 2,
  // four in all, while their sum rounds to 3.
  std::vector<double> mix(static_cast<std::size_t>(std::lround(end * rate)) + 1, 0.0);
  // The voices share one generator in list order, so adding or moving a noise voice changes the
  // noise of those after it.
  Noise noise(SeedOf(name));
  for (std::size_t i = 0; i < voices.size(); ++i)
    AddVoice(mix, static_cast<std::size_t>(std::lround(starts[i] * rate)), voices[i], rate, noise, false);
  return {name, rate, Finish(mix, Num(e, "volume", 1, c, where)), {}};
}

// Works in two passes: the tracks are split and measured first, since the longest sets the loop
// length, and then the notes are mixed into a buffer of exactly that length.
RenderedSound RenderMusic(const json& m, int rate, const Ctx& c, const std::string& where, const std::string& name) {
  const double bpm = Num(m, "bpm", 120, c, where);
  const double perBeat = Num(m, "stepsPerBeat", 4, c, where);
  if (bpm <= 0 || perBeat <= 0) c.Fail(where, "bpm and stepsPerBeat must be positive");
  // At 120 bpm and 4 steps per beat a step lasts 0.125 s.
  const double step = 60.0 / bpm / perBeat;
  if (!m.contains("tracks") || !m.at("tracks").is_array() || m.at("tracks").empty())
    c.Fail(where, "music needs a non-empty \"tracks\" list");
  std::vector<std::vector<std::string>> tracks;
  std::size_t steps = 0;
  for (std::size_t i = 0; i < m.at("tracks").size(); ++i) {
    const json& t = m.at("tracks")[i];
    if (!t.is_object() || !t.contains("notes") || !t.at("notes").is_string())
      c.Fail(where + "/tracks/" + std::to_string(i), "a track needs \"notes\"");
    tracks.push_back(Tokens(t.at("notes").get<std::string>()));
    if (tracks.back().empty()) c.Fail(where + "/tracks/" + std::to_string(i) + "/notes", "no notes");
    steps = std::max(steps, tracks.back().size());
  }
  // Shorter tracks repeat to fill the loop and must fit a whole number of times: 4 steps go into
  // 16, 6 do not and would be cut off.
  for (std::size_t i = 0; i < tracks.size(); ++i)
    if (steps % tracks[i].size() != 0)
      c.Fail(where + "/tracks/" + std::to_string(i) + "/notes",
             "its " + std::to_string(tracks[i].size()) + " steps do not divide the loop's " + std::to_string(steps));
  const double loopSeconds = steps * step;
  if (loopSeconds > MAX_SECONDS) c.Fail(where, "a loop is at most 60 s long");
  // 64 steps of 0.125 s make 8 s, or 176400 samples at 22050 Hz. There is no spare sample as for
  // effects, since an extra one would delay each repeat.
  std::vector<double> mix(static_cast<std::size_t>(std::lround(loopSeconds * rate)), 0.0);
  Noise noise(SeedOf(name));
  for (std::size_t ti = 0; ti < tracks.size(); ++ti) {
    const json& t = m.at("tracks")[ti];
    const std::string tw = where + "/tracks/" + std::to_string(ti);
    json withLength = t;
    // A track without its own length is checked with one step here; each note then sets its real
    // length below.
    if (!withLength.contains("length")) withLength["length"] = step;
    Voice base = VoiceOf(withLength, c, tw);
    const double gate = Num(t, "gate", 0.9, c, tw);
    const std::vector<std::string>& notes = tracks[ti];
    for (std::size_t s = 0; s < steps; ++s) {
      const std::string& tok = notes[s % notes.size()];
      // A hold makes no sound itself, as the note before it has already counted it. A hold at the
      // start of a track extends the note at its end.
      if (tok == "." || tok == "-") continue;
      // A note lasts for itself plus the holds ("-") that follow it.
      std::size_t held = 1;
      while (held < notes.size() && notes[(s + held) % notes.size()] == "-") ++held;
      Voice v = base;
      // "x" plays the voice at its own frequency, slide included, which suits drums. A named note
      // replaces both ends and so holds a steady pitch.
      if (tok != "x") {
        const double hz = NoteHz(tok);
        if (hz <= 0) c.Fail(tw + "/notes", "bad note \"" + tok + "\" (e.g. C5, F#3, Bb4, x, ., -)");
        v.f0 = v.f1 = hz;
      }
      // "C5 - - ." covers 3 steps: 3 * 0.125 * 0.9 = 0.3375 s, leaving a short gap before the next
      // step. A track with its own length keeps it whatever the holds.
      if (!t.contains("length")) v.length = held * step * gate;
      // Each start is worked out from the step number and rounded once, so rounding errors do not
      // add up along the loop.
      AddVoice(mix, static_cast<std::size_t>(std::lround(s * step * rate)), v, rate, noise, true);
    }
  }
  return {name, rate, Finish(mix, Num(m, "volume", 1, c, where)), {}};
}

// The name becomes a file name and the noise seed, so renaming a sound also changes its noise.
// With no slash or dot allowed, the file stays inside the sound folder.
std::string EntryName(const json& e, const Ctx& c, const std::string& where) {
  if (!e.is_object() || !e.contains("name") || !e.at("name").is_string()) c.Fail(where, "missing \"name\"");
  const std::string n = e.at("name").get<std::string>();
  const bool ok = !n.empty() && std::all_of(n.begin(), n.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
  });
  if (!ok) c.Fail(where + "/name", "names use a-z, 0-9 and _ only: \"" + n + "\"");
  return n;
}

// A resource path of folders and a name ("SE/Enemy/Boss/Punch"); it may not reach into the
// generator's own sprites/ and sound/ folders, which are pruned by name.
std::string EntryResource(const json& e, const Ctx& c, const std::string& where) {
  if (!e.contains("resource")) return {};
  const std::string at = where + "/resource";
  if (!e.at("resource").is_string()) c.Fail(at, "expected a text");
  const std::string r = e.at("resource").get<std::string>();
  std::size_t parts = 0, from = 0;
  // "SE/Punch" gives "SE", then "Punch", so parts is 2. An empty part catches a leading, trailing
  // or doubled slash. Dots are refused, which rules out ".." as well as a file extension.
  for (;;) {
    const std::size_t slash = r.find('/', from);
    const std::string part = r.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    const bool ok = !part.empty() && std::all_of(part.begin(), part.end(), [](char ch) {
      return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    });
    if (!ok) c.Fail(at, "a resource path is folders and a name of A-Z, a-z, 0-9 and _, split by /: \"" + r + "\"");
    ++parts;
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  const std::string top = r.substr(0, r.find('/'));
  if (parts < 2 || top == "sprites" || top == "sound")
    c.Fail(at, "a resource path needs a folder other than sprites/ or sound/: \"" + r + "\"");
  return r;
}

}  // namespace

std::vector<RenderedSound> SoundBook::Render(const json& d, const std::string& file) {
  Ctx c{file};
  if (!d.is_object()) c.Fail("/", "expected an object with \"effects\" and \"music\"");
  const int rate = static_cast<int>(Num(d, "sampleRate", 22050, c, ""));
  if (rate < 8000 || rate > 96000) c.Fail("/sampleRate", "sample rate must be 8000 to 96000");
  std::vector<RenderedSound> out;
  // Shared by both sections, because effects and music are written to the same folder and would
  // overwrite each other.
  std::set<std::string> names, resources;
  for (const char* section : {"effects", "music"}) {
    // Either section may be left out; with neither, the result is an empty list.
    if (!d.contains(section)) continue;
    const json& list = d.at(section);
    if (!list.is_array()) c.Fail(std::string("/") + section, "expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = std::string("/") + section + "/" + std::to_string(i);
      const std::string name = EntryName(list[i], c, where);
      if (!names.insert(name).second) c.Fail(where + "/name", "\"" + name + "\" is defined twice");
      const std::string resource = EntryResource(list[i], c, where);
      if (!resource.empty() && !resources.insert(resource).second)
        c.Fail(where + "/resource", "\"" + resource + "\" is given twice");
      out.push_back(std::string(section) == "effects" ? RenderEffect(list[i], rate, c, where, name)
                                                      : RenderMusic(list[i], rate, c, where, name));
      // Both renderers leave the resource empty, so it is filled in here.
      out.back().resource = resource;
    }
  }
  return out;
}

// Writes a 44-byte header and then the samples, low byte first by shifting, so the result does not
// depend on the machine's byte order.
std::string EncodeWav(const RenderedSound& sound) {
  std::string out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  out += "RIFF";
  // Counts what follows this field: the 36 remaining header bytes and the data. 2205 samples make
  // 4410 data bytes, 4446 here and a file of 4454.
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  // Size of the format block for plain PCM, from the format tag to the bits per sample.
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(sound.sampleRate));
  // Bytes per second, then bytes per sample frame, then bits per sample. These must change
  // together with the channel count or the sample size.
  u32(static_cast<std::uint32_t>(sound.sampleRate) * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(dataBytes);
  for (float s : sound.samples) {
    // Scaling by 32767 both ways keeps the result within 16 bits. -0.5 becomes -16383.5, rounds to
    // -16384 and is stored as the bytes 00 C0.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

}  // namespace bh::artgen
