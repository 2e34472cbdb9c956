// UIMiniGameBoard: loading a board into the control and drawing it.
#include "game/screens/UIMiniGameBoard.h"

#include "engine/core/Exception.h"
#include "game/shop/SymbolBoard.h"

UIMiniGameBoard::UIMiniGameBoard(std::u16string_view name) : UIControl(name) {}

UIMiniGameBoard::~UIMiniGameBoard() = default;

void UIMiniGameBoard::LoadGame(std::u16string_view file) {
    m_lpGame.reset();
    auto game = std::make_unique<SymbolBoard>();
    BV_ASSERT(game != nullptr, "m_lpGame != NULL");
    // Kept only once loaded, so a refused file leaves no half-read board.
    game->Load(file);
    m_lpGame = std::move(game);
    SetPosition(static_cast<int>(m_lpGame->m_fOriginX), static_cast<int>(m_lpGame->m_fOriginY));
    SetSize(m_lpGame->m_nCellWidth * m_lpGame->m_nColumns, m_lpGame->m_nCellHeight * m_lpGame->m_nRows);
}

void UIMiniGameBoard::Render(int /*offsetX*/, int /*offsetY*/, int /*transparency*/) {
    if (m_lpGame) m_lpGame->Draw();
}

void UIMiniGameBoard::Update() {}
