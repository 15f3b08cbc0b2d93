// The ranking table: the numbers at start-up and at each start-over (with 9 rows and with
// fewer than 5), the first second without movement, the floor at 1000, the stored "Rank", and
// the stop after 12, 24, 36 or 48 start-overs with the next button.
#include <climits>
#include <set>

#include "game/screens/RewardsFixture.h"

namespace tt::test {
namespace {

using PlayerRankerTest = RewardsFixture;

TEST_F(PlayerRankerTest, StartUpNumbersFollowTheStoredRank) {
    struct Case {
        int storedRank;
        const char* firstRow;
        const char* playerRow;
    } cases[] = {
        {0, "#35000", "#35004"},      // empty store: a first ranking
        {20000, "#20012", "#20016"},  // 12 above the rank reached last time
        {1000, "#1012", "#1016"},
        {2147483640, "#2147483647", "#2147483647"},  // a damaged store's rank stays at the top of int
        {-5, "#1012", "#1016"},                      // a rank the game never stores starts at the floor
        {INT_MIN, "#1012", "#1016"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedRank);
        if (c.storedRank != 0) {
            store.SetInt("Rank", c.storedRank);
        }
        Load();
        ShowRanking();
        EXPECT_EQ(RowRank(0), c.firstRow);
        EXPECT_EQ(PlayerRank(), c.playerRow);
        EXPECT_EQ(store.GetInt("Rank"), c.storedRank) << "nothing is stored before the first start-over";
    }
}

TEST_F(PlayerRankerTest, AnonymousRowsGetTheirNumbersANicknameAndAFlagOfTheAsset) {
    Load();
    ShowRanking();
    for (int i = 0; i < rowTotal; ++i) {
        SceneObject& row = container().Child(static_cast<std::size_t>(i));
        // The count runs on through row 4, which shows 35004, the same number as the player's own
        // row outside the container.
        EXPECT_EQ(RowRank(i), "#" + std::to_string(35000 + i));
        EXPECT_EQ(row.Child(3).GetComponent<TextLabel>()->text, "Anonymous");
        const Image& flag = *row.Child(2).GetComponent<Image>();
        EXPECT_TRUE(flag.isPreservingAspect);
        // Which flag a row gets is left open; it has only to be one of the three in the asset.
        EXPECT_NE(std::find(flagNames.begin(), flagNames.end(), flag.sprite.path), flagNames.end()) << flag.sprite.path;
    }
}

TEST_F(PlayerRankerTest, SetPlayerFlagFillsThePlayersRowWhileThePanelIsHidden) {
    Load();
    // The panel is still hidden, so the ranker's start-up has not run and the call must work from
    // the authored references alone.
    ranker().SetPlayerFlag({"flags/zz.png", "/content/flags/zz.png"}, "Nova");
    EXPECT_EQ(Text("UI/RankingPanel/PlayerRow/Nickname"), "Nova");
    EXPECT_EQ(Find("UI/RankingPanel/PlayerRow/Flag").GetComponent<Image>()->sprite.path, "flags/zz.png");
    EXPECT_FALSE(ranker().HasStarted());
}

TEST_F(PlayerRankerTest, NothingMovesDuringTheFirstSecond) {
    Load();
    ShowRanking();
    Frames(49);  // 0.98 s
    EXPECT_FALSE(ranker().IsStarted());
    EXPECT_FLOAT_EQ(ContainerY(), 0.0f);
    // The 50th frame brings the sum to about 1 s, where float rounding may leave it just short, so
    // a second frame makes sure the wait has ended.
    Frames(2);
    EXPECT_TRUE(ranker().IsStarted());
    EXPECT_LT(ContainerY(), 0.0f);
}

TEST_F(PlayerRankerTest, StartOversRenumberLowerAndStoreTheRank) {
    struct Case {
        int rows;
        int fallPerStartOver;  // 2 x (N - 1) with the player's row, 2 x N without
        bool isPlayerRowRewritten;
    } cases[] = {
        {9, 16, true}, {5, 8, true}, {4, 8, false},  // no row 4: the player's label keeps its start-up number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        rowTotal = c.rows;
        store.DeleteKey("Rank");
        Load();
        ShowRanking();
        const std::string startRow0 = RowRank(0);
        const std::string startPlayer = PlayerRank();
        ASSERT_TRUE(RunToNextStartOver());
        EXPECT_EQ(RowRank(0), startRow0) << "the first start-over repeats the start-up numbers";
        EXPECT_EQ(PlayerRank(), startPlayer);
        EXPECT_FLOAT_EQ(ContainerY(), 0.0f) << "back at the upper marker";
        EXPECT_EQ(store.GetInt("Rank"), 35000 - c.fallPerStartOver);
        ASSERT_TRUE(RunToNextStartOver());
        EXPECT_EQ(RowRank(0), "#" + std::to_string(35000 - c.fallPerStartOver));
        EXPECT_EQ(PlayerRank(), c.isPlayerRowRewritten ? "#" + std::to_string(35004 - c.fallPerStartOver) : startPlayer);
        EXPECT_EQ(store.GetInt("Rank"), 35000 - 2 * c.fallPerStartOver);
        if (c.rows > PlayerRanker::playerRow) {
            // Every row, the one the player stands for included, reads its place in the column.
            for (int i = 0; i < c.rows; ++i) {
                EXPECT_EQ(RowRank(i), "#" + std::to_string(35000 - c.fallPerStartOver + i)) << "row " << i;
            }
        }
    }
}

TEST_F(PlayerRankerTest, RanksBelowOneThousandAreReplacedByARandomThousand) {
    // With 9 rows a start-over lowers the rank by 16; the ranking starts 12 above the stored rank.
    std::set<int> seen;
    // Thirty seeds tell a random draw from a constant, and seeding before the scene is built keeps
    // the draws repeatable.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        store.DeleteKey("Rank");
        store.SetInt("Rank", 998);  // starts at 1010, falls to 994
        Load(seed);
        ShowRanking();
        ASSERT_TRUE(RunToNextStartOver());
        const int stored = store.GetInt("Rank");
        EXPECT_EQ(stored % 1000, 0) << stored;
        EXPECT_GE(stored, 1000);
        EXPECT_LE(stored, 9000);
        EXPECT_EQ(ranker().Rank(), stored);
        seen.insert(stored);
    }
    EXPECT_GT(seen.size(), 3u) << "the thousand is drawn, not fixed";

