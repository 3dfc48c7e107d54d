/*
 * Pins down how raw input becomes the values that the game reads. The first tests feed the filters
 * by hand, which gives the exact numbers that the later Move test expects again from a whole
 * frame. The fixture then puts a manager and two presets on one object. Buttons and axes are set
 * in the registry, GameUpdate lets the current preset write them into the slots, and GetInput
 * reads them back with a default for slots that hold nothing valid.
 */
#include "support/TestSupport.h"

#include "engine/input/InputRegistry.h"
#include "game/controls/GameInput.h"
#include "game/controls/InputManager.h"

using namespace Game::Character;
using Engine::Vec2;
using Engine::Vec3;

namespace {

TEST(InputFilter, WeighsTheNewestNineOfTenSamples) {
    InputFilter filter(10, 0.6f);
    filter.AddSample({1, -2});
    // The divisor is the sum of 0.6^0 to 0.6^8, about 2.4748, even when only one sample has been
    // added. A single sample of (1, -2) therefore gives about (0.4041, -0.8081).
    float weights = 0;
    for (int i = 0; i < 9; ++i) weights += std::pow(0.6f, float(i));
    EXPECT_NEAR(filter.GetValue().x, 1 / weights, 1e-5f);
    EXPECT_NEAR(filter.GetValue().x, 0.4041f, 1e-4f);
    EXPECT_NEAR(filter.GetValue().y, -2 / weights, 1e-5f);
    for (int i = 0; i < 8; ++i) filter.AddSample({1, -2});
    EXPECT_NEAR(filter.GetValue().x, 1, 1e-6f) << "nine equal samples give the sample, the tenth is not weighed";
    // With the eight below this makes nine zeros. The last (1, -2) is then the tenth newest, which
    // has no weight, so the comparison with zero can be exact.
    filter.AddSample({0, 0});
    for (int i = 0; i < 8; ++i) filter.AddSample({0, 0});
    EXPECT_EQ(filter.GetValue(), Vec2(0, 0)) << "nine samples after a release the value is back at zero";
}

TEST(InputFilter, ResetFillsTheSamplesAndOnlyThePositionFilterTakesTheValueAtOnce) {
    InputFilter flat(10, 0.5f);
    flat.Reset({3, 3});
    // Reset fills the samples but leaves the value as it was; the next AddSample works it out.
    EXPECT_EQ(flat.GetValue(), Vec2(0, 0));
    for (Vec2 sample : flat.GetSamples()) EXPECT_EQ(sample, Vec2(3, 3));
    flat.AddSample({3, 3});
    EXPECT_NEAR(flat.GetValue().x, 3, 1e-5f);

    PositionFilter position(10, 1);
    position.Reset({1, 2, 3});
    EXPECT_NEAR(Engine::Math::Distance(position.GetValue(), Vec3(1, 2, 3)), 0, 1e-5f);
    // The newest nine are now one 10 and eight 1s on x, so the mean is (10 + 8) / 9 = 2.
    position.AddSample({10, 2, 3});
    EXPECT_NEAR(position.GetValue().x, 2, 1e-5f) << "coefficient 1 is the plain mean of the newest nine";
}

class InputTableTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::SceneObject& object = Engine::SceneObject::Create("CameraInput");
        // The object stays inactive until its three components are attached, so the manager does
        // not wake before the presets it has to find.
        object.SetActive(false);
        object.Add<ThirdPersonInput>();
        object.Add<CustomInput>();
        manager = &object.Add<InputManager>();
        object.SetActive(true);
    }
    Engine::InputRegistry& Registry() { return Engine::InputRegistry::Current(); }
    InputManager* manager = nullptr;
};

TEST_F(InputTableTest, GroupsSwitchTheirRangesOfSlots) {
    // Writes one character per slot in array order, so a group shows up as a run of zeros.
    auto enabled = [&] {
        std::string flags;
        for (const Input& input : manager->GetInputArray()) flags += input.Enabled ? '1' : '0';
        return flags;
    };
    EXPECT_EQ(enabled(), "1111111111111111111") << "every slot starts enabled";
    manager->EnableInputGroup(InputGroup::Character, false);
    // Character covers slots 6 to 17. CameraMove below covers slots 0 to 5, and the last slot
    // belongs to neither, so only All turns it off.
    EXPECT_EQ(enabled(), "1111110000000000001") << "Fire to Action, not the last slot";
    manager->EnableInputGroup(InputGroup::None, true);
    EXPECT_EQ(enabled(), "1111110000000000001");
    manager->EnableInputGroup(InputGroup::CameraMove, false);
    EXPECT_EQ(enabled(), "0000000000000000001");
    manager->EnableInputGroup(InputGroup::All, false);
    EXPECT_EQ(enabled(), "0000000000000000000");
    // Code elsewhere in this test indexes by position, so a slot's type has to equal its index
    // whatever is switched.
    for (int i = 0; i < InputSlotCount; ++i) EXPECT_EQ(manager->GetInputArray()[size_t(i)].Type, InputType(i));
}

