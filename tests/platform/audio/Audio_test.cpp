/*
 * Plays a short clip through AudioSource components and checks what the audio system hands to a
 * recording backend. Two records matter: the event list, which holds starts and stops, and the
 * last frame, which lists the voices sounding with their volume and filter state. The frame is
 * filled in by stepping the world, so tests step before they read voices, while isPlaying can be
 * read at once.
 */
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace bh::test {

class AudioTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld();
  }
  RecordingAudioBackend& Recorder() {
    // The cast is unchecked: it holds only while the test world runs its audio system on the
    // recording backend.
    return static_cast<RecordingAudioBackend&>(world().GetSubsystem<AudioSystem>()->backend());
  }
  AudioSource& Source(const std::string& name) {
    auto& s = world().CreateObject(name).AddComponent<AudioSource>();
    s.clip.path = "sound/beep";
    return s;
  }
};

TEST_F(AudioTest, ClipIsMeasuredFromItsFile) {
  const AudioClipInfo& c = world().GetSubsystem<AudioSystem>()->Clip(world(), "sound/beep");
  ASSERT_TRUE(c.loaded());
  EXPECT_FLOAT_EQ(c.length, 0.5f);
  EXPECT_EQ(c.sampleRate, 8000);
}

TEST_F(AudioTest, GeneratedSoundsAreFoundOutsideTheContentFolderButNothingEscapesThem) {
  auto* audio = world().GetSubsystem<AudioSystem>();
  const AudioClipInfo& generated = audio->Clip(world(), "sound/coin_pickup");
  ASSERT_TRUE(generated.loaded());
  EXPECT_GT(generated.length, 0.0f);
  // Spells the clip that has just loaded with a ".." in the path, so the refusal comes from the
  // form of the path and not from an absent file.
  EXPECT_FALSE(audio->Clip(world(), "sound/../sound/coin_pickup").loaded());
  EXPECT_FALSE(audio->Clip(world(), "sound/no_such_clip").loaded());
  EXPECT_FALSE(audio->Clip(world(), "/tmp/anything").loaded());
}

TEST_F(AudioTest, PlayRunsForTheClipLengthAndLoopKeepsGoing) {
  auto& once = Source("fx");
  auto& music = Source("music");
  music.loop = true;
  once.Play();
  music.Play();
  EXPECT_TRUE(once.isPlaying());
  // 20 frames are 0.33 s, inside the 0.5 s clip; 15 more make 0.58 s, past its end.
  Step(20);
  EXPECT_TRUE(once.isPlaying());
  Step(15);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  // Two plays and the explicit stop of the music. The effect that ran out by itself adds no event.
  ASSERT_EQ(Recorder().events().size(), 3u);
  EXPECT_EQ(Recorder().events()[0].kind, AudioEventKind::Play);
  EXPECT_EQ(Recorder().events()[1].loop, true);
  EXPECT_EQ(Recorder().events()[2].kind, AudioEventKind::Stop);
  EXPECT_EQ(Recorder().events()[2].source, "music");
}

TEST_F(AudioTest, OneShotsLayerOverTheClipWithTheirVolumeScale) {
  auto& s = Source("fx");
  s.volume = 0.8f;
  s.PlayOneShot(AssetRef{"sound/beep"}, 0.5f);
  s.PlayOneShot(AssetRef{"sound/beep"});
  EXPECT_TRUE(s.isPlaying());
  Step();
  ASSERT_EQ(Recorder().lastFrame().voices.size(), 2u);
  // Source volume 0.8 times the shot's scale 0.5 gives 0.4.
  EXPECT_FLOAT_EQ(Recorder().lastFrame().voices[0].volume, 0.4f);
  EXPECT_TRUE(Recorder().lastFrame().voices[0].oneShot);
  // Together with the first step this is 36 frames or 0.6 s, so both half-second shots have ended.
  Step(35);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(Recorder().lastFrame().voices.empty());
}

TEST_F(AudioTest, LowPassSwitchReachesTheBackend) {
  auto& music = Source("music");
  music.loop = true;
  auto& filter = music.gameObject().AddComponent<AudioLowPassFilter>();
  music.Play();
  Step();
  ASSERT_EQ(Recorder().lastFrame().voices.size(), 1u);
  EXPECT_TRUE(Recorder().lastFrame().voices[0].lowPass);
  filter.SetEnabled(false);
  // The switch shows in the voices only after another frame has been recorded.
  Step();
  EXPECT_FALSE(Recorder().lastFrame().voices[0].lowPass);
}

TEST_F(AudioTest, MissingClipIsLoggedOnceAndDoesNotPlay) {
  int errors = 0;
  // The comparison adds 1 for each error message and 0 for other levels.
  auto sub = Log::Subscribe([&](LogLevel l, std::string_view, std::string_view) { errors += l == LogLevel::Error; });
  auto& s = Source("fx");
  s.clip.path = "sound/none";
  s.Play();
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(Recorder().events().empty());
}

TEST_F(AudioTest, DisablingASourceStopsIt) {
  auto& s = Source("fx");
  // Looping rules out that the clip simply ran out; only the disabling can have stopped it.
  s.loop = true;
  s.Play();
  s.SetEnabled(false);
  EXPECT_FALSE(s.isPlaying());
}

}  // namespace bh::test