    store.DeleteKey("Rank");
    // Exactly 1000 is not below the floor, so it is kept.
    store.SetInt("Rank", 1004);  // starts at 1016, falls to exactly 1000
    Load();
    ShowRanking();
    ASSERT_TRUE(RunToNextStartOver());
    EXPECT_EQ(store.GetInt("Rank"), 1000);
}

TEST_F(PlayerRankerTest, ADamagedStoredRankAtTheEndsOfIntStoresARankInRange) {
    struct Case {
        int storedRank;
        int lowest;
        int highest;
    } cases[] = {
        {INT_MIN, 1000, 9000},  // from the floor it falls below it: a random thousand
        {INT_MAX, INT_MAX - 2 * 16, INT_MAX - 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedRank);
        store.SetInt("Rank", c.storedRank);
        Load();
        ShowRanking();
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(RunToNextStartOver());
        }
        const int stored = store.GetInt("Rank");
        EXPECT_GE(stored, c.lowest);
        EXPECT_LE(stored, c.highest);
        EXPECT_EQ(ranker().Rank(), stored);
    }
}

TEST_F(PlayerRankerTest, StopsAfterItsPassesAndShowsTheNextButtonInTheFollowingStep) {
    std::set<int> passes;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        store.DeleteKey("Rank");
        Load(seed);
        ShowRanking();
        const int total = ranker().Passes();
        passes.insert(total);
        ASSERT_TRUE(total == 12 || total == 24 || total == 36 || total == 48) << total;
        // The first pass includes the second of waiting, about 63 frames in all, well within the
        // 200 that RunToNextStartOver allows.
        for (int pass = 1; pass <= total; ++pass) {
            ASSERT_TRUE(RunToNextStartOver());
            ASSERT_FALSE(IsShown("UI/RankingPanel/NextButton")) << "shown before the step after the last start-over";
        }
        EXPECT_FALSE(ranker().IsStopped());
        const std::string lastRow0 = RowRank(0);
        Frame();
        EXPECT_TRUE(ranker().IsStopped());
        EXPECT_TRUE(IsShown("UI/RankingPanel/NextButton"));
        const float stoppedAt = ContainerY();
        // Thirty frames are 0.6 s, more than two passes, so a container that still moved would be
        // noticed.
        Frames(30);
        EXPECT_FLOAT_EQ(ContainerY(), stoppedAt) << "the container stays where it is";
        EXPECT_EQ(RowRank(0), lastRow0) << "the numbers of the last start-over stay on screen";
        EXPECT_EQ(ranker().ScrollCount(), total);
        // Even 48 passes of 16 only bring the rank down to 34232, so the floor at 1000 does not
        // disturb the sum.
        EXPECT_EQ(store.GetInt("Rank"), 35000 - 16 * total);
    }
    EXPECT_EQ(passes, (std::set<int>{12, 24, 36, 48}));
}

TEST_F(PlayerRankerTest, LeavingBeforeTheFirstStartOverKeepsTheStoredRank) {
    store.SetInt("Rank", 30000);
    Load();
    ShowRanking();
    // 60 frames are 1.2 s, of which about 0.2 s is movement, short of the 0.25 s a pass takes.
    Frames(60);  // started, not yet over
    EXPECT_EQ(ranker().ScrollCount(), 0);
    Load();
    ShowRanking();
    // Had the first start-up stored its own 30012, this row would read #30024.
    EXPECT_EQ(RowRank(0), "#30012");
}

}  // namespace
}  // namespace tt::test