TEST_F(InputTableTest, TheGamePresetFillsHeldButtonsUnlessTheirGroupIsOff) {
    Registry().SetButton("Fire", true);
    Registry().SetButton("Jab", true);
    manager->GameUpdate();
    // The default passed to GetInput is the opposite of the expected result here and in the next
    // lines, so a slot that was never filled cannot pass by accident.
    EXPECT_TRUE(manager->GetInput(InputType::Fire, false));
    EXPECT_TRUE(manager->GetInput(InputType::MeleeArm, false));
    EXPECT_FALSE(manager->GetInput(InputType::Jump, true)) << "a button not held is written as false";
    EXPECT_EQ(manager->GetInput(InputType::Rotate, Vec2(9)), Vec2(0, 0)) << "the look pad at rest is written";
    EXPECT_FALSE(manager->GetInput(InputType::Pan).Valid) << "the game preset does not fill Pan";

    manager->EnableInputGroup(InputGroup::Character, false);
    manager->GameUpdate();
    EXPECT_FALSE(manager->GetInput(InputType::Fire).Valid);
    EXPECT_FALSE(manager->GetInput(InputType::Fire, false)) << "a disabled slot reads the default while held";
    EXPECT_THROW(manager->GetInput(InputType::Move, 1.0f), std::logic_error) << "Move holds a 2D vector";
    Registry().SetButton("Fire", false);
    Registry().SetButton("Jab", false);
}

TEST_F(InputTableTest, MoveFollowsTheStickSmoothedAndReturnsToZeroNineFramesAfterRelease) {
    Registry().SetAxis("Vertical", 1);
    manager->GameUpdate();
    EXPECT_NEAR(manager->GetInput(InputType::Move, Vec2(0)).y, 0.4041f, 1e-4f);
    // Together with the first update this makes thirteen samples, more than the nine that carry
    // weight, so the value has reached the full 1.
    for (int i = 0; i < 12; ++i) manager->GameUpdate();
    EXPECT_NEAR(manager->GetInput(InputType::Move, Vec2(0)).y, 1, 1e-5f);
    Registry().RemoveAxis("Vertical");
    int frames = 0;
    // The default of (1, 1) keeps the loop going if the slot is not valid, and the limit of 20
    // ends it if the value never reaches zero. After eight zero samples the old 1 still counts
    // 0.6^8 / 2.4748, about 0.007; the ninth zero pushes it out.
    while (manager->GetInput(InputType::Move, Vec2(1)) != Vec2(0, 0) && frames < 20) {
        manager->GameUpdate();
        ++frames;
    }
    EXPECT_EQ(frames, 9);
}

TEST_F(InputTableTest, TheCustomPresetKeepsWhatIsWrittenEvenIntoADisabledSlot) {
    // Only the field is assigned; the next GameUpdate notices the change and switches the preset.
    manager->InputPreset = InputPreset::Custom;
    manager->GameUpdate();
    ASSERT_EQ(manager->GetInputPresetCurrent()->PresetType(), InputPreset::Custom) << "a changed setting applies";
    // With the slots disabled, the game preset would leave them to read as defaults. Values
    // written through the custom preset must still arrive and stay over several updates.
    manager->EnableInputGroup(InputGroup::All, false);
    auto* custom = manager->Owner().Get<CustomInput>();
    custom->OnJump(true);
    custom->OnMove({0.5f, 0});
    for (int i = 0; i < 3; ++i) manager->GameUpdate();
    EXPECT_TRUE(manager->GetInput(InputType::Jump, false));
    EXPECT_EQ(manager->GetInput(InputType::Move, Vec2(0)), Vec2(0.5f, 0));
    custom->OnJump(false);
    manager->GameUpdate();
    EXPECT_FALSE(manager->GetInput(InputType::Jump, true));
}

TEST_F(InputTableTest, APresetTheObjectLacksChangesNothing) {
    // The fixture adds only the third-person and custom presets, so Orbit cannot be found and both
    // the setting and the current preset must stay as they are.
    manager->SetInputPreset(InputPreset::Orbit);
    EXPECT_EQ(manager->InputPreset, InputPreset::ThirdPerson);
    EXPECT_EQ(manager->GetInputPresetCurrent()->PresetType(), InputPreset::ThirdPerson);
    EXPECT_EQ(InputManager::Instance(), manager);
}

} // namespace
