// TextLocalize and NormalButton against a manager whose table arrives a few frames later.
#include <gtest/gtest.h>

#include "localization/LocalizationTestSupport.h"
#include "localization/NormalButton.h"
#include "localization/TextLocalize.h"
#include "platform/ui/Widgets.h"

namespace bh::test {

namespace {
// Plain pointers into objects that the test's world owns; they are good only while that world and
// the button exist.
struct LabelledButton {
  GameObject* obj;
  Text* label;
  NormalButton* button;
};
}  // namespace

class LabelTest : public LocalizationTest {
 protected:
  TextLocalize& AddLabel(const std::string& key, bool withWidget = true) {
    GameObject& g = world().CreateObject("Label");
    if (withWidget) g.AddComponent<Text>().text = "scene text";
    auto& t = g.AddComponent<TextLocalize>();
    // Setting the key after adding the component is early enough, because the label does not start
    // until the world is stepped.
    t.textDataKey = key;
    return t;
  }
  LabelledButton AddButton(const std::string& key, const std::string& name) {
    GameObject& g = world().CreateObject("Button");
    auto& label = g.AddComponent<Text>();
    label.text = "scene label";
    auto& b = g.AddComponent<NormalButton>();
    b.localizeButtonNameKey = key;
    b.buttonName = name;
    b.buttonText = {Ref<Text>(&label)};
    return {&g, &label, &b};
  }
};

TEST_F(LabelTest, LabelsThatStartBeforeTheTableFillThemselvesIn) {
  AddManager();
  auto& label = AddLabel("GREETING");
  auto& missing = AddLabel("NO_SUCH_KEY");
  LabelledButton button = AddButton("YES_BUTTON", "");
  // The memory source answers a frame after it is asked, so after one step the table is not there
  // yet and the scene's own text must still stand.
  Step(1);
  EXPECT_EQ(label.GetComponent<Text>()->text, "scene text") << "nothing to show yet";
  EXPECT_EQ(label.text, "");
  Step(3);
  EXPECT_EQ(label.GetComponent<Text>()->text, "Hello");
  EXPECT_EQ(label.text, "Hello");
  // A key that the table lacks is shown as the key itself, which also counts as having a text.
  EXPECT_EQ(missing.GetComponent<Text>()->text, "NO_SUCH_KEY");
  EXPECT_EQ(button.label->text, "Yes");
  // Further frames in which a label that kept asking would log the warning again.
  Step(5);
  int warnings = 0;
  // The comparison adds 1 for each exact match. One label uses this key, so one lookup gives one
  // warning.
  for (const auto& l : lines) warnings += l == "Warning: Key not found: NO_SUCH_KEY";
  EXPECT_EQ(warnings, 1) << "a label stops asking once it has a text";
}

TEST_F(LabelTest, ReloadWithAKeySetsItAndShowsTheTextOnceStarted) {
  AddManager();
  // The table is loaded first, so the reload below finds its text at once.
  Step(3);
  auto& label = AddLabel("GREETING");
  label.ReloadLocalizeText("YES_BUTTON");  // before Start: looked up, shown when it starts
  EXPECT_EQ(label.text, "Yes");
  EXPECT_EQ(label.GetComponent<Text>()->text, "scene text");
  Step(1);
  EXPECT_EQ(label.GetComponent<Text>()->text, "Yes");
  // Once the label has started, a reload reaches the widget in the same call, without a step.
  label.ReloadLocalizeText("GREETING");
  EXPECT_EQ(label.GetComponent<Text>()->text, "Hello");

  // The key exists and the table is loaded, so the missing widget is the one reason for the empty
  // text.
  auto& bare = AddLabel("GREETING", false);
  Step(2);
  EXPECT_EQ(bare.text, "") << "without a text widget it stops at start";
}

TEST_F(LabelTest, NormalButtonLabelsFromKeyOrName) {
  AddManager();
  Step(3);
  LabelledButton keyed = AddButton("YES_BUTTON", "Fixed");
  LabelledButton named = AddButton("", "Fixed");
  LabelledButton plain = AddButton("", "");
  Step(1);
  EXPECT_EQ(keyed.label->text, "Yes") << "the key wins over the name";
  EXPECT_EQ(named.label->text, "Fixed");
  // With neither key nor name the button leaves the widget's text alone.
  EXPECT_EQ(plain.label->text, "scene label");

  keyed.button->SetButtonName("Other");
  EXPECT_EQ(keyed.label->text, "Other");
  Step(2);
  EXPECT_EQ(keyed.label->text, "Other") << "an explicit name stays";
  // Without an argument the button goes back to its buttonName, not to the text of its key; that
  // text returns with ReloadLocalizeData.
  keyed.button->SetButtonName();
  EXPECT_EQ(keyed.label->text, "Fixed");
  keyed.button->ReloadLocalizeData();
  EXPECT_EQ(keyed.label->text, "Yes");
  named.button->ReloadLocalizeData();
  EXPECT_EQ(named.label->text, "Fixed") << "no key: nothing to reload";
}

}  // namespace bh::test
