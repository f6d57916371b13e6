/*
 * Checks that typed text is refused until a field is activated, and that activating another field
 * takes the focus away.
 */
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "platform/ui/EventSystem.h"

namespace bh::test {

class InputFieldTest : public WorldTest {};

// The keyboard types into the one field tapped last; Backspace comes as "\b".
TEST_F(InputFieldTest, TypedTextGoesToTheLastFieldTappedAndBackspaceErases) {
  MakeWorld();
  auto& mail = world().CreateObject("Mail").AddComponent<InputField>();
  auto& password = world().CreateObject("Password").AddComponent<InputField>();
  password.contentType = InputContentType::Password;
  Step();
  EXPECT_FALSE(EventSystem::TypeText(world(), "lost")) << "nothing is being edited";
  mail.ActivateInputField();
  EXPECT_TRUE(EventSystem::TypeText(world(), "ab\bc@x"));
  password.ActivateInputField();
  EXPECT_FALSE(mail.isFocused());
  // Backspace on the empty field does nothing; the later two cut "secret" to "secr". The é is
  // several bytes in UTF-8 but one star.
  EXPECT_TRUE(EventSystem::TypeText(world(), "\bsecret\b\bé"));
  EXPECT_EQ(mail.text, "ac@x");
  EXPECT_EQ(password.text, "secré");
  EXPECT_EQ(password.shownText(), "*****");
}

}  // namespace bh::test
