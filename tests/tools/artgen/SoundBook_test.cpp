/*
 * Renders small sound descriptions written inside the tests and measures the raw samples that come
 * back. Pitch is checked by counting sign changes over a stretch of samples, so most expected
 * numbers are 2 * seconds * frequency with a small tolerance. The tests go from single voices to
 * music loops and seeded noise, and end with descriptions that must be refused with the right
 * place and message.
 */
#include "SoundBook.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/ContentError.h"

namespace bh::artgen {
namespace {

using nlohmann::json;

// Counts the sign changes between neighbours in [from, to). Zero counts as not negative, so
// silence gives 0. A sine changes sign twice a cycle: 441 Hz over one second gives 882. The end
// must not exceed the size of s.
int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(SoundBook, VoicesHaveTheirPitchLengthAndEnvelope) {
  const json d = json::parse(R"({"sampleRate": 22050, "effects": [
      {"name": "tone", "voices": [{"wave": "sine", "freq": 441, "length": 1.0, "volume": 0.5, "attack": 0.01, "release": 0.1}]},
      {"name": "sweep", "voices": [{"wave": "square", "freq": [200, 800], "length": 1.0, "volume": 0.5}]},
      {"name": "late", "voices": [{"wave": "sine", "freq": 300, "start": 0.5, "length": 0.25}]}]})");
  const auto out = SoundBook::Render(d, "s.json");
  ASSERT_EQ(out.size(), 3u);
  const auto& tone = out[0].samples;
  EXPECT_NEAR(static_cast<double>(tone.size()), 22050, 2);
  EXPECT_NEAR(ZeroCrossings(tone, 0, tone.size()), 882, 3);
  float peak = 0;
  for (float v : tone) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.5f, 0.01f);
  EXPECT_LT(std::fabs(tone.front()), 0.01f);
  // Looks at the last sample but one, where the 0.1 s release has almost reached zero.
  EXPECT_LT(std::fabs(tone[tone.size() - 2]), 0.01f) << "released to silence";

  // An exponential slide from 200 to 800 Hz is at 400 Hz half-way.
  const auto& sweep = out[1].samples;
  // The first window is the opening 0.1 s, where the slide has only just left 200 Hz. The second
  // runs from 0.45 s to 0.55 s, around the half-way point, and expects 80 crossings. A
  // straight-line slide would be at 500 Hz there and give about 100, outside the tolerance of 8.
  const int early = ZeroCrossings(sweep, 0, 2205), middle = ZeroCrossings(sweep, 9922, 12128);
  EXPECT_NEAR(early, 2 * 0.1 * 210, 8);
  EXPECT_NEAR(middle, 2 * 0.1 * 400, 8);

  const auto& late = out[2].samples;
  EXPECT_NEAR(static_cast<double>(late.size()), 0.75 * 22050, 2);
  // The voice starts at 0.5 s, which is sample 11025, so the check stops a little short of it.
  // ASSERT ends the test at the first wrong sample and avoids thousands of reports.
  for (std::size_t i = 0; i < 11000; ++i) ASSERT_EQ(late[i], 0.0f) << "silent before its start, sample " << i;
}

