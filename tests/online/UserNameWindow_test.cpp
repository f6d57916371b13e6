/*
 * Checks how typed player names are cleaned of invisible characters and how the name window acts
 * on the result. The first test feeds strings straight to RemoveOtherCharacters. The window tests
 * load the menu scene, type into the input field, press OK and compare the window's open state,
 * the status bar label and the stored record. The database is reached through the world's
 * services, so another player's name can be planted there before typing.
 */
#include "online/UserNameWindow.h"

#include <gtest/gtest.h>

#include "common/MenuSceneFixture.h"
#include "platform/core/UnicodeText.h"
#include "platform/ui/InputField.h"

namespace bh::test {
namespace {

TEST(UnicodeText, RemovesEveryOtherCategoryCharacter) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"Alice", "Alice"},
                        {"Al\u200Bice\u200D", "Alice"},      // zero-width space and joiner (format)
                        {"\tBob\n\x7f", "Bob"},              // controls
                        {"\uFEFFCarol\uE000", "Carol"},      // byte-order mark, private use
                        {"D\xF0\x9F\x98\x80n", "D\xF0\x9F\x98\x80n"},  // an emoji stays
                        {"ユーザー\u2060名", "ユーザー名"},
                        {"E\xC3(ve", "E(ve"},                // a broken sequence goes too
                        {"\u200B", ""}};
  for (const Case& c : cases) EXPECT_EQ(RemoveOtherCharacters(c.in), c.out) << c.in;
}

class UserNameWindowTest : public MenuSceneTest {
 protected:
  UserNameWindow& Window() { return *world().Find("Canvas/UserNameWindow")->GetComponent<UserNameWindow>(); }
  void Type(const std::string& name) { Window().inputField->SetText(name); }
  // The database answers through a callback, so the world is stepped until the flag is set;
  // returning earlier could yield an empty name.
  std::string Stored() {
    std::string name;
    bool answered = false;
    world().services().Get<IJsonDatabase>()->Get({"Player", DatabaseManager::Instance->playerID, "userName"},
                                                 [&](const DataSnapshot& s) { answered = true, name = s.value.get<std::string>(); });
    EXPECT_TRUE(StepUntil([&] { return answered; }));
    return name;
  }
};

// A name held by another player opens the notice and saves nothing; a free one is shown and
// saved; a name that differs only by invisible characters is no change at all.
TEST_F(UserNameWindowTest, RefusesTakenNamesAndIgnoresInvisibleDifferences) {
  LoadMenu("", "Alice").SaveUserName();
  world().services().Get<IJsonDatabase>()->Set({"Player", "other", "userName"}, "Taken");
  Step(3);
  const Text* label = world().Find("Canvas/Chrome/StatusBar/UserName/Text")->GetComponent<Text>();
  EXPECT_EQ(label->text, "Alice");
  auto* notice = Window().userNameDuplicationWindow.get();

  Window().OpenWindow();
  // Cleans to "Taken", which the other player holds, so the hidden character does not make it a
  // new name.
  Type("Tak\u200Ben");
  Window().OnClickOK();
  Step(3);
  EXPECT_TRUE(notice->isOpen());
  EXPECT_TRUE(Window().isOpen());
  EXPECT_EQ(DatabaseManager::Instance->playerData->userName, "Alice");
  notice->CloseWindow();

  Type("Alice\u2060");
  Window().OnClickOK();
  // No step comes between OK and this check: an unchanged name closes the window within the call
  // itself.
  EXPECT_FALSE(Window().isOpen());
  EXPECT_EQ(Stored(), "Alice");

  Window().OpenWindow();
  Type("Brindle\u200D");
  Window().OnClickOK();
  Step(3);
  EXPECT_FALSE(Window().isOpen());
  EXPECT_FALSE(notice->isOpen());
  EXPECT_EQ(label->text, "Brindle");
  EXPECT_EQ(Stored(), "Brindle");
}

TEST_F(UserNameWindowTest, OpensAtOnceForAPlayerWithoutAName) {
  // Nothing calls OpenWindow here; the empty-name marker alone has to bring the window up within
  // three frames.
  LoadMenu("", std::string(PlayerData::USER_NAME_EMPTY));
  Step(3);
  EXPECT_TRUE(Window().isOpen());
}

}  // namespace
}  // namespace bh::test
