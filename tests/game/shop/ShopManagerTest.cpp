// The shop on a small stage built here: five characters with models and price displays, the
// balance label, and a real store; leaving loads another (empty) scene.
#include <gtest/gtest.h>

#include "game/shop/BuyButtonLook.h"
#include "game/shop/ShopManager.h"
#include "game/shop/Turntable.h"
#include "platform/core/CoreFixture.h"

namespace tt::test {
namespace {

/// Prices of the stage's characters, in list order; their indices are 0, 1, 2, ...
const std::vector<int> prices{0, 250, 500, 1000, 2000};

// Fixture for the shop tests. BuildStage fills the active scene and points shop and balance at its
// components, Open also runs the start-up, Do turns one letter of a case into a shop call, and
// Shown sums up what is visible. Values the start-up reads must be in the store before Open. The
// store outlives a scene, so tests that loop over cases load a new scene per case and reset the
// keys they depend on.
struct ShopManagerTest : CoreFixture {
    ShopManager* shop = nullptr;
    TextLabel* balance = nullptr;

    /// The stage as the shop opens: the first model shown, the others and all prices hidden.
    void BuildStage() {
        SceneObject& stage = scene().CreateObject("Stage");
        SceneObject& ui = scene().CreateObject("Balance");
        balance = &ui.AddComponent<TextLabel>();
        SceneObject& manager = scene().CreateObject("ShopManager");
        shop = &manager.AddComponent<ShopManager>();
        // The label has to be linked before the shop starts or is validated: the start-up writes
        // the balance into it, and validation reports an unset diamondText.
        shop->diamondText = ComponentRef<TextLabel>(balance);
        for (std::size_t i = 0; i < prices.size(); ++i) {
            SceneObject& model = scene().CreateObject("Character" + std::to_string(i), &stage);
            model.SetActive(i == 0);
            SceneObject& price = scene().CreateObject("Price" + std::to_string(i), &ui);
            price.SetActive(false);
            // List position, characterIndex and the number in the ownership key are the same here,
            // which lets the tests use one number for all three. isBought starts false even for
            // the free character.
            shop->characters.push_back({ObjectRef(model), ObjectRef(price), static_cast<int>(i), prices[i], false});
        }
    }

    // Runs the shop's start-up without a frame. A balance or ownership key written after this call
    // would come too late for what the start-up loads and shows.
    void Open() {
        BuildStage();
        scene().StartPending();
    }

    bool IsModelShown(std::size_t i) const { return shop->characters[i].charGO->IsActiveSelf(); }
    bool IsPriceShown(std::size_t i) const { return shop->characters[i].priceUI->IsActiveSelf(); }

    /// Which models and price displays are shown, as "M" / "P" per character ("M.", ".P", "..").
    std::string Shown() const {
        // Each character adds two marks and a space, and pop_back drops the last space so the text
        // matches the tables. The list must not be empty, as pop_back on an empty string is
        // undefined.
        std::string out;
        for (std::size_t i = 0; i < shop->characters.size(); ++i) {
            out += std::string(IsModelShown(i) ? "M" : ".") + (IsPriceShown(i) ? "P" : ".") + " ";
        }
        out.pop_back();
        return out;
    }

