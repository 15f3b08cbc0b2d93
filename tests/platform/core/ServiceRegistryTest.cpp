// The platform's services found by interface: what a provider registers is what a component finds.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/core/ServiceRegistry.h"

namespace tt::test {
namespace {

struct Speaker {
    virtual ~Speaker() = default;
    virtual int Volume() const = 0;
};
struct Buzzer {
    virtual ~Buzzer() = default;
    virtual bool IsOn() const = 0;
};
struct FixedSpeaker final : Speaker {
    explicit FixedSpeaker(int volume_) : volume(volume_) {}
    int Volume() const override { return volume; }
    int volume;
};
/// One device behind two interfaces, as a phone's vibrator and speaker may be.
struct Phone final : Speaker, Buzzer {
    int Volume() const override { return 7; }
    bool IsOn() const override { return true; }
};

TEST(ServiceRegistry, FindsWhatWasProvidedUnderItsInterfaceOnly) {
    ServiceRegistry services;
    EXPECT_EQ(services.Find<Speaker>(), nullptr) << "nothing provided yet";

    FixedSpeaker quiet(1);
    FixedSpeaker loud(9);
    services.Provide<Speaker>(quiet);
    EXPECT_EQ(services.Find<Speaker>(), &quiet);
    EXPECT_EQ(services.Find<Buzzer>(), nullptr);
    services.Provide<Speaker>(loud);
    EXPECT_EQ(services.Find<Speaker>()->Volume(), 9) << "a later provider replaces the earlier one";

    services.Withdraw<Speaker>();
    EXPECT_EQ(services.Find<Speaker>(), nullptr);
    services.Withdraw<Buzzer>();  // nothing there: no effect
}

TEST(ServiceRegistry, OneObjectServesTwoInterfacesEachThroughItsOwnBase) {
    ServiceRegistry services;
    Phone phone;
    services.Provide<Speaker>(phone);
    services.Provide<Buzzer>(phone);
    // The bases sit at different addresses inside the phone; each lookup gives the right one.
    EXPECT_EQ(services.Find<Speaker>(), static_cast<Speaker*>(&phone));
    EXPECT_EQ(services.Find<Buzzer>(), static_cast<Buzzer*>(&phone));
    EXPECT_EQ(services.Find<Speaker>()->Volume(), 7);
    EXPECT_TRUE(services.Find<Buzzer>()->IsOn());
}

/// Reads the engine's speaker at start-up, as a game component does.
class SpeakerReader : public Component {
public:
    static constexpr const char* typeName = "SpeakerReader";
    const char* TypeName() const override { return typeName; }
    void Start() override {
        const Speaker* speaker = GetEngine().Services().Find<Speaker>();
        volume = speaker != nullptr ? speaker->Volume() : -1;
    }
    int volume = 0;
};

TEST_F(CoreFixture, ComponentsFindTheEnginesServicesAcrossSceneLoads) {
    FixedSpeaker speaker(4);
    engine.Services().Provide<Speaker>(speaker);
    engine.LoadScene("Next");
    auto& reader = scene().CreateObject("Reader").AddComponent<SpeakerReader>();
    engine.RunFrame(0.02f);
    EXPECT_EQ(reader.volume, 4);
}

}  // namespace
}  // namespace tt::test
