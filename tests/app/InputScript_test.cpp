/*
 * Checks that a script answers with touches, axis values and text for a given frame, that axes and
 * text survive being recorded and parsed again, and that malformed entries throw a ContentError
 * naming their JSON place. TouchesFor also takes the touches held so far, so its calls build on
 * each other, while AxesFor and TextFor need the frame alone.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "platform/core/ContentError.h"

namespace bh::test {

TEST(InputScript, AxesHoldTouchesAndRecordBack) {
  const auto j = nlohmann::json::parse(R"([
    {"frame": 0, "touches": [{"id": 0, "phase": "began", "x": 10, "y": 20}, {"id": 1, "phase": "began", "x": 50, "y": 60}]},
    {"frame": 2, "axes": {"Vertical": -1}},
    {"frame": 4, "touches": [{"id": 1, "phase": "ended", "x": 50, "y": 60}], "axes": {"Vertical": 0}},
    {"frame": 6, "text": "mail@example.com"}
  ])");
  InputScript s = InputScript::Parse(j, "input.json");
  auto f0 = s.TouchesFor(0, {});
  auto f2 = s.TouchesFor(2, f0);
  ASSERT_EQ(f2.size(), 2u) << "an axes-only frame keeps the touches held";
  EXPECT_EQ(f2[1].fingerId, 1);
  EXPECT_EQ(f2[1].phase, TouchPhase::Stationary);
  // Unlike a touch, an axis value counts for its own frame only: frame 3 has none.
  EXPECT_EQ(s.AxesFor(2).at("Vertical"), -1.0f);
  EXPECT_TRUE(s.AxesFor(3).empty());

  InputRecorder rec;
  for (long long f = 0; f < 7; ++f) rec.Add(f, f == 4 ? s.TouchesFor(4, f2) : std::vector<Touch>{}, s.AxesFor(f), s.TextFor(f));
  InputScript back = InputScript::Parse(rec.ToJson(), "recorded");
  EXPECT_EQ(back.TextFor(6), "mail@example.com");
  EXPECT_EQ(back.TextFor(5), "");
  EXPECT_EQ(back.AxesFor(2).at("Vertical"), -1.0f);
  // An explicit 0 has to be recorded too; if it were dropped as a default, at() would throw here.
  EXPECT_EQ(back.AxesFor(4).at("Vertical"), 0.0f);
}

TEST(InputScript, BadAxisEntriesAreRejectedWithTheirPlace) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"frame": 1}])", "/0"},
      {R"([{"frame": 1, "axes": {"Vertical": 2}}])", "/0/axes/Vertical"},
      {R"([{"frame": 1, "axes": []}])", "/0/axes"},
      {R"([{"frame": 1, "axes": {"Vertical": 1}}, {"frame": 1, "touches": []}])", "/1/frame"},
      {R"([{"frame": 1, "text": 5}])", "/0/text"},
      {R"([{"frame": 1, "text": ""}])", "/0/text"},
      {R"([{"frame": 1, "text": "a"}, {"frame": 1, "text": "b"}])", "/1/frame"},
  };
  // For two entries with the same frame the place is that of the second, hence "/1/frame".
  for (auto& [doc, place] : cases) {
    try {
      (void)InputScript::Parse(nlohmann::json::parse(doc), "input.json");
      ADD_FAILURE() << doc << " accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.place, place) << doc;
    }
  }
}

}  // namespace bh::test