TEST(SoundBook, MusicLoopsAndWrapsItsTail) {
  // Five steps of 0.25 s; a held note lasts for its holds.
  const json d = json::parse(R"({"music": [{"name": "m", "bpm": 60, "stepsPerBeat": 4, "tracks": [
      {"wave": "sine", "volume": 0.5, "gate": 1.0, "release": 0, "attack": 0, "notes": ". . . A4 -"}]}]})");
  const auto out = SoundBook::Render(d, "s.json");
  ASSERT_EQ(out.size(), 1u);
  const auto& m = out[0].samples;
  // At 60 bpm and 4 steps a beat one step is 0.25 s. Five of them make 27562.5 samples, which
  // lround takes up to 27563.
  ASSERT_EQ(m.size(), static_cast<std::size_t>(std::lround(5 * 0.25 * 22050)));
  // A4 (440 Hz) plays from step 3 for two steps: 0.75 s .. 1.25 s = the loop's end.
  EXPECT_NEAR(ZeroCrossings(m, 16538, m.size()), 2 * 0.5 * 440, 4);
  EXPECT_EQ(ZeroCrossings(m, 0, 16000), 0);

  // Four steps make a loop of one second. The note starts at 0.75 s and its own length of 0.5 s
  // carries it to 1.25 s, so the last 0.25 s belongs at samples 0 to 5512 of the loop.
  const json wrap = json::parse(R"({"music": [{"name": "w", "bpm": 60, "stepsPerBeat": 4, "tracks": [
      {"wave": "sine", "volume": 0.5, "gate": 1.0, "length": 0.5, "attack": 0, "release": 0, "notes": ". . . A4"}]}]})");
  const auto wrapped = SoundBook::Render(wrap, "s.json");
  const auto& w = wrapped[0].samples;
  ASSERT_EQ(w.size(), 22050u);
  EXPECT_NEAR(ZeroCrossings(w, 0, 5512), 2 * 0.25 * 440, 4) << "the tail continues at the loop's start";
  // Between the end of the wrapped tail and the note's start near sample 16537 nothing may sound.
  EXPECT_EQ(ZeroCrossings(w, 5600, 16500), 0);
}

TEST(SoundBook, NoiseIsSeededByName) {
  // The two voices are identical, so only the name can make their noise differ. Rendering twice
  // shows that no random state carries over from one call to the next.
  const json d = json::parse(R"({"effects": [
      {"name": "a", "voices": [{"wave": "noise", "freq": 8000, "length": 0.1}]},
      {"name": "b", "voices": [{"wave": "noise", "freq": 8000, "length": 0.1}]}]})");
  const auto first = SoundBook::Render(d, "s.json"), second = SoundBook::Render(d, "s.json");
  EXPECT_EQ(first[0].samples, second[0].samples);
  EXPECT_NE(first[0].samples, first[1].samples);
}

TEST(SoundBook, ErrorsNameTheEntry) {
  struct Case {
    const char* description;
    const char* place;
    const char* message;
  };
  // In each case one thing is wrong and the place is the path to it. The fifth shows that effects
  // and music share one set of names. In the seventh, tracks of three and two steps clash because
  // 2 does not divide 3.
  const Case cases[] = {
      {R"({"effects": [{"name": "a", "voices": [{"wave": "bell"}]}]})", "/effects/0/voices/0/wave", "unknown wave"},
      {R"({"effects": [{"name": "a", "voices": []}]})", "/effects/0", "voices"},
      {R"({"effects": [{"name": "a", "voices": [{"freq": -3}]}]})", "/effects/0/voices/0/freq", "0 to 11000"},
      {R"({"effects": [{"name": "a", "voices": [{"length": 0}]}]})", "/effects/0/voices/0/length", "above 0"},
      {R"({"effects": [{"name": "a", "voices": [{}]}], "music": [{"name": "a", "tracks": [{"notes": "C4"}]}]})", "/music/0/name", "twice"},
      {R"({"music": [{"name": "m", "tracks": [{"notes": "C4 H4"}]}]})", "/music/0/tracks/0/notes", "bad note \"H4\""},
      {R"({"music": [{"name": "m", "tracks": [{"notes": "C4 D4 E4"}, {"notes": "C4 D4"}]}]})", "/music/0/tracks/1/notes", "do not divide"},
      {R"({"effects": [{"name": "a", "resource": "SE/../x", "voices": [{}]}]})", "/effects/0/resource", "folders and a name"},
      {R"({"effects": [{"name": "a", "resource": "Punch", "voices": [{}]}]})", "/effects/0/resource", "needs a folder"},
      {R"({"effects": [{"name": "a", "resource": "sound/b", "voices": [{}]}]})", "/effects/0/resource", "other than"},
      {R"({"effects": [{"name": "a", "resource": "SE/P", "voices": [{}]}, {"name": "b", "resource": "SE/P", "voices": [{}]}]})",
       "/effects/1/resource", "twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    try {
      (void)SoundBook::Render(json::parse(c.description), "snd.json");
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.place, c.place);
      // The place must match exactly, the message only has to contain the fragment, so its wording
      // can grow without breaking the test.
      EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    }
  }
}

}  // namespace
}  // namespace bh::artgen