    // Returns void because FAIL needs it. An unknown letter ends this call alone, so the caller's
    // loop goes on to the next step with the test already marked as failed.
    void Do(char step) {
        switch (step) {
            case '>':
                shop->NextFunc();
                break;
            case '<':
                shop->PrevFunc();
                break;
            case 'b':
                shop->BuyItem();
                break;
            default:
                FAIL() << "no step " << step;
        }
    }
};

TEST_F(ShopManagerTest, AFirstVisitShowsTheFreeCharacterAndAZeroBalanceAndOwnsIt) {
    Open();
    EXPECT_EQ(shop->DiamondCount(), 0);
    EXPECT_EQ(balance->text, "0");
    EXPECT_EQ(shop->CurrentCharIndex(), 0);
    // currentChar is compared by address: it points into the characters vector itself, so adding
    // entries after the start-up could move them and leave it dangling.
    EXPECT_EQ(shop->currentChar, &shop->characters[0]);
    EXPECT_EQ(store.GetInt("isCharBought0"), 1);
    // Opening the shop stores neither a choice nor a balance. The zero on the label is the value
    // used for a missing key, and it is not written back.
    EXPECT_FALSE(store.HasKey("SelectedCharIndex"));
    EXPECT_FALSE(store.HasKey("DiamondCount"));
    // The start-up changes no visibility.
    EXPECT_EQ(Shown(), "M. .. .. .. ..");
}

TEST_F(ShopManagerTest, StartUpLoadsTheStoredBalanceAndWritesTheFirstKeyEveryTime) {
    store.SetInt("DiamondCount", 1234);
    // A stored 0 shows that the start-up overwrites the key whatever it holds, rather than filling
    // it in when it is missing.
    store.SetInt("isCharBought0", 0);
    Open();
    EXPECT_EQ(balance->text, "1234");
    EXPECT_EQ(store.GetInt("isCharBought0"), 1);
}

struct BrowseCase {
    const char* what;
    std::vector<int> owned;  ///< indices owned before the visit (besides 0)
    std::string steps;       ///< '>' next, '<' previous
    int expectedIndex;
    const char* expectedShown;
};

// Steps past either end leave the index alone. With five characters, six times next goes 1, 2, 3,
// 4 and then stays at 4; next followed by three times previous goes 1, 0, 0, 0. The price display
// follows ownership: character 2 shows as "MP" when not owned and as "M." when its key is 1.
TEST_F(ShopManagerTest, BrowsingShowsOneModelAndItsPriceOnlyWhenNotOwnedAndStopsAtTheEnds) {
    const BrowseCase cases[] = {
        {"previous on the first changes nothing", {}, "<", 0, "M. .. .. .. .."},
        {"next shows the second with its price", {}, ">", 1, ".. MP .. .. .."},
        {"forward and back", {}, "><", 0, "M. .. .. .. .."},
        {"to the last", {}, ">>>>", 4, ".. .. .. .. MP"},
        {"next on the last changes nothing: no wrap", {}, ">>>>>>", 4, ".. .. .. .. MP"},
        {"previous on the first after bouncing off it", {}, "><<<", 0, "M. .. .. .. .."},
        {"an owned character shows without its price", {2}, ">>", 2, ".. .. M. .. .."},
        {"past an owned one to one not owned", {2}, ">>>", 3, ".. .. .. MP .."},
    };
    for (const BrowseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene per case keeps the stages apart; BuildStage then replaces the shop and
        // balance pointers, which belonged to the scene before.
        engine.LoadScene("ShopScene");
        for (int index : c.owned) {
            store.SetInt(ShopManager::OwnershipKey(index), 1);
        }
        Open();
        for (char step : c.steps) {
            Do(step);
        }
        EXPECT_EQ(shop->CurrentCharIndex(), c.expectedIndex);
        EXPECT_EQ(shop->currentChar, &shop->characters[static_cast<std::size_t>(c.expectedIndex)]);
        EXPECT_EQ(Shown(), c.expectedShown);
        // The store is shared by the cases, so the ownership given above is taken back; otherwise
        // a later case would find character 2 without its price.
        for (int index : c.owned) {
            store.DeleteKey(ShopManager::OwnershipKey(index));
        }
    }
}

struct BuyCase {
    const char* what;
    int balance;
    std::string steps;  ///< '>' next, '<' previous, 'b' buy
    int expectedBalance;
    std::vector<int> expectedOwned;  ///< every index owned afterwards
    const char* expectedShown;
};

// A purchase needs a balance of at least the price: 250 buys character 1 and leaves 0, while 249
// buys nothing. Two purchases add up: 800 less 250 is 550, less 500 is 50. From 600 the first
// leaves 350, which is short of 500, so the second changes nothing.
TEST_F(ShopManagerTest, BuyingTakesThePriceWhenTheBalanceCoversItAndChoosesNothing) {
    const BuyCase cases[] = {
        {"exactly the price is enough", 250, ">b", 0, {0, 1}, ".. M. .. .. .."},
        {"one short does nothing, and says nothing", 249, ">b", 249, {0}, ".. MP .. .. .."},
        {"the owned first character costs nothing again", 5000, "b", 5000, {0}, "M. .. .. .. .."},
        {"an owned one is not bought twice", 1000, ">bb", 750, {0, 1}, ".. M. .. .. .."},
        {"two purchases in one visit", 800, ">b>b", 50, {0, 1, 2}, ".. .. M. .. .."},
        {"a dearer one after a cheaper one runs short", 600, ">b>b", 350, {0, 1}, ".. .. MP .. .."},
        {"a large balance", 300000, ">>>>b", 298000, {0, 4}, ".. .. .. .. M."},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.LoadScene("ShopScene");
        // Forgets the purchases of the case before. Index 0 can be left out because the start-up
        // writes its key again.
        for (int index = 1; index < 5; ++index) {
            store.DeleteKey(ShopManager::OwnershipKey(index));
        }
        store.SetInt("DiamondCount", c.balance);
        Open();
        for (char step : c.steps) {
            Do(step);
        }
        // The balance is kept in three places, the shop, the store and the label, and a purchase
        // has to change them together.
        EXPECT_EQ(shop->DiamondCount(), c.expectedBalance);
        EXPECT_EQ(store.GetInt("DiamondCount"), c.expectedBalance);
        EXPECT_EQ(balance->text, std::to_string(c.expectedBalance));
        std::vector<int> owned;
        for (int index = 0; index < 5; ++index) {
            if (store.GetInt(ShopManager::OwnershipKey(index)) == 1) {
                owned.push_back(index);
            }
            // isBought is set by a purchase, not by the start-up: character 0 is owned in the
            // store while its flag stays false, even after a press on buy. Ownership therefore
            // can't be read from this field alone.
            EXPECT_EQ(shop->characters[static_cast<std::size_t>(index)].isBought,
                      index != 0 && std::count(c.expectedOwned.begin(), c.expectedOwned.end(), index) == 1)
                << "isBought of " << index;
        }
        // The indices were gathered in ascending order and vectors compare in order, so
        // expectedOwned must be written in ascending order too.
        EXPECT_EQ(owned, c.expectedOwned);
        EXPECT_EQ(Shown(), c.expectedShown);
        EXPECT_FALSE(store.HasKey("SelectedCharIndex")) << "buying does not choose";
    }
}

struct LeaveCase {
    const char* what;
    int previousChoice;  ///< below 0: none stored
    int balance;
    std::string steps;
    int ownershipValue;  ///< written for character 3 before the visit (0: not owned)
    int expectedChoice;  ///< below 0: still none
};

// The choice is stored on leaving, from the character on show at that moment. Buying 2 and
// browsing back to 0 replaces an old choice of 4 with 0, while leaving from character 1 unowned
// keeps the old choice of 2. An ownership value of 2 does not count as owned, since the key must
// be exactly 1.
TEST_F(ShopManagerTest, LeavingChoosesTheCharacterOnShowOnlyWhenItIsOwnedAndAlwaysGoesBackToPlay) {
    const LeaveCase cases[] = {
        {"the free character on a first visit", -1, 0, "", 0, 0},
        {"a character just bought", -1, 500, ">>b", 0, 2},
        {"bought, then browsed back to the first", 4, 500, ">>b<<", 0, 0},
        {"on a character not owned the old choice stays", 2, 0, ">", 0, 2},
        {"on a character not owned, no choice stored yet", -1, 0, ">>>>", 0, -1},
        {"a character owned from an earlier visit", 0, 0, ">>>", 1, 3},
        {"an ownership key that is not exactly 1 does not choose", 1, 0, ">>>", 2, 1},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.LoadScene("ShopScene");
        for (int index = 0; index < 5; ++index) {
            store.DeleteKey(ShopManager::OwnershipKey(index));
        }
        // Leaving in an earlier case may have stored a choice, which would hide whether this case
        // stored one itself.
        store.DeleteKey("SelectedCharIndex");
        if (c.previousChoice >= 0) {
            store.SetInt("SelectedCharIndex", c.previousChoice);
        }
        // Written after the keys are cleared, or the loop above would wipe it out again.
        store.SetInt(ShopManager::OwnershipKey(3), c.ownershipValue);
        store.SetInt("DiamondCount", c.balance);
        Open();
        for (char step : c.steps) {
            Do(step);
        }
        // This replaces the scene that holds shop, so the checks below ask the engine and the
        // store and no longer touch the pointer.
        shop->OpenMainLevel();
        EXPECT_EQ(engine.ActiveSceneName(), "MainLevel");
        // A missing choice has to be checked with HasKey, because GetInt gives a number either way
        // and 0 is a valid character.
        if (c.expectedChoice < 0) {
            EXPECT_FALSE(store.HasKey("SelectedCharIndex"));
        } else {
            EXPECT_EQ(store.GetInt("SelectedCharIndex"), c.expectedChoice);
        }
    }
}

// Pins the operation names and their order, so renaming one in the code alone shows up here.
// Calling the operation found by name must move this very shop, from index 0 to 1.
TEST_F(ShopManagerTest, TheButtonsReachTheShopByOperationName) {
    Open();
    OperationList operations;
    shop->DescribeOperations(operations);
    EXPECT_EQ(operations.Names(), "NextFunc, PrevFunc, BuyItem, OpenMainLevel");
    SceneObject& button = scene().CreateObject("Button");
    (*operations.Find("NextFunc"))(button);
    EXPECT_EQ(shop->CurrentCharIndex(), 1);
}

// One way to spoil a correct stage, and the path of the field to be reported. The number in a path
// is the position in the list, not the characterIndex.
struct StageFault {
    const char* what;
    std::function<void(ShopManager&)> spoil;
    const char* field;  ///< the field the fault names
};

// Validation runs on the built stage without starting it. When two entries share an index the
// later one is named: entry 3 given index 1 is reported, not entry 1.
TEST_F(ShopManagerTest, TheStageIsCheckedAsTheFirstVisitNeedsIt) {
    const StageFault faults[] = {
        {"the first entry is not the free character", [](ShopManager& s) { s.characters[0].characterIndex = 5; },
         "characters/0/characterIndex"},
        {"two characters share an index", [](ShopManager& s) { s.characters[3].characterIndex = 1; },
         "characters/3/characterIndex"},
        {"a negative index", [](ShopManager& s) { s.characters[2].characterIndex = -2; }, "characters/2/characterIndex"},
        {"a negative price", [](ShopManager& s) { s.characters[4].price = -1; }, "characters/4/price"},
        {"no model", [](ShopManager& s) { s.characters[1].charGO = {}; }, "characters/1/charGO"},
        {"the first model hidden", [](ShopManager& s) { s.characters[0].charGO->SetActive(false); }, "characters/0/charGO"},
        {"a second model shown", [](ShopManager& s) { s.characters[2].charGO->SetActive(true); }, "characters/2/charGO"},
        {"a price display shown", [](ShopManager& s) { s.characters[3].priceUI->SetActive(true); }, "characters/3/priceUI"},
        {"a character to buy without a price display", [](ShopManager& s) { s.characters[1].priceUI = {}; },
         "characters/1/priceUI"},
        {"no balance label", [](ShopManager& s) { s.diamondText = {}; }, "diamondText"},
        {"no characters", [](ShopManager& s) { s.characters.clear(); }, "characters"},
    };
    for (const StageFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        engine.LoadScene("ShopScene");
        BuildStage();
        // The untouched stage must report nothing, so that the fault found afterwards can come
        // from spoil alone.
        ContentFaultReport clean;
        shop->ValidateContent(clean);
        EXPECT_TRUE(clean.faults.empty());
        fault.spoil(*shop);
        ContentFaultReport report;
        shop->ValidateContent(report);
        // One mistake gives exactly one fault, with no follow-up faults. This is an ASSERT because
        // the next line reads the first entry, which an empty report does not have.
        ASSERT_EQ(report.faults.size(), 1u);
        EXPECT_EQ(report.faults[0].first, fault.field) << report.faults[0].second;
    }
    // The free character needs no price display.
    engine.LoadScene("ShopScene");
    BuildStage();
    shop->characters[0].priceUI = {};
    ContentFaultReport report;
    shop->ValidateContent(report);
    EXPECT_TRUE(report.faults.empty());
}

struct LookCase {
    const char* what;
    int balance;
    std::string steps;
    BuyButtonLook::State expected;
};

// The look follows the balance left after a purchase: from 600, buying character 1 leaves 350, so
// character 2 at 500 is too dear. With 250 character 1 can be bought, with 249 it can't.
TEST_F(ShopManagerTest, TheBuyButtonShowsWhetherAPressWouldBuy) {
    const ColorRgba green{0.25f, 0.75f, 0.4f, 1.0f};
    const LookCase cases[] = {
        {"the free character is owned", 5000, "", BuyButtonLook::State::Owned},
        {"enough for the second", 250, ">", BuyButtonLook::State::CanBuy},
        {"one short", 249, ">", BuyButtonLook::State::TooDear},
        {"just bought", 250, ">b", BuyButtonLook::State::Owned},
        {"bought, then on to one too dear", 600, ">b>", BuyButtonLook::State::TooDear},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.LoadScene("ShopScene");
        for (int index = 1; index < 5; ++index) {
            store.DeleteKey(ShopManager::OwnershipKey(index));
        }
        store.SetInt("DiamondCount", c.balance);
        // BuildStage is used instead of Open so that the button's components exist and are linked
        // before anything starts; the first frame then starts the shop and the look together.
        BuildStage();
        SceneObject& buy = scene().CreateObject("Buy");
        Button& button = buy.AddComponent<Button>();
        Image& image = buy.AddComponent<Image>();
        // The colour is set before the first frame. The shop opens on an owned character, for
        // which the image is dimmed, so the case that can buy passes only if the look brings this
        // green back.
        image.color = green;
        TextLabel& caption = scene().CreateObject("Caption", &buy).AddComponent<TextLabel>();
        BuyButtonLook& look = buy.AddComponent<BuyButtonLook>();
        look.shop = ComponentRef<ShopManager>(shop);
        look.caption = ComponentRef<TextLabel>(&caption);
        scene().RunFrame(1.0f / 60.0f);
        for (char step : c.steps) {
            Do(step);
        }
        // The steps act on the shop, not on the look, so another frame runs before the look is
        // checked.
        scene().RunFrame(1.0f / 60.0f);
        EXPECT_EQ(look.CurrentState(), c.expected);
        // Too dear still takes the press, to say why it buys nothing.
        EXPECT_EQ(button.isInteractable, c.expected != BuyButtonLook::State::Owned);
        EXPECT_EQ(image.color, c.expected == BuyButtonLook::State::CanBuy ? green : look.dimmedColor);
        EXPECT_EQ(caption.text, c.expected == BuyButtonLook::State::Owned ? "Owned" : "Buy");
        // Called in all three states, though the message may appear in just one of them. The
        // single two-second frame below must be enough to end it.
        look.SayWhyNot();
        EXPECT_EQ(look.IsSayingWhyNot(), c.expected == BuyButtonLook::State::TooDear)
            << "only a press on one too dear says why";
        scene().RunFrame(2.0f);
        EXPECT_FALSE(look.IsSayingWhyNot()) << "for a moment";
    }
}

// 60 frames of 1/30 second are 2 seconds, and 2 times 45 degrees is 90. A turn by a fixed amount
// per frame, ignoring the frame's length, would miss this angle.
TEST_F(ShopManagerTest, TheTurntableTurnsAtItsSpeedOfGameTime) {
    SceneObject& stage = scene().CreateObject("Turntable");
    stage.AddComponent<Turntable>().degreesPerSecond = 45.0f;
    for (int frame = 0; frame < 60; ++frame) {
        scene().RunFrame(1.0f / 30.0f);
    }
    EXPECT_TRUE(stage.localRotation.IsSameRotation(Quat::Euler(0.0f, 90.0f, 0.0f))) << stage.localRotation.EulerAngles();
}

}  // namespace
}  // namespace tt::test
