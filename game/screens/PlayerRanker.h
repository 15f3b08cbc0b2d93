// The ranking table shown after a won race: a column of anonymous rows scrolls down past the
// player's fixed row; every time it starts over its rows are renumbered better, so the player
// seems to climb. The rank reached is stored and the next ranking starts 12 above it. After
// 12, 24, 36 or 48 start-overs the column stops and the panel's next button shows.
#pragma once

#include <string>

#include "game/screens/Countries.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace tt {

class PlayerRanker : public Component {
public:
    static constexpr const char* typeName = "PlayerRanker";
    const char* TypeName() const override { return typeName; }

    /// Rank of the first row of a ranking when none was ever stored.
    static constexpr int firstRank = 35000;
    /// The row of the numbering the player's own row stands for.
    static constexpr int playerRow = 4;
    /// Ranks below this floor are replaced by a random multiple of it.
    static constexpr int rankFloor = 1000;

    ComponentRef<Countries> countryFlags;
    /// The player's row: rank label, flag image and nickname label as children 0, 1 and 2.
    ObjectRef rowsPlayer;
    /// Child 0 is the moving container; each of its children is a row with the rank label,
    /// flag image and nickname label as children 1, 2 and 3.
    ObjectRef rowsParent;
    /// Where a row keeps its rank, flag and nickname: the player's row, an anonymous row.
    struct RowLayout {
        std::size_t rank;
        std::size_t flag;
        std::size_t nickname;
    };
    static constexpr RowLayout playerRowLayout{0, 1, 2};
    static constexpr RowLayout anonymousRowLayout{1, 2, 3};
    /// The container starts over once its lower edge passes below this marker's y...
    ComponentRef<RectTransform> downBorder;
    /// ...from this marker's position. Container and markers share one parent.
    ComponentRef<RectTransform> upBorder;
    /// Reference pixels per second.
    float movingSpeed = 0.0f;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    /// The container's position, each row's and the player's [rank, nickname], and the scroll.
    void DescribeState(StateWriter& out) const override;

    void Start() override;
    void Update() override { MoveRankingRows(); }

    /// One step of the scroll; runs every frame while the panel is shown.
    void MoveRankingRows();
    /// Fills the player's row with the chosen flag and nickname.
    void SetPlayerFlag(const AssetPath& flagSprite, const std::string& nickName);

    bool IsStarted() const { return isStarted; }
    bool IsStopped() const { return isStopped; }
    int Rank() const { return rank; }
    int RowCount() const { return rowCount; }
    int ScrollCount() const { return scrollCount; }
    /// How many start-overs this ranking runs.
    int Passes() const { return random; }
    RectTransform* Container() const;

private:
    void FillFieldsInRowBeginning();
    void FillFuncHelper(int i);
    void CheckCanRowsMove();
    Routine WaitForScrolling();
    int RowTotal() const;

    bool isStarted = false;
    bool isStopped = false;
    int rank = 0;
    int rowCount = 0;
    int scrollCount = 0;
    int random = 0;
};

/// "#" followed by the number.
std::string RankText(int rank);

}  // namespace tt
