// UIMiniGameBoard: the control that shows the mini-game's symbol board. It
// owns the board, takes the board's place and size on each load so that
// clicks on the board reach it, and draws the board at the board's origin.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/UIControl.h"

class SymbolBoard;

class UIMiniGameBoard : public UIControl {
public:
    /// A board control named name, without a board.
    explicit UIMiniGameBoard(std::u16string_view name);
    /// Deletes the board.
    ~UIMiniGameBoard() override;

    /// Discards the board shown so far and loads file into a new one; then
    /// the control stands at the board's origin (truncated) with the board's
    /// size (cell size times columns and rows). A board that fails to load
    /// throws and leaves the control without a board.
    void LoadGame(std::u16string_view file);
    /// Draws the board at its own origin (offsets and fade are not used);
    /// nothing without a board.
    void Render(int offsetX, int offsetY, int transparency) override;
    /// Nothing.
    void Update() override;

    /// The board, or null before a board was loaded.
    SymbolBoard* GetGame() const { return m_lpGame.get(); }

    std::unique_ptr<SymbolBoard> m_lpGame;  ///< owned; null until a board is loaded
};
