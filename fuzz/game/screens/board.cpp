// A mini-game board ("Template\Othello%d.tpl") of any bytes, loaded by the
// mini-game's board control as the mini-game screen loads it. A loaded board
// takes a few placements across its cells and is drawn once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/game/shop/GameWorld.h"
#include "game/screens/UIMiniGameBoard.h"
#include "game/shop/SymbolBoard.h"

namespace {

// One board control is built at start-up and serves every input. Each run writes the bytes to a
// file in the sandbox, hands its path to the control, then works on the board the control returns.
// Set-up has to come first, since the placed symbol is looked up among the pictures it writes.
std::unique_ptr<UIMiniGameBoard> g_lpBoard;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamefuzz::SetUp([] {
        gamefuzz::World& world = gamefuzz::World::Get();
        // The index shifts one byte of the colour, so the ten pictures differ: item0 gets
        // 0xFF102030 and item9 0xFF102930.
        for (int i = 0; i <= 9; ++i)
            world.Content().WritePicture("Resource\\item" + std::to_string(i) + ".pic", 40, 40,
                                         0xFF102030u + 0x100u * static_cast<std::uint32_t>(i));
        for (const char* picture : {"Resource\\reward.pic", "Resource\\cell.pic", "Resource\\BoardCell.pic"})
            world.Content().WritePicture(picture, 40, 40, 0xFF202020u);
        for (int i = 0; i <= 8; ++i)
            world.Content().WritePicture("Resource\\Reward" + std::to_string(i) + ".pic", 48, 48, 0xFF202020u);
        g_lpBoard = std::make_unique<UIMiniGameBoard>(u"board");
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gamefuzz::World::Get();
    const std::u16string path = bvfuzz::WriteInput("Template/Othello0.tpl", data, size);
    bvfuzz::RunLoader([&] {
        g_lpBoard->LoadGame(path);
        SymbolBoard* board = g_lpBoard->GetGame();
        const int symbol = CSingleton::GetRenderer()->FindImage(u"Resource\\item1.pic");
        const int left = static_cast<int>(board->m_fOriginX);
        const int top = static_cast<int>(board->m_fOriginY);
        // Steps of two try every other cell, so a 5 by 5 board gets nine placements, and one
        // without rows or columns none. The added 1 aims just inside a cell's corner: with left
        // 100 and cells 40 wide, column 2 gives x 181.
        for (int row = 0; row < board->m_nRows; row += 2)
            for (int column = 0; column < board->m_nColumns; column += 2)
                board->Place(symbol, left + column * board->m_nCellWidth + 1, top + row * board->m_nCellHeight + 1);
        // Only the check itself is exercised; its answer is dropped.
        board->IsComplete();
        CDevice* device = CSingleton::GetDevice();
        device->BeginFrame();
        g_lpBoard->Render(0, 0, 0);
        device->EndFrame();
    });
    gamefuzz::World::ClearCalls();
    return 0;
}
