// The board control on the real device: it stands where the board lies and
// draws every cell's background with the symbols over it, opaque and at the
// board's own origin, and a capture shows in the next frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/StringTable.h"
#include "engine/ui/UIPage.h"
#include "game/screens/UIMiniGameBoard.h"
#include "game/shop/SymbolBoard.h"
#include "tests/engine/ui/UIPixelFixture.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/shop/BoardFiles.h"

namespace {

constexpr std::uint32_t kCellGrey = 0xFF808080u;
constexpr std::uint32_t kTargetRed = 0xFFE02020u;
constexpr std::uint32_t kItemGreen = 0xFF20C040u;
constexpr std::uint32_t kItemBlue = 0xFF2040E0u;

class UIMiniGameBoardTest : public uitest::UIPixelFixture {
protected:
    void SetUp() override {
        uitest::UIPixelFixture::SetUp();
        if (HasFatalFailure()) return;
        bvtest::MakeDirs(m_dir.file("Resource"));
        bvtest::MakeDirs(m_dir.file("Template"));
        const std::pair<const char*, std::uint32_t> pictures[] = {
            {"item0.pic", kTargetRed}, {"item1.pic", kItemGreen}, {"item2.pic", kItemBlue}, {"cell.pic", kCellGrey}};
        for (const auto& [name, colour] : pictures)
            ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file(std::string("Resource/") + name), 30, 30, colour));
        ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/reward.pic"), 20, 20, 0xFFFFFFFFu));
        shoptest::BoardFile board;
        board.columns = 4;
        board.rows = 2;
        board.originX = 200.9f;
        board.originY = 150.0f;
        board.cells = {"1.2.", ".201"};
        bvtest::WriteText(m_dir.file("Template/Othello0.tpl"), shoptest::BoardText(board));
        m_page = m_manager->CreatePage(u"minigame", 0, 0, 1024, 768, 0);
        m_board = m_page->AddControl(std::make_unique<UIMiniGameBoard>(u"othello"));
        m_manager->AddToZOrder(m_page);
    }

    /// The colour in the middle of cell (column, row) of the frame.
    static std::uint32_t CellColour(const bvtest::Pixels& p, int column, int row) {
        return p.At(200 + 30 * column + 15, 150 + 30 * row + 15) | 0xFF000000u;
    }

    UIPage* m_page = nullptr;
    UIMiniGameBoard* m_board = nullptr;
};

TEST_F(UIMiniGameBoardTest, TheBoardIsDrawnCellByCellAtItsOriginAndCapturesShow) {
    EXPECT_EQ(m_board->GetGame(), nullptr);
    const bvtest::Pixels empty = Frame();
    EXPECT_EQ(empty.At(215, 165) & 0x00FFFFFFu, 0u) << "nothing without a board";

    m_board->LoadGame(u"Template\\Othello0.tpl");
    ASSERT_NE(m_board->GetGame(), nullptr);
    EXPECT_EQ(m_board->m_Rect.left, 200) << "the origin truncated";
    EXPECT_EQ(m_board->m_Rect.top, 150);
    EXPECT_EQ(m_board->GetWidth(), 120);
    EXPECT_EQ(m_board->GetHeight(), 60);

    // The page's fade does not reach the board: it is drawn at alpha 255.
    m_page->SetFadeAlpha(200);
    bvtest::SaveBackBufferOnFailure save(CSingleton::GetDevice()->GetD3DDevice());
    const bvtest::Pixels p = Frame();
    const std::uint32_t before[2][4] = {{kItemGreen, kCellGrey, kItemBlue, kCellGrey},
                                        {kCellGrey, kItemBlue, kTargetRed, kItemGreen}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(CellColour(p, c, r), before[r][c]) << c << ", " << r;
    EXPECT_EQ(p.At(195, 165) & 0x00FFFFFFu, 0u) << "left of the board";
    EXPECT_EQ(p.At(325, 165) & 0x00FFFFFFu, 0u) << "right of the board";

    // Green at (3, 0) closes nothing: blue then an empty cell to the left,
    // green right below, red then the board's edge down to the left.
    SymbolBoard* game = m_board->GetGame();
    const int green = m_renderer->FindImage(u"Resource\\item1.pic");
    EXPECT_FALSE(game->Place(green, 300, 160));
    // Green at (0, 1): right the blue (1, 1), the red (2, 1), then the green (3, 1): both turn green.
    ASSERT_TRUE(game->Place(green, 210, 190));
    const bvtest::Pixels q = Frame();
    const std::uint32_t after[2][4] = {{kItemGreen, kCellGrey, kItemBlue, kCellGrey},
                                       {kItemGreen, kItemGreen, kItemGreen, kItemGreen}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(CellColour(q, c, r), after[r][c]) << c << ", " << r;
    EXPECT_TRUE(game->IsComplete());
}

}  // namespace
