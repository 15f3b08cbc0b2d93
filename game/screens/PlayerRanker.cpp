/*
 * Runs a column of rows past a fixed player row, frame by frame, and lowers a stored rank at each
 * start-over. Start picks the number of start-overs, reads the stored rank and fills the rows,
 * then a one-second wait lets the movement begin. From then on MoveRankingRows shifts the
 * container, and once it has passed the lower marker puts it back at the upper one, renumbers the
 * rows and stores the new rank. The counters carry this from frame to frame, so Start must have
 * run before the first step.
 */
#include "game/screens/PlayerRanker.h"

#include "game/audio/AudioManager.h"
#include "game/score/Saturating.h"
#include "game/screens/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace tt {

namespace {

// Null when the row has too few children or the child has no such component, so callers can fill
// an incomplete row without checking first.
TextLabel* LabelOf(const SceneObject& row, std::size_t child) {
    return row.ChildCount() > child ? row.Child(child).GetComponent<TextLabel>() : nullptr;
}

std::string TextOf(const SceneObject& row, std::size_t child) {
    const TextLabel* label = LabelOf(row, child);
    return label != nullptr ? label->text : std::string();
}

Image* ImageOf(SceneObject& row, std::size_t child) {
    return row.ChildCount() > child ? row.Child(child).GetComponent<Image>() : nullptr;
}

void SetLabel(TextLabel* label, std::string text) {
    if (label != nullptr) {
        label->SetText(std::move(text));
    }
}

}  // namespace

std::string RankText(int rank) { return "#" + std::to_string(rank); }

void PlayerRanker::DescribeFields(FieldVisitor& visitor) {
    FieldComponent(visitor, "countryFlags", countryFlags);
    visitor.Field("rowsPlayer", rowsPlayer);
    visitor.Field("rowsParent", rowsParent);
    FieldComponent(visitor, "downBorder", downBorder);
    FieldComponent(visitor, "upBorder", upBorder);
    visitor.Field("movingSpeed", movingSpeed);
}

void PlayerRanker::ValidateContent(ContentFaultReport& report) const {
    const SceneObject* parent = rowsParent.Get();
    if (parent == nullptr || parent->ChildCount() == 0 || parent->Child(0).GetComponent<RectTransform>() == nullptr) {
        report.Fault("rowsParent", "must have the row container, with a RectTransform, as its child 0");
    } else if (parent->Child(0).ChildCount() == 0) {
        report.Fault("rowsParent", "the row container holds no row");
    } else {
        for (const auto& row : parent->Child(0).Children()) {
            // The nickname has the highest child index of the layout, 3, so a row needs at least
            // four children. Only the count is checked: a child without its label or image is
            // skipped when the row is filled.
            if (row->ChildCount() <= anonymousRowLayout.nickname) {
                report.Fault(
                    "rowsParent",
                    "row \"" + row->name + "\" needs a rank label, a flag image and a nickname label as children 1 to 3");
                break;
            }
        }
    }
    if (const SceneObject* player = rowsPlayer.Get();
        player == nullptr || player->ChildCount() <= playerRowLayout.nickname) {
        report.Fault("rowsPlayer", "must have a rank label, a flag image and a nickname label as children 0 to 2");
    }
    if (!countryFlags) {
        report.Fault("countryFlags", "names no Countries");
    }
    if (!downBorder || !upBorder) {
        report.Fault(!downBorder ? "downBorder" : "upBorder", "names no RectTransform");
    }
    // The negated comparison also reports a NaN speed, which a test for "0 or below" would let
    // through.
    if (!(movingSpeed > 0.0f)) {
        report.Fault("movingSpeed", "must be above 0");
    }
}

void PlayerRanker::Start() {
    Engine& engine = GetEngine();
    // Range leaves out its upper bound, so the factor is 1 to 4 and the count at least 12.
    // CheckCanRowsMove would stop the column at once on a count of 0.
    random = 12 * engine.random.Range(1, 5);
    // Zero stands for no stored rank and selects firstRank. A stored 20000 starts this ranking at
    // 20012.
    const int stored = engine.Store().GetInt("Rank");
    // A damaged store's rank stays within int: near the top it stays there, and a negative
    // one, which the game never stores, starts from the floor.
    rank = stored == 0 ? firstRank : SaturatingAdd(stored < 0 ? rankFloor : stored, 12);
    // The rows are numbered from rank, so it has to be set before they are filled.
    FillFieldsInRowBeginning();
    StartRoutine(WaitForScrolling());
}

void PlayerRanker::MoveRankingRows() {
    // The check comes before the movement, so on the frame after the last start-over the column
    // stops first and rests exactly at the upper marker.
    CheckCanRowsMove();
    if (isStopped || !isStarted) {
        return;
    }
    RectTransform* container = Container();
    container->anchoredPosition.y -= movingSpeed * GetScene().DeltaTime();
    const float y = container->anchoredPosition.y;
    const float height = container->sizeDelta.y;
    // y less half the height is the lower edge of a container whose pivot is at its middle. With a
    // height of 800 and the marker at -600, the column starts over once y falls below -200.
    if (downBorder->anchoredPosition.y > y - 0.5f * height) {
        container->anchoredPosition = upBorder->anchoredPosition;
        // The count left by the previous fill has to go, because the fall in rank is computed from
        // it.
        rowCount = 0;
        for (int i = 0; i < RowTotal(); ++i) {
            if (i == playerRow) {
                SetLabel(LabelOf(*rowsPlayer, 0), RankText(SaturatingAdd(rank, playerRow)));
                // The row the player's row stands for is numbered with the others, or it would
                // scroll by with the start-up number among lower ones; it is not counted, so
                // the rank falls as before.
                FillFuncHelper(i);
                --rowCount;
            } else {
                FillFuncHelper(i);
            }
        }
        // Two places for each counted row: with ten rows the count is 9, so 35000 becomes 34982.
        // The rows were numbered before this line, so the new rank shows at the next start-over.
        rank = SaturatingAdd(rank, -2LL * rowCount);
        // A rank under 1000 becomes 1000 to 9000 in whole thousands, so the number can jump up:
        // 990 may become 7000, and the fall goes on from there.
        if (rank < rankFloor) {
            rank = rankFloor * GetEngine().random.Range(1, 10);
        }
        // Stored at each start-over, so a ranking that is left early still keeps the rank reached
        // so far.
        GetEngine().Store().SetInt("Rank", rank);
        ++scrollCount;
        if (AudioManager* audio = AudioManager::Find(GetScene())) {
            audio->Play("RankPass");
        }
    }
}

// Touches the player's row alone and needs nothing that Start sets, so UIManager can call it
// before the table is shown. The start-up fill leaves this sprite and nickname as they are.
void PlayerRanker::SetPlayerFlag(const AssetPath& flagSprite, const std::string& nickName) {
    SceneObject& row = *rowsPlayer;
    if (Image* flag = ImageOf(row, playerRowLayout.flag)) {
        flag->sprite = flagSprite;
    }
    SetLabel(LabelOf(row, playerRowLayout.nickname), nickName);
}

RectTransform* PlayerRanker::Container() const { return rowsParent->Child(0).GetComponent<RectTransform>(); }

void PlayerRanker::FillFieldsInRowBeginning() {
    for (int i = 0; i < RowTotal(); ++i) {
        FillFuncHelper(i);
    }
    // The player's row takes the number of row 4 of the column: a rank of 35000 puts #35004 on it.
    SetLabel(LabelOf(*rowsPlayer, playerRowLayout.rank), RankText(SaturatingAdd(rank, playerRow)));
    if (Image* flag = ImageOf(*rowsPlayer, playerRowLayout.flag)) {
        flag->isPreservingAspect = true;
    }
}

// Row i gets rank + i, a random flag and the same nickname as the others. Each call also adds one
// to rowCount, which MoveRankingRows resets and then reads, so an extra call in between would
// lower the rank further.
void PlayerRanker::FillFuncHelper(int i) {
    SceneObject& row = rowsParent->Child(0).Child(static_cast<std::size_t>(i));
    SetLabel(LabelOf(row, anonymousRowLayout.rank), RankText(SaturatingAdd(rank, i)));
    if (Image* flag = ImageOf(row, anonymousRowLayout.flag)) {
        flag->isPreservingAspect = true;
        const auto& flags = countryFlags->flags;
        flag->sprite = flags[static_cast<std::size_t>(GetEngine().random.Range(0, static_cast<int>(flags.size())))];
    }
    SetLabel(LabelOf(row, anonymousRowLayout.nickname), "Anonymous");
    ++rowCount;
}

void PlayerRanker::CheckCanRowsMove() {
    // scrollCount rises by one at a time, so it meets the count exactly and equality is enough. It
    // stays equal afterwards, so the button is set active again on each later frame.
    if (scrollCount == random) {
        if (UIManager* ui = GetScene().FindObjectOfType<UIManager>(); ui != nullptr && ui->rankingNextBtn) {
            ui->rankingNextBtn->SetActive(true);
        }
        isStopped = true;
    }
}

Routine PlayerRanker::WaitForScrolling() {
    // Until this second is over MoveRankingRows returns early, and the filled rows stand still.
    co_await WaitSeconds{1.0};
    isStarted = true;
}

int PlayerRanker::RowTotal() const { return static_cast<int>(rowsParent->Child(0).ChildCount()); }

void PlayerRanker::DescribeState(StateWriter& out) const {
    const RectTransform* container = Container();
    out.BeginList("container");
    out.Write("", container->anchoredPosition.x);
    out.Write("", container->anchoredPosition.y);
    out.End();
    out.BeginList("rows");
    // The texts come from the labels, so this reports the numbers on the rows, which differ from
    // rank after a start-over.
    for (const auto& row : container->Object().Children()) {
        out.BeginList("");
        out.Write("", TextOf(*row, anonymousRowLayout.rank));
        out.Write("", TextOf(*row, anonymousRowLayout.nickname));
        out.End();
    }
    out.End();
    out.BeginList("player");
    out.Write("", TextOf(*rowsPlayer, playerRowLayout.rank));
    out.Write("", TextOf(*rowsPlayer, playerRowLayout.nickname));
    out.End();
    out.Write("isStarted", isStarted);
    out.Write("isStopped", isStopped);
    out.Write("scrollCount", scrollCount);
    out.Write("passes", random);
    out.Write("rank", rank);
}

}  // namespace tt
